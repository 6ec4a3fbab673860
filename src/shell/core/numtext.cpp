#include "numtext.h"

#include <locale.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "errors.h"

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

std::string StripTrailingZeros(std::string digits) {
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  return digits;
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
  const bool allZero = integerPart.find_first_not_of('0') == std::string::npos &&
                       fraction.find_first_not_of('0') == std::string::npos;
  std::string text = (negative && !allZero) ? "-" : "";
  text += integerPart;
  if (decimals > 0) text += "." + fraction;
  return text;
}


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
  static constexpr std::uint64_t kPow10[] = {1ull,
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
                                             1000000000000000000ull};
  unsigned char bytes[sizeof(long double)];
  std::memcpy(bytes, &value, sizeof bytes);
  std::uint64_t mantissa;
  std::memcpy(&mantissa, bytes, sizeof mantissa);
  const int biasedExponent = (bytes[9] & 0x7F) << 8 | bytes[8];
  if (biasedExponent == 0x7FFF) return false;  // INF, NAN
  std::uint64_t n = 0;
  if (mantissa != 0) {
    const int shift = 16446 - (biasedExponent == 0 ? 1 : biasedExponent);
    if (shift <= 0) return false;  // 2^63 and above
    const unsigned __int128 product = static_cast<unsigned __int128>(mantissa) * kPow10[decimals];
    if (shift >= 127) {
      // The scaled value is below 2^-23: it rounds to 0, far from a tie.
    } else {
      const unsigned __int128 whole = product >> shift;
      if (whole >= kPow10[17]) return false;
      const unsigned __int128 fraction = product - (whole << shift);
      const unsigned __int128 half = static_cast<unsigned __int128>(1) << (shift - 1);
      // The reference rounds the 18-digit decimal text: within 2^-56 of the
      // scaled value from a tie, the two roundings may differ.
      const unsigned __int128 distance = fraction > half ? fraction - half : half - fraction;
      if (distance <= (product >> 56) + 1) return false;
      n = static_cast<std::uint64_t>(whole) + (fraction > half ? 1 : 0);
    }
  }
  // Digits of n from the right, two at a time, padded with zeros to at
  // least one integer digit.
  static constexpr char kPairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  const bool negative = (bytes[9] & 0x80) != 0 && n != 0;
  char digits[40];
  char* const end = digits + sizeof digits;
  char* p = end;
  while (n >= 100) {
    const unsigned pair = static_cast<unsigned>(n % 100) * 2;
    n /= 100;
    p -= 2;
    std::memcpy(p, kPairs + pair, 2);
  }
  if (n >= 10) {
    p -= 2;
    std::memcpy(p, kPairs + n * 2, 2);
  } else {
    *--p = static_cast<char>('0' + n);
  }
  while (end - p <= decimals) *--p = '0';
  const std::size_t count = static_cast<std::size_t>(end - p);
  const std::size_t integerDigits = count - static_cast<std::size_t>(decimals);
  char out[48];
  char* o = out;
  if (negative) *o++ = '-';
  std::memcpy(o, p, integerDigits);
  o += integerDigits;
  if (decimals > 0) {
    *o++ = '.';
    std::memcpy(o, p + integerDigits, static_cast<std::size_t>(decimals));
    o += decimals;
  }
  text.append(out, static_cast<std::size_t>(o - out));
  return true;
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

std::string FormatGeneral(long double value) {
  if (!std::isfinite(value)) return NonFinite(value);
  if (value == 0) return "0";
  const DecimalDigits d = ToDigits(std::fabs(value), 15);
  const std::string digits = StripTrailingZeros(d.digits);
  std::string text = value < 0 ? "-" : "";
  const int e = d.exponent;
  if (e < -4 || e >= 15) {
    text += digits.substr(0, 1);
    if (digits.size() > 1) text += "." + digits.substr(1);
    text += "E" + std::to_string(e);
  } else if (e < 0) {
    text += "0." + std::string(static_cast<std::size_t>(-e - 1), '0') + digits;
  } else if (static_cast<int>(digits.size()) <= e + 1) {
    text += digits + std::string(e + 1 - digits.size(), '0');
  } else {
    text += digits.substr(0, e + 1) + "." + digits.substr(e + 1);
  }
  return text;
}

std::string NotAFloatMessage(std::string_view text) {
  return "'" + std::string(text) + "' is not a valid floating point value";
}

std::string NotAnIntegerMessage(std::string_view text) {
  return "'" + std::string(text) + "' is not a valid integer value";
}

std::optional<long double> TryParseFloat(std::string_view text) {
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
