// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/store/cp1251.h"

#include <array>

namespace veltrane::store::cp1251 {
namespace {

// Code points of bytes 0x80..0xFF.
constexpr std::array<char16_t, 128> kUpperHalf = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A,
    0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x0098, 0x2122,
    0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6,
    0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456,
    0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457, 0x0410,
    0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, 0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D,
    0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427, 0x0428, 0x0429, 0x042A,
    0x042B, 0x042C, 0x042D, 0x042E, 0x042F, 0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F, 0x0440, 0x0441, 0x0442, 0x0443, 0x0444,
    0x0445, 0x0446, 0x0447, 0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};

// The capital-to-small pairs of the upper half outside А-Я / а-я.
constexpr std::array<std::array<std::uint8_t, 2>, 15> kOtherCasePairs = {{
    {0x80, 0x90},
    {0x81, 0x83},
    {0x8A, 0x9A},
    {0x8C, 0x9C},
    {0x8D, 0x9D},
    {0x8E, 0x9E},
    {0x8F, 0x9F},
    {0xA1, 0xA2},
    {0xA3, 0xBC},
    {0xA5, 0xB4},
    {0xA8, 0xB8},
    {0xAA, 0xBA},
    {0xAF, 0xBF},
    {0xB2, 0xB3},
    {0xBD, 0xBE},
}};

// Starts from the identity, so a byte without a case pair folds to itself; the later loops
// overwrite only capitals. Small letters must stay mapped to themselves, or folding twice would
// differ from folding once.
constexpr std::array<std::uint8_t, 256> MakeFoldTable() {
  std::array<std::uint8_t, 256> table{};
  for (int b = 0; b < 256; ++b) table[b] = static_cast<std::uint8_t>(b);
  for (int b = 'A'; b <= 'Z'; ++b) table[b] = static_cast<std::uint8_t>(b + 32);
  // А-Я lie exactly 32 below а-я (0xC0 gives 0xE0). The other pairs have no common distance, 0xA8
  // to 0xB8 but 0xB2 to 0xB3, hence their list.
  for (int b = 0xC0; b <= 0xDF; ++b) table[b] = static_cast<std::uint8_t>(b + 32);
  for (const auto& pair : kOtherCasePairs) table[pair[0]] = pair[1];
  return table;
}
constexpr std::array<std::uint8_t, 256> kFold = MakeFoldTable();

// The byte for a code point at or above U+0080; 0 when the page lacks it.
std::uint8_t ByteFor(char32_t code) {
  // А to я run without a gap in both encodings: U+0430 gives 0xC0 + 0x20 = 0xE0. These are the
  // last 64 table entries, so the search below needs only the first 64.
  if (code >= 0x0410 && code <= 0x044F) return static_cast<std::uint8_t>(0xC0 + (code - 0x0410));
  for (std::size_t i = 0; i < 64; ++i) {
    if (kUpperHalf[i] == code) return static_cast<std::uint8_t>(0x80 + i);
  }
  // No match can yield 0, since every byte returned above is at least 0x80.
  return 0;
}

// The code point starting at text[i], advancing i past it; -1 (and one
// byte) for malformed UTF-8: stray continuations, overlong forms,
// surrogates, code points above U+10FFFF, sequences cut short.
long NextCodePoint(std::string_view text, std::size_t& i) {
  // Needs i < text.size(). The index moves past the lead byte before any check, so each failure
  // below consumes exactly one byte and the caller's loop still advances.
  const auto lead = static_cast<std::uint8_t>(text[i++]);
  if (lead < 0x80) return lead;
  int length = 0;
  char32_t code = 0;
  char32_t least = 0;
  if ((lead & 0xE0) == 0xC0)
    length = 1, code = lead & 0x1F, least = 0x80;
  else if ((lead & 0xF0) == 0xE0)
    length = 2, code = lead & 0x0F, least = 0x800;
  else if ((lead & 0xF8) == 0xF0)
    length = 3, code = lead & 0x07, least = 0x10000;
  else
    return -1;
  // i is at most text.size() here, so the unsigned difference cannot wrap.
  if (text.size() - i < static_cast<std::size_t>(length)) return -1;
  for (int k = 0; k < length; ++k) {
    const auto next = static_cast<std::uint8_t>(text[i + k]);
    if ((next & 0xC0) != 0x80) return -1;
    code = (code << 6) | (next & 0x3F);
  }
  // The smallest value of each length rejects overlong forms: C0 80 decodes to 0, below 0x80.
  if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return -1;
  i += length;
  return static_cast<long>(code);
}

// Three bytes are the longest form written, enough for the table's 16-bit values: U+20AC becomes
// E2 82 AC. A code above U+FFFF must not be passed.
void AppendUtf8(std::string& out, char32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

}  // namespace

std::string FromUtf8(std::string_view utf8) {
  std::string out;
  // Each pass consumes at least one byte and appends exactly one, so the result never outgrows
  // this reservation.
  out.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    const long code = NextCodePoint(utf8, i);
    if (code >= 0 && code < 0x80) {
      out += static_cast<char>(code);
    } else {
      // A valid character outside the page gives one "?", however many bytes it took, while the
      // cut-short pair E2 82 gives two.
      const std::uint8_t byte = code < 0 ? 0 : ByteFor(static_cast<char32_t>(code));
      out += byte != 0 ? static_cast<char>(byte) : '?';
    }
  }
  return out;
}

std::string ToUtf8(std::string_view bytes) {
  std::string out;
  // Two bytes per input byte cover ASCII and Cyrillic letters; text rich in three-byte characters
  // such as 0x88 (U+20AC) may still make the string grow.
  out.reserve(bytes.size() * 2);
  for (const char c : bytes) {
    const auto byte = static_cast<std::uint8_t>(c);
    if (byte < 0x80)
      out += c;
    else
      AppendUtf8(out, kUpperHalf[byte - 0x80]);
  }
  return out;
}

std::uint8_t FoldCase(std::uint8_t byte) { return kFold[byte]; }

bool EqualNoCase(std::string_view a, std::string_view b) {
  // One byte is one character here and folding keeps the length, so strings of different sizes
  // cannot match.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // The casts matter where char is signed: a Cyrillic byte would otherwise become a negative
    // value and index outside the table.
    if (kFold[static_cast<std::uint8_t>(a[i])] != kFold[static_cast<std::uint8_t>(b[i])]) return false;
  }
  return true;
}

}  // namespace veltrane::store::cp1251
