// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/core/numtext.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "shell/core/errors.h"

namespace veltrane {
namespace {

struct FixedCase {
  long double value;
  int decimals;
  const char* text;
};

TEST(FormatFixed, RoundsAsAPersonDoes) {
  const FixedCase cases[] = {
      {0.125L, 2, "0.13"},
      {0.25L, 1, "0.3"},
      {-0.125L, 2, "-0.13"},
      {0.145L, 2, "0.15"},
      {2.5L, 0, "3"},
      {0, 6, "0.000000"},
      {-0.0L, 3, "0.000"},
      {-0.0004L, 3, "0.000"},
      {-0.0005L, 3, "-0.001"},
      {1, 6, "1.000000"},
      {0.8L, 6, "0.800000"},
      {1.28L, 6, "1.280000"},
      {9.9995L, 3, "10.000"},
      {999.96L, 1, "1000.0"},
      {123456789.123L, 2, "123456789.12"},
      {68.0L / 520, 6, "0.130769"},
      {1e-20L, 12, "0.000000000000"},
      {5.5L, 1, "5.5"},
      {0.7L * 145 / 1.23L / 15, 3, "5.501"},
      {101.5L, 3, "101.500"},
      {999999999999999999.0L, 1, "999999999999999999.0"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatFixed(c.value, c.decimals), c.text) << (double)c.value;
}

TEST(FormatFixed, LargeAndNonFiniteValues) {
  EXPECT_EQ(FormatFixed(1e18L, 3), "1E18");
  EXPECT_EQ(FormatFixed(-2.5e20L, 3), "-2.5E20");
  EXPECT_EQ(FormatFixed(std::numeric_limits<long double>::infinity(), 2), "INF");
  EXPECT_EQ(FormatFixed(-std::numeric_limits<long double>::infinity(), 2), "-INF");
  EXPECT_EQ(FormatFixed(std::numeric_limits<long double>::quiet_NaN(), 2), "NAN");
}

TEST(FormatPattern, CountsTheDecimalsOfThePattern) {
  EXPECT_EQ(FormatPattern(0.5L, "0.000000"), "0.500000");
  EXPECT_EQ(FormatPattern(-1.25L, "0.0"), "-1.3");
  EXPECT_EQ(FormatPattern(3.14159L, "0.000000000000"), "3.141590000000");
}

TEST(FormatGeneral, ShortestTextWithFifteenDigits) {
  const std::pair<long double, const char*> cases[] = {
      {0.5L, "0.5"},
      {-3, "-3"},
      {1e20L, "1E20"},
      {1.5e-7L, "1.5E-7"},
      {2.5e15L, "2.5E15"},
      {1e-5L, "1E-5"},
      {0.0001L, "0.0001"},
      {0, "0"},
      {-0.0L, "0"},
      {12.25L, "12.25"},
      {1.0L / 3, "0.333333333333333"},
      {999999999999999.0L, "999999999999999"},
      {1e15L, "1E15"},
      {-4.5L, "-4.5"},
      {0.909090909090909L, "0.909090909090909"},
      {1.0L / 1.1L, "0.909090909090909"},
      {2.0L / 3 * 1e-10L, "6.66666666666667E-11"},
      {123456789012345678.0L, "1.23456789012346E17"},
      {1.23L, "1.23"},
      {145, "145"},
      {0.01L, "0.01"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(FormatGeneral(value), text);
  EXPECT_EQ(FormatGeneral(std::numeric_limits<long double>::infinity()), "INF");
}

TEST(ParseFloat, AcceptsDecimalTextOnly) {
  const std::pair<const char*, long double> good[] = {
      {"0.1", 0.1L},       {" 12.5 ", 12.5L}, {"-3", -3},   {"+2", 2}, {"1e3", 1000},
      {"1.5E-3", 0.0015L}, {"5.", 5},         {".5", 0.5L}, {"0", 0},  {"\t7\t", 7},
  };
  for (const auto& [text, value] : good) EXPECT_EQ(ParseFloat(text), value) << text;

  const char* bad[] = {"1,5", "", " ", "inf", "nan", "0x10", "1e", "1e+", "--1", "1 2", "e5", ".", "1e5000", "abc"};
  for (const char* text : bad) {
    EXPECT_FALSE(TryParseFloat(text).has_value()) << text;
    try {
      ParseFloat(text);
      ADD_FAILURE() << text;
    } catch (const EConvertError& e) {
      EXPECT_EQ(std::string(e.what()), "'" + std::string(text) + "' is not a valid floating point value");
    }
  }
}

// The same bits and the same verdict as strtold alone, the sign of zero
// included.
void ExpectReadAsTheLibraryReads(const std::string& text) {
  const std::optional<long double> fast = TryParseFloat(text);
  const std::optional<long double> plain = detail::TryParseFloatPlainly(text);
  ASSERT_EQ(fast.has_value(), plain.has_value()) << text;
  if (fast) {
    ASSERT_EQ(std::memcmp(&*fast, &*plain, 10), 0) << text;
  }
}

TEST(ParseFloat, ReadsAsTheLibraryDoesAtTheLimitsOfTheExactPath) {
  const char* const texts[] = {
      "0",
      "-0",
      "+0",
      "0.000",
      "-0e-99999",
      "0e999999999999999999",
      "00000000000000000000000000001",
      "1",
      "-1",
      "9999999999999999999",
      "18446744073709551615",
      "18446744073709551616",
      "99999999999999999999",
      "1e27",
      "1e28",
      "9999999999999999999e27",
      "9999999999999999999e28",
      "1e-27",
      "1e-28",
      "1234567890123456789e-27",
      "1234567890123456789e-28",
      "0.1",
      "0.2",
      "0.3",
      "2.5E-7",
      "1.5E15",
      "1234567890.1234567890",
      "123456789012345678901234567890",
      "0.0000000000000000000000000001234",
      "1.18973149535723176502e4932",
      "1.18973149535723176508e4932",
      "1.2e4932",
      "1e4933",
      "-1e99999",
      "3.36210314311209350626e-4932",
      "3.6451995318824746025e-4951",
      "1e-4951",
      "1e-4952",
      "4e-4951",
      "1e-99999",
      "1.",
      ".5",
      "-.5e1",
      " 7.25 ",
      "\t-3\t",
      "1e+0",
      "5E-0005",
      // Not numbers, however close.
      "",
      " ",
      "-",
      "+",
      ".",
      "-.",
      "e5",
      ".e5",
      "1e",
      "1e+",
      "1e-",
      "1.2.3",
      "1x",
      "--1",
      "+-1",
      "1e5.5",
      "1e5e5",
      "0x10",
      "inf",
      "nan",
      "1 2",
      "1,5",
      "1e 5",
      "1\n",
      "1e+-5",
      "12345678901234567890x",
      "1.5f",
  };
  for (const char* text : texts) ExpectReadAsTheLibraryReads(text);
}

// Random decimal texts: digit counts on both sides of what 64 bits hold,
// the point anywhere, exponents within the exact powers, beside them,
// near the range's ends (subnormals included) and far beyond; and the
// general form of random extended values, which the programs read back.
TEST(ParseFloat, ReadsAsTheLibraryDoesForRandomTexts) {
  std::uint32_t state = 11;
  auto next = [&] { return state = state * 1664525u + 1013904223u; };
  for (int i = 0; i < 200000; ++i) {
    std::string text;
    if (next() % 3 == 0) text += (next() & 1) != 0 ? '-' : '+';
    const int digits = 1 + static_cast<int>(next() % 24);
    const int point = static_cast<int>(next() % (digits + 2)) - 1;  // -1: none
    for (int d = 0; d < digits; ++d) {
      if (d == point) text += '.';
      text += static_cast<char>('0' + (d == 0 && next() % 4 == 0 ? 0 : next() % 10));
    }
    if (point == digits) text += '.';
    const int range = static_cast<int>(next() % 6);
    int exponent = 0;
    if (range == 1) exponent = static_cast<int>(next() % 61) - 30;
    if (range == 2) exponent = static_cast<int>(next() % 9) - 4 + ((next() & 1) != 0 ? 27 : -27);
    if (range == 3) exponent = static_cast<int>(next() % 41) - 20 + ((next() & 1) != 0 ? 4932 : -4950);
    if (range == 4) exponent = static_cast<int>(next() % 2000000) - 1000000;
    if (range != 0) text += ((next() & 1) != 0 ? "e" : "E") + std::to_string(exponent);
    ExpectReadAsTheLibraryReads(text);
    const long double mantissa = 1 + static_cast<long double>(next()) / 4294967296.0L;
    const long double value = std::ldexp(mantissa, static_cast<int>(next() % 200) - 100);
    ExpectReadAsTheLibraryReads(FormatSignificant((next() & 1) != 0 ? value : -value, 1 + next() % 21));
  }
}

TEST(ParseFloat, IgnoresTheProcessLocale) {
  // A locale whose decimal mark is a comma must not change what is accepted.
  if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr) GTEST_SKIP() << "no German locale here";
  EXPECT_EQ(ParseFloat("0.25"), 0.25L);
  EXPECT_FALSE(TryParseFloat("0,25").has_value());
  EXPECT_EQ(FormatGeneral(0.25L), "0.25");
  EXPECT_EQ(FormatFixed(0.25L, 2), "0.25");
  std::setlocale(LC_NUMERIC, "C");
}

TEST(ParseInteger, AcceptsSignedDecimalIn32Bits) {
  EXPECT_EQ(ParseInteger("5"), 5);
  EXPECT_EQ(ParseInteger(" -12 "), -12);
  EXPECT_EQ(ParseInteger("2147483647"), 2147483647);
  EXPECT_EQ(ParseInteger("-2147483648"), -2147483647 - 1);
  for (const char* text : {"", "2147483648", "1.0", "abc", "0x10", "1e3", "+"}) {
    EXPECT_FALSE(TryParseInteger(text).has_value()) << text;
  }
  try {
    ParseInteger("x");
    ADD_FAILURE();
  } catch (const EConvertError& e) {
    EXPECT_STREQ(e.what(), "'x' is not a valid integer value");
  }
}

// A data file's value may hold any byte. The message quotes the whole text
// with its control characters made visible: a raw NUL would end what()'s C
// string right there ("'0" and nothing more).
TEST(ConversionMessages, ShowTheWholeTextWithControlCharactersVisible) {
  using namespace std::string_literals;
  const std::pair<std::string, std::string> cases[] = {
      {"0\0"s
       "5",
       "0\\x005"},
      {"1\t2\r\n", "1\\x092\\x0D\\x0A"},
      {"\x7F\x1F", "\\x7F\\x1F"},
      {"7\xC2\x98", "7\\x98"},         // U+0098, which Windows-1251's byte 0x98 reads as
      {"шаг\xC2\xA0", "шаг\xC2\xA0"},  // a no-break space and Cyrillic letters stay
  };
  for (const auto& [text, visible] : cases) {
    SCOPED_TRACE(visible);
    EXPECT_EQ(VisibleControls(text), visible);
    try {
      ParseFloat(text);
      ADD_FAILURE();
    } catch (const EConvertError& e) {
      // Read as the C string every caller (a message box, stderr) takes.
      EXPECT_EQ(std::string(e.what()), "'" + visible + "' is not a valid floating point value");
    }
    try {
      ParseInteger(text);
      ADD_FAILURE();
    } catch (const EConvertError& e) {
      EXPECT_EQ(std::string(e.what()), "'" + visible + "' is not a valid integer value");
    }
  }
}

}  // namespace
}  // namespace veltrane

namespace veltrane {
namespace {

// The fast path of the fixed form must agree with the 18-digit reference
// rounding everywhere, ties and near-ties included.
TEST(FormatFixed, FastPathAgreesWithDecimalReference) {
  std::uint32_t state = 1;
  auto next = [&] { return state = state * 1664525u + 1013904223u; };
  for (int i = 0; i < 300000; ++i) {
    const int decimals = static_cast<int>(next() % 13);
    long double v = static_cast<long double>(next()) / static_cast<long double>(1u << (next() % 31)) - 1e4L;
    if (i % 3 == 0) v = std::round(v * 1000) / 1000 + 0.0005L;  // a decimal tie
    if (i % 3 == 1) v = std::nextafter(v, 0.0L);                // just beside one
    ASSERT_EQ(FormatFixed(v, decimals), detail::FormatFixedExact(v, decimals)) << static_cast<double>(v);
  }
}

// The fast digits of the general form must be the C library's, exactly
// rounded, for every digit count: across the decimal exponents the fast path
// takes and those beside them, at decimal ties (integers of one digit more,
// whose last is 5) and one unit in the last place beside them, and at the
// powers of ten that 99..9.5 rounds up to.
TEST(FormatSignificant, FastPathAgreesWithTheLibrarysDigits) {
  std::uint32_t state = 7;
  auto next = [&] { return state = state * 1664525u + 1013904223u; };
  for (int i = 0; i < 300000; ++i) {
    const int significant = 1 + static_cast<int>(next() % 21);
    const long double mantissa = 1 + static_cast<long double>(next()) / 4294967296.0L +
                                 static_cast<long double>(next()) / 18446744073709551616.0L;
    long double v = std::ldexp(mantissa, static_cast<int>(next() % 160) - 80);
    if (i % 4 == 1) {
      // A tie: an integer of significant + 1 digits ending in 5, scaled by
      // a power of two, which keeps its decimal digits exact.
      const std::uint64_t top = 1 + next() % 9;
      std::uint64_t tie = top;
      for (int d = 1; d < std::min(significant, 18); ++d) tie = tie * 10 + next() % 10;
      v = std::ldexp(static_cast<long double>(tie * 10 + 5), -static_cast<int>(next() % 4));
    }
    if (i % 4 == 2) v = std::nextafter(v, (next() & 1) != 0 ? 0.0L : 1e30L);
    if (i % 4 == 3) v = 10 * std::pow(10.0L, static_cast<int>(next() % 40) - 20) - std::ldexp(v, -200);
    if ((next() & 1) != 0) v = -v;
    ASSERT_EQ(FormatSignificant(v, significant), detail::FormatSignificantExact(v, significant))
        << static_cast<double>(v) << " at " << significant << " digits";
  }
}

TEST(FormatSignificant, SeventeenDigits) {
  const std::pair<long double, const char*> cases[] = {
      {0.1, "0.10000000000000001"},
      {1.0L / 3, "0.33333333333333333"},
      {99999999999999999.5L, "1E17"},
      {9999999999999999.99L, "10000000000000000"},
      {0.00099999999999999999995L, "0.001"},
      {123456789012345665.0L, "1.2345678901234566E17"},  // a tie, to even
      {123456789012345675.0L, "1.2345678901234568E17"},
      {-2.5e-7L, "-2.5E-7"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(FormatSignificant(value, 17), text);
}

}  // namespace
}  // namespace veltrane
