// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/ui/utf8_columns.h"

#include <cstdint>
#include <cstring>

namespace veltrane::ui::utf8 {
namespace {

// Length of the well-formed sequence that starts text[i], 0 when malformed
// (the table of well-formed byte sequences of Unicode, chapter 3).
std::size_t SequenceLength(std::string_view text, std::size_t i) {
  // The cast matters because plain char may be signed: byte 0xE2 would then compare as a negative
  // number and pass for ASCII.
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;   // overlong
    if (lead == 0xED) high = 0x9F;  // surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;   // overlong
    if (lead == 0xF4) high = 0x8F;  // above U+10FFFF
  } else {
    return 0;
  }
  // This bound has to come before the reads below. A text that ends after the first two bytes of a
  // three-byte sequence counts as malformed, not read past its end.
  if (i + length > text.size()) return 0;
  if (byte(i + 1) < low || byte(i + 1) > high) return 0;
  for (std::size_t k = 2; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
  }
  return length;
}

// Reads exactly eight bytes, so the caller checks that they exist. memcpy lets `p` have any
// alignment, and the mask tests each byte's top bit whatever the byte order.
bool AsciiWord(const char* p) {
  std::uint64_t word;
  std::memcpy(&word, p, sizeof word);
  return (word & 0x8080808080808080ull) == 0;
}

}  // namespace

std::size_t CountColumns(std::string_view text) {
  std::size_t columns = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    // Log lines are mostly ASCII: take eight of those bytes at a time.
    if (i + 8 <= text.size() && AsciiWord(text.data() + i)) {
      i += 8;
      columns += 8;
      continue;
    }
    const std::size_t length = SequenceLength(text, i);
    // One bad sequence voids the count of the whole text, even when valid characters came before
    // it.
    if (length == 0) return kMalformed;
    i += length;
    ++columns;
  }
  return columns;
}

namespace detail {
std::size_t CountColumnsPlainly(std::string_view text) {
  std::size_t columns = 0;
  for (std::size_t i = 0; i < text.size(); ++columns) {
    const std::size_t length = SequenceLength(text, i);
    if (length == 0) return kMalformed;
    i += length;
  }
  return columns;
}
}  // namespace detail

std::size_t ByteOffset(std::string_view text, std::size_t column) {
  std::size_t i = 0;
  for (; i < text.size() && column > 0; --column) {
    // Steps over the first byte, then over its continuation bytes. In a text of one two-byte
    // letter and "x", column 1 gives offset 2.
    ++i;
    while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) ++i;
  }
  return i;
}

std::string Sanitized(std::string_view text) {
  static constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
  std::string result;
  result.reserve(text.size() + 8);
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t length = SequenceLength(text, i);
    if (length == 0) {
      result += kReplacement;
      // Only one byte is given up, so decoding resumes at the next one. A lone E2 82 at the end
      // becomes two replacement characters.
      ++i;
    } else {
      result.append(text.substr(i, length));
      i += length;
    }
  }
  return result;
}

}  // namespace veltrane::ui::utf8
