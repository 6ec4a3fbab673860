// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/core/numtext.h"

#include <locale.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "shell/core/errors.h"

namespace veltrane {
namespace {

// Decimal digits of |value| with the exponent of the first one:
// |value| = 0.d1d2d3... * 10^(exponent + 1).
struct DecimalDigits {
  std::string digits;
  int exponent = 0;
};

DecimalDigits ToDigits(long double magnitude, int significant) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*Le", significant - 1, magnitude);
  DecimalDigits result;
  const char* p = buffer;
  for (; *p != 'e'; ++p) {
    if (*p >= '0' && *p <= '9') result.digits.push_back(*p);
  }
  result.exponent = std::atoi(p + 1);
  return result;
}

std::string NonFinite(long double value) {
  if (std::isnan(value)) return "NAN";
  return value < 0 ? "-INF" : "INF";
}

locale_t CLocale() {
  static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return c;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// sign? (digits ("." digits?)? | "." digits) (("e"|"E") sign? digits)?
bool IsDecimalNumber(std::string_view s) {
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  std::size_t mantissaDigits = 0;
  while (i < s.size() && IsDigit(s[i])) ++i, ++mantissaDigits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && IsDigit(s[i])) ++i, ++mantissaDigits;
  }
  if (mantissaDigits == 0) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    std::size_t exponentDigits = 0;
    while (i < s.size() && IsDigit(s[i])) ++i, ++exponentDigits;
    if (exponentDigits == 0) return false;
  }
  return i == s.size();
}

// The decimal text of the value rounded to 18 significant digits, then
// rounded half away from zero at `decimals`: the reference rounding.
std::string ExactFixed(long double value, int decimals) {
  // The integer and fraction digits, before rounding at `decimals`.
  std::string integerPart = "0";
  std::string fraction(static_cast<std::size_t>(decimals), '0');
  bool negative = std::signbit(value);
  if (value != 0) {
    const DecimalDigits d = ToDigits(std::fabs(value), 18);
    const int pointAt = d.exponent + 1;  // digits before the point
    std::string all;                     // integer digits then fraction digits
    int integerDigits = pointAt;
    if (pointAt <= 0) {
      all = std::string(static_cast<std::size_t>(-pointAt), '0') + d.digits;
      integerDigits = 0;
    } else {
      all = d.digits;
      if (static_cast<int>(all.size()) < pointAt) all.append(pointAt - all.size(), '0');
    }
    const int keep = integerDigits + decimals;
    bool roundUp = keep < static_cast<int>(all.size()) && all[keep] >= '5';
    if (static_cast<int>(all.size()) > keep) all.resize(keep);
    if (static_cast<int>(all.size()) < keep) all.append(keep - all.size(), '0');
    // Half away from zero: carry the increment through the kept digits.
    for (int i = keep - 1; roundUp && i >= 0; --i) {
      if (all[i] == '9') {
        all[i] = '0';
      } else {
        ++all[i];
        roundUp = false;
      }
    }
    if (roundUp) {
      all.insert(all.begin(), '1');
      ++integerDigits;
    }
    integerPart = integerDigits > 0 ? all.substr(0, integerDigits) : "0";
    fraction = all.substr(integerDigits);
  }
  const bool allZero =
      integerPart.find_first_not_of('0') == std::string::npos && fraction.find_first_not_of('0') == std::string::npos;
  std::string text = (negative && !allZero) ? "-" : "";
  text += integerPart;
  if (decimals > 0) text += "." + fraction;
  return text;
}

// Two decimal digits per entry, "00" to "99".
constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The decimal digits of `value` ending just before `end`; returns the first.
char* WriteDigitsBefore(char* end, std::uint64_t value) {
  char* p = end;
  while (value >= 100) {
    p -= 2;
    std::memcpy(p, kDigitPairs + value % 100 * 2, 2);
    value /= 100;
  }
  if (value >= 10) {
    p -= 2;
    std::memcpy(p, kDigitPairs + value * 2, 2);
  } else {
    *--p = static_cast<char>('0' + value);
  }
  return p;
}

// Eight digits of value < 10^8 with leading zeros, as the eight bytes of
// their text in memory order, computed in lanes of one 64-bit word: two
// lanes of four digits, then four of two, then eight of one. The quotients
// are multiplications by rounded-up reciprocals (x / 100 = x * 10486 >> 20
// for x < 10^4, x / 10 = x * 103 >> 10 for x < 100), so no product leaves
// its lane and the masks drop what the shifts bring in from the next one.
std::uint64_t EightDigits(std::uint32_t value) {
  const std::uint64_t fours = value / 10000 | static_cast<std::uint64_t>(value % 10000) << 32;
  const std::uint64_t hundreds = (fours * 10486 >> 20) & 0x0000007F0000007Full;
  const std::uint64_t twos = hundreds | (fours - hundreds * 100) << 16;
  const std::uint64_t tens = (twos * 103 >> 10) & 0x000F000F000F000Full;
  const std::uint64_t ones = tens | (twos - tens * 10) << 8;
  return ones | 0x3030303030303030ull;
}

// The number of decimal digits of value < 10^8 (1 for 0).
int DigitCount(std::uint32_t value) {
  return 1 + (value >= 10) + (value >= 100) + (value >= 1000) + (value >= 10000) + (value >= 100000) +
         (value >= 1000000) + (value >= 10000000);
}

// The fields of an extended value: the 64-bit mantissa with its explicit
// leading bit, the 15-bit biased exponent (0x7FFF for INF and NAN) and the
// sign.
struct ExtendedFields {
  std::uint64_t mantissa;
  int biasedExponent;
  bool signBit;
};
ExtendedFields Fields(long double value) {
  unsigned char bytes[sizeof(long double)];
  std::memcpy(bytes, &value, sizeof bytes);
  ExtendedFields fields{};
  std::memcpy(&fields.mantissa, bytes, sizeof fields.mantissa);
  fields.biasedExponent = (bytes[9] & 0x7F) << 8 | bytes[8];
  fields.signBit = (bytes[9] & 0x80) != 0;
  return fields;
}

// Powers of ten that fit in 64 bits, 10^0 to 10^19.
constexpr std::uint64_t kPowersOfTen[] = {1ull,
                                          10ull,
                                          100ull,
                                          1000ull,
                                          10000ull,
                                          100000ull,
                                          1000000ull,
                                          10000000ull,
                                          100000000ull,
                                          1000000000ull,
                                          10000000000ull,
                                          100000000000ull,
                                          1000000000000ull,
                                          10000000000000ull,
                                          100000000000000ull,
                                          1000000000000000ull,
                                          10000000000000000ull,
                                          100000000000000000ull,
                                          1000000000000000000ull,
                                          10000000000000000000ull};

// The log writes several numbers per iteration, so the common case avoids
// the decimal conversion of the C library: the value scaled by 10^decimals
// is split into integer and fraction exactly, and rounded half away from
// zero. Near a tie the one rounding of the scaling could differ from
// rounding the 18-digit decimal text, so such values take the exact path.
bool AppendFixedFast(std::string& text, long double value, int decimals) {
  if (decimals > 18) return false;
  // The value is m * 2^-shift with a 64-bit mantissa m; scaled by 10^d it
  // is an exact 128-bit product, split into integer and fraction bits by the
  // shift, so the rounding needs no floating-point work at all.
  const auto [mantissa, biasedExponent, signBit] = Fields(value);
  if (biasedExponent == 0x7FFF) return false;  // INF, NAN
  // The rounded value is integer + fraction / 10^decimals.
  std::uint64_t integer = 0;
  std::uint64_t fraction = 0;
  if (mantissa != 0) {
    const int shift = 16446 - (biasedExponent == 0 ? 1 : biasedExponent);
    if (shift <= 0) return false;  // 2^63 and above
    if (shift >= 127) {
      // The scaled value is below 2^-23: it rounds to 0, far from a tie.
    } else {
      const unsigned __int128 product = static_cast<unsigned __int128>(mantissa) * kPowersOfTen[decimals];
      const unsigned __int128 whole = product >> shift;
      if (whole >= kPowersOfTen[17]) return false;
      const unsigned __int128 rest = product - (whole << shift);
      const unsigned __int128 half = static_cast<unsigned __int128>(1) << (shift - 1);
      // The reference rounds the 18-digit decimal text: within 2^-56 of the
      // scaled value from a tie, the two roundings may differ. The test
      // |rest - half| <= tolerance is one unsigned comparison (both are
      // below 2^126, so a negative difference wraps far above), and the
      // rounding is an addition: no branch on the digits of the value.
      const unsigned __int128 tolerance = (product >> 56) + 1;
      if (rest - half + tolerance <= 2 * tolerance) return false;
      // The integer part straight from the mantissa, so that its digits
      // need not wait for the product; the fraction is what the scaled
      // value has beyond it.
      integer = shift < 64 ? mantissa >> shift : 0;
      fraction = static_cast<std::uint64_t>(whole) - integer * kPowersOfTen[decimals] + (rest > half ? 1 : 0);
      if (fraction == kPowersOfTen[decimals]) {
        ++integer;
        fraction = 0;
      }
    }
  }
  // The text: the sign, at least one integer digit, the point and exactly
  // `decimals` fraction digits.
  const bool negative = signBit && (integer != 0 || fraction != 0);
  if (integer < 100000000 && decimals <= 8) {
    // The common case, written in place without loops: room for the
    // longest text (sign, eight digits, point, eight decimals) is appended
    // first, both parts go in as eight-byte words with their leading zeros
    // shifted out, and the text is cut to its length.
    static_assert(std::endian::native == std::endian::little);
    const int integerDigits = DigitCount(static_cast<std::uint32_t>(integer));
    const std::size_t start = text.size();
    static constexpr char kRoom[24] = {};
    text.append(kRoom, sizeof kRoom);
    char* out = text.data() + start;
    *out = '-';
    out += negative ? 1 : 0;
    const std::uint64_t integerText = EightDigits(static_cast<std::uint32_t>(integer)) >> (8 * (8 - integerDigits));
    std::memcpy(out, &integerText, 8);
    out += integerDigits;
    if (decimals > 0) {
      *out++ = '.';
      const std::uint64_t fractionText = EightDigits(static_cast<std::uint32_t>(fraction)) >> (8 * (8 - decimals));
      std::memcpy(out, &fractionText, 8);
      out += decimals;
    }
    text.erase(static_cast<std::size_t>(out - text.data()));
    return true;
  }
  // Larger parts or more decimals: the text from the right in a buffer,
  // appended once.
  char buffer[48];
  char* const point = buffer + 24;
  char* p = point + 1 + decimals;
  std::uint64_t digits = fraction;
  for (int left = decimals; left >= 2; left -= 2) {
    p -= 2;
    std::memcpy(p, kDigitPairs + digits % 100 * 2, 2);
    digits /= 100;
  }
  if (decimals % 2 != 0) *--p = static_cast<char>('0' + digits);
  *point = '.';
  char* first = WriteDigitsBefore(point, integer);
  if (negative) *--first = '-';
  const char* const last = decimals > 0 ? point + 1 + decimals : point;
  text.append(first, static_cast<std::size_t>(last - first));
  return true;
}

// The first `significant` (1..19) decimal digits of magnitude > 0 as one
// integer, rounded half to even as the C library's "%.*Le" rounds them, and
// the decimal exponent of the first. The value is m * 2^(b - 63) with a
// 64-bit mantissa m; scaled by 10^s it is an exact 128-bit product, so the
// rounding is exact. False where 10^s does not fit in 64 bits (the decimal
// exponent outside significant - 20 .. significant - 1), for subnormal and
// non-finite values: those take the C library's conversion.
bool FastDigits(long double magnitude, int significant, std::uint64_t& digits, int& exponent) {
  if (significant > 19) return false;
  const auto [mantissa, biasedExponent, signBit] = Fields(magnitude);
  if (biasedExponent == 0 || biasedExponent == 0x7FFF || (mantissa >> 63) == 0) return false;
  const int b = biasedExponent - 16383;
  const int shift = 63 - b;
  if (shift <= 0 || shift >= 128) return false;
  // floor(b log10 2) is the decimal exponent or one below it; in integers
  // (78913 / 2^18 is log10 2 closely enough for |b| < 1650, the shift
  // rounding down for negative b too), as an extended floor would switch the
  // FPU's rounding mode twice.
  int e = (b * 78913) >> 18;
  for (int attempt = 0; attempt < 3; ++attempt) {
    const int s = significant - 1 - e;
    if (s < 0 || s > 19) return false;
    const unsigned __int128 product = static_cast<unsigned __int128>(mantissa) * kPowersOfTen[s];
    const unsigned __int128 whole = product >> shift;
    if (whole >= kPowersOfTen[significant]) {
      ++e;
      continue;
    }
    if (whole < kPowersOfTen[significant - 1]) {
      --e;
      continue;
    }
    const unsigned __int128 rest = product - (whole << shift);
    const unsigned __int128 half = static_cast<unsigned __int128>(1) << (shift - 1);
    digits = static_cast<std::uint64_t>(whole) + ((rest > half || (rest == half && (whole & 1) != 0)) ? 1 : 0);
    exponent = e;
    // 99..9.5 rounds up to the next power of ten.
    if (digits == kPowersOfTen[significant]) {
      digits = kPowersOfTen[significant - 1];
      ++exponent;
    }
    return true;
  }
  return false;
}

// The general form with `significant` digits appended to `text`, built in
// one buffer: the digits exactly rounded (FastDigits, else the C library's),
// trailing zeros dropped, then placed by the exponent. `fast` false takes
// the C library's digits always (the reference the fast path is held to).
void AppendSignificantDigits(std::string& text, long double value, int significant, bool fast) {
  if (!std::isfinite(value)) {
    text += NonFinite(value);
    return;
  }
  if (value == 0) {
    text += '0';
    return;
  }
  significant = std::clamp(significant, 1, 21);
  char digits[24];
  int count = significant;
  int e = 0;
  std::uint64_t integer = 0;
  if (fast && FastDigits(std::fabs(value), significant, integer, e)) {
    WriteDigitsBefore(digits + count, integer);
  } else {
    const DecimalDigits d = ToDigits(std::fabs(value), significant);
    count = static_cast<int>(d.digits.size());
    std::memcpy(digits, d.digits.data(), static_cast<std::size_t>(count));
    e = d.exponent;
  }
  while (count > 1 && digits[count - 1] == '0') --count;
  char buffer[64];
  char* p = buffer;
  if (value < 0) *p++ = '-';
  const auto put = [&p](const char* from, int n) {
    std::memcpy(p, from, static_cast<std::size_t>(n));
    p += n;
  };
  const auto zeros = [&p](int n) {
    std::memset(p, '0', static_cast<std::size_t>(n));
    p += n;
  };
  if (e < -4 || e >= significant) {
    *p++ = digits[0];
    if (count > 1) {
      *p++ = '.';
      put(digits + 1, count - 1);
    }
    *p++ = 'E';
    p = std::to_chars(p, buffer + sizeof buffer, e).ptr;
  } else if (e < 0) {
    put("0.", 2);
    zeros(-e - 1);
    put(digits, count);
  } else if (count <= e + 1) {
    put(digits, count);
    zeros(e + 1 - count);
  } else {
    put(digits, e + 1);
    *p++ = '.';
    put(digits + e + 1, count - e - 1);
  }
  text.append(buffer, static_cast<std::size_t>(p - buffer));
}

}  // namespace

void AppendFixed(std::string& text, long double value, int decimals) {
  if (decimals < 0) decimals = 0;
  if (AppendFixedFast(text, value, decimals)) return;
  if (!std::isfinite(value)) {
    text += NonFinite(value);
  } else if (std::fabs(value) >= 1e18L) {
    text += FormatGeneral(value);
  } else {
    text += ExactFixed(value, decimals);
  }
}

std::string FormatFixed(long double value, int decimals) {
  std::string text;
  AppendFixed(text, value, decimals);
  return text;
}

namespace detail {
std::string FormatSignificantExact(long double value, int significant) {
  std::string text;
  AppendSignificantDigits(text, value, significant, false);
  return text;
}

std::string FormatFixedExact(long double value, int decimals) {
  if (!std::isfinite(value)) return NonFinite(value);
  if (std::fabs(value) >= 1e18L) return FormatGeneral(value);
  return ExactFixed(value, decimals < 0 ? 0 : decimals);
}
}  // namespace detail

int PatternDecimals(std::string_view pattern) {
  const auto point = pattern.find('.');
  return point == std::string_view::npos ? 0 : static_cast<int>(pattern.size() - point - 1);
}

std::string FormatPattern(long double value, std::string_view pattern) {
  return FormatFixed(value, PatternDecimals(pattern));
}

std::string FormatGeneral(long double value) { return FormatSignificant(value, 15); }

void AppendSignificant(std::string& text, long double value, int significant) {
  AppendSignificantDigits(text, value, significant, true);
}

std::string FormatSignificant(long double value, int significant) {
  std::string text;
  AppendSignificant(text, value, significant);
  return text;
}

std::string VisibleControls(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string visible;
  visible.reserve(text.size());
  const auto escape = [&visible](unsigned code) {
    visible += "\\x";
    visible += kHex[code >> 4];
    visible += kHex[code & 15];
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x20 || byte == 0x7F) {
      escape(byte);
    } else if (byte == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
               static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
      escape(static_cast<unsigned char>(text[++i]));  // U+0080..U+009F in UTF-8
    } else {
      visible += text[i];
    }
  }
  return visible;
}

std::string NotAFloatMessage(std::string_view text) {
  return "'" + VisibleControls(text) + "' is not a valid floating point value";
}

std::string NotAnIntegerMessage(std::string_view text) {
  return "'" + VisibleControls(text) + "' is not a valid integer value";
}

namespace {

// Powers of ten exact in extended: 10^k = 2^k 5^k, and 5^27 is the last
// power of five within the 64-bit significand.
constexpr int kExactTenPowers = 27;
constexpr auto kExactPowersOfTen = [] {
  std::array<long double, kExactTenPowers + 1> powers{};
  long double power = 1;
  for (long double& p : powers) p = power, power *= 10;
  return powers;
}();

// Clinger's fast path for a text without blanks around: when it is a
// decimal number as IsDecimalNumber reads them, its significant digits fit
// 64 bits and the power of ten is exact, the value is one multiplication or
// division of two exact extended numbers, which rounds once, as the
// correctly rounded strtold does. Empty otherwise, the text not a number
// included.
std::optional<long double> ReadExactly(std::string_view s) {
  std::size_t i = 0;
  const bool negative = !s.empty() && s[0] == '-';
  if (!s.empty() && (s[0] == '+' || s[0] == '-')) ++i;
  const std::size_t mantissa = i;
  // 1. The significand: leading zeros skipped, at most 19 digits kept.
  constexpr int kMaxDigits = 19;
  std::uint64_t significand = 0;
  int digits = 0;
  int scale = 0;  // the value is significand * 10^scale
  const auto digit = [&](char c) {
    if (significand == 0 && c == '0') return true;
    if (digits == kMaxDigits) return false;
    significand = significand * 10 + static_cast<std::uint64_t>(c - '0');
    ++digits;
    return true;
  };
  for (; i < s.size() && IsDigit(s[i]); ++i) {
    if (!digit(s[i])) return std::nullopt;
  }
  std::size_t point = 0;
  if (i < s.size() && s[i] == '.') {
    point = 1;
    for (++i; i < s.size() && IsDigit(s[i]); ++i, --scale) {
      if (!digit(s[i])) return std::nullopt;
    }
  }
  if (i - mantissa == point) return std::nullopt;  // no digit
  // 2. The exponent, held far beyond any exact power where it is huge.
  if (i < s.size()) {
    if (s[i] != 'e' && s[i] != 'E') return std::nullopt;
    ++i;
    const bool negativeExponent = i < s.size() && s[i] == '-';
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    if (i == s.size()) return std::nullopt;
    int exponent = 0;
    for (; i < s.size(); ++i) {
      if (!IsDigit(s[i])) return std::nullopt;
      exponent = std::min(exponent * 10 + (s[i] - '0'), 1000000);
    }
    scale += negativeExponent ? -exponent : exponent;
  }
  // 3. One rounding, or none for a zero of any exponent.
  long double magnitude;
  if (significand == 0) {
    magnitude = 0;
  } else if (scale >= 0 && scale <= kExactTenPowers) {
    magnitude = static_cast<long double>(significand) * kExactPowersOfTen[static_cast<std::size_t>(scale)];
  } else if (scale < 0 && scale >= -kExactTenPowers) {
    magnitude = static_cast<long double>(significand) / kExactPowersOfTen[static_cast<std::size_t>(-scale)];
  } else {
    return std::nullopt;
  }
  return negative ? -magnitude : magnitude;
}

}  // namespace

std::optional<long double> TryParseFloat(std::string_view text) {
  const std::string_view s = TrimBlanks(text);
  if (const auto value = ReadExactly(s)) return value;
  return detail::TryParseFloatPlainly(s);
}

namespace detail {
std::optional<long double> TryParseFloatPlainly(std::string_view text) {
  const std::string_view s = TrimBlanks(text);
  if (!IsDecimalNumber(s)) return std::nullopt;
  const std::string copy(s);
  errno = 0;
  char* end = nullptr;
  const long double value = strtold_l(copy.c_str(), &end, CLocale());
  if (end != copy.c_str() + copy.size()) return std::nullopt;
  if (errno == ERANGE && std::isinf(value)) return std::nullopt;
  return value;
}
}  // namespace detail

long double ParseFloat(std::string_view text) {
  const auto value = TryParseFloat(text);
  if (!value) throw EConvertError(NotAFloatMessage(text));
  return *value;
}

std::optional<std::int32_t> TryParseInteger(std::string_view text) {
  std::string_view s = TrimBlanks(text);
  bool negative = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  if (s.empty()) return std::nullopt;
  std::int64_t magnitude = 0;
  for (char c : s) {
    if (!IsDigit(c)) return std::nullopt;
    magnitude = magnitude * 10 + (c - '0');
    if (magnitude > static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::max()) + 1) return std::nullopt;
  }
  const std::int64_t value = negative ? -magnitude : magnitude;
  if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max()) {
    return std::nullopt;
  }
  return static_cast<std::int32_t>(value);
}

std::int32_t ParseInteger(std::string_view text) {
  const auto value = TryParseInteger(text);
  if (!value) throw EConvertError(NotAnIntegerMessage(text));
  return *value;
}

}  // namespace veltrane
