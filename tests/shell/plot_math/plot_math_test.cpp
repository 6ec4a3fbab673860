// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/plot_math/plot_math.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "points_source.h"
#include "shell/core/numtext.h"

namespace veltrane::plot {
namespace {

struct RoundBoundCase {
  int direction;
  long double value, range;
  const char* expected;  // general form
};

TEST(RoundBound, TableOfReadableBounds) {
  const RoundBoundCase cases[] = {
      {+1, 3.87L, 3.74L, "4"},
      {-1, 0.13L, 3.74L, "0"},
      {+1, 3.87L, 0.374L, "3.9"},
      {-1, 0.13L, 0.374L, "0.1"},
      {-1, -0.13L, 0.374L, "-0.15"},
      {+1, -0.13L, 0.374L, "-0.1"},
      {+1, 0.0123L, 0, "0.015"},
      {-1, 237, 250, "200"},
      {+1, 237, 250, "250"},
      // Already on the grid: unchanged both ways.
      {-1, 4, 3.74L, "4"},
      {+1, 4, 3.74L, "4"},
      {-1, -0.15L, 0.374L, "-0.15"},
      {+1, 250, 250, "250"},
      {-1, 0, 5, "0"},
      // Halves round to even before the step to a multiple of 5.
      {+1, 12.5L, 20, "15"},
      {-1, 12.5L, 20, "10"},
      // Decimal values on the grid stay there, though their binary forms
      // scale a unit in the last place off; so does noise around 0.
      {-1, 0.02L, 0.098L, "0.02"},
      {+1, 0.07L, 0.098L, "0.07"},
      {+1, 1e-19L, 0.3L, "0"},
      {-1, 0.3L, 0.7L, "0.3"},
      {+1, 9.99999999999999L, 1, "10"},
      // A negative range counts by its size.
      {+1, 3.87L, -3.74L, "4"},
  };
  for (const RoundBoundCase& c : cases) {
    EXPECT_EQ(FormatGeneral(RoundBound(c.direction, c.value, c.range)), c.expected)
        << "RoundBound(" << c.direction << ", " << FormatGeneral(c.value) << ", " << FormatGeneral(c.range) << ")";
  }
}

TEST(RoundBound, ValuesBeyondEveryIntegerTypeStayExact) {
  // 1E30 over a range of 3: the scaled value exceeds 64 bits; an integer
  // conversion would overflow.
  EXPECT_EQ(FormatGeneral(RoundBound(+1, 1e30L, 3)), "1E30");
  EXPECT_EQ(FormatGeneral(RoundBound(-1, 7.3e25L, 1e25L)), "7E25");
}

TEST(RoundBound, NonFiniteInputsReturnWithoutLooping) {
  // An infinite range would be divided by 10 forever.
  RoundBound(+1, 1, std::numeric_limits<long double>::infinity());
  EXPECT_TRUE(std::isnan(RoundBound(+1, std::numeric_limits<long double>::quiet_NaN(), 3)));
}

TEST(RoundPixel, HalvesToEvenAndNothingBeyond64Bits) {
  EXPECT_EQ(RoundPixel(2.5L), 2);
  EXPECT_EQ(RoundPixel(3.5L), 4);
  EXPECT_EQ(RoundPixel(-2.5L), -2);
  EXPECT_EQ(RoundPixel(9.2e18L), static_cast<std::int64_t>(9.2e18L));
  EXPECT_FALSE(RoundPixel(9.3e18L));
  EXPECT_FALSE(RoundPixel(-9.3e18L));
  EXPECT_FALSE(RoundPixel(std::numeric_limits<long double>::quiet_NaN()));
  // The whole range, both ends and around zero, as the plain conversion
  // of the rounded value gives it.
  for (const long double v : {0.0L, -0.0L, 0.5L, -0.5L, 1.5L, -1.5L, 1e6L + 0.5L, -123456789.49L,
                              4611686018427387904.0L, -9223372036854775808.0L, 9223372036854775807.0L - 1024}) {
    ASSERT_TRUE(RoundPixel(v)) << static_cast<double>(v);
    EXPECT_EQ(*RoundPixel(v), static_cast<std::int64_t>(RoundHalfEven(v))) << static_cast<double>(v);
  }
}

// The rounding of every trajectory point against the library's plain form,
// bit for bit: halves both ways, values beside them, the ends of the 64-bit
// range, huge, tiny and subnormal values, signed zeros, INF and NaN.
TEST(RoundHalfEven, AgreesWithThePlainFormBitForBit) {
  constexpr long double kInf = std::numeric_limits<long double>::infinity();
  std::vector<long double> values = {0.0L,
                                     -0.0L,
                                     kInf,
                                     -kInf,
                                     std::numeric_limits<long double>::quiet_NaN(),
                                     -std::numeric_limits<long double>::quiet_NaN(),
                                     LDBL_MAX,
                                     -LDBL_MAX,
                                     LDBL_MIN,
                                     LDBL_TRUE_MIN,
                                     -LDBL_TRUE_MIN,
                                     0x1p63L,
                                     -0x1p63L,
                                     0x1p64L,
                                     0x1p63L - 0.5L,
                                     0x1p62L + 0.5L,
                                     1e4000L,
                                     -1e-4000L};
  std::mt19937_64 random(17);
  for (int i = 0; i < 200000; ++i) {
    const long double half = static_cast<long double>(static_cast<std::int64_t>(random() % 2000001) - 1000000) + 0.5L;
    const long double scaled = std::ldexp(static_cast<long double>(random()), static_cast<int>(random() % 140) - 100);
    values.push_back(half);
    values.push_back(std::nextafter(half, 0.0L));
    values.push_back(std::nextafter(half, kInf));
    values.push_back(random() % 2 == 0 ? scaled : -scaled);
  }
  for (const long double v : values) {
    const long double fast = RoundHalfEven(v), plain = detail::RoundHalfEvenPlainly(v);
    ASSERT_EQ(std::memcmp(&fast, &plain, 10), 0) << static_cast<double>(v);
  }
}

TEST(GraphPixels, MarginsAndClampedForms) {
  PlotAxes axes;
  axes.minX = 0;
  axes.maxY = 10;
  axes.scaleX = 50;
  axes.scaleY = 20;
  EXPECT_EQ(GraphX(axes, 2), 160);
  EXPECT_EQ(GraphY(axes, 7.5L), 70);
  PlotAxes halves = axes;
  halves.scaleX = 2;
  EXPECT_EQ(GraphX(halves, 0.25L), 60);  // 0.5 rounds to even
  EXPECT_EQ(GraphX(halves, 0.75L), 62);  // 1.5 rounds to even
  // Within 64 bits but not 32: clamped for drawing; beyond 64: saturated.
  EXPECT_EQ(GraphX(axes, 1e12L), 50'000'000'000'060LL);
  EXPECT_EQ(GraphXClamped(axes, 1e12L), std::numeric_limits<int>::max());
  EXPECT_EQ(GraphXClamped(axes, -1e30L), std::numeric_limits<int>::min());
  EXPECT_EQ(GraphYClamped(axes, -1e30L), std::numeric_limits<int>::max());
  EXPECT_EQ(ShiftPixel(std::numeric_limits<int>::max(), 16), std::numeric_limits<int>::max());
}

using testing::PointsSource;

struct FitCase {
  const char* name;
  std::vector<std::pair<long double, long double>> points;
  const char *minX, *maxX, *minY, *maxY;  // after the rounding of fitted bounds
  const char *stepX, *stepY;
};

TEST(FitBounds, ExamplesWithDegenerateFixes) {
  const FitCase cases[] = {
      {"two points", {{12.3L, -4.1L}, {37.9L, 8.8L}}, "12", "38", "-4.5", "9", "3", "1.5"},
      {"shrinking path", {{1, 2}, {0.5L, 1.2L}, {0.13L, 0.4L}, {0.02L, 0.03L}}, "0.02", "1", "0", "2", "0.1", "0.2"},
      {"origin", {{0, 0}}, "-0.1", "0.1", "-0.1", "0.1", "0.02", "0.02"},
      {"(3, 0)", {{3, 0}}, "0", "3", "-1.5", "1.5", "0.3", "0.3"},
      {"two equal points", {{-2, 5}, {-2, 5}}, "-2", "0", "0", "5", "0.2", "0.5"},
  };
  for (const FitCase& c : cases) {
    SCOPED_TRACE(c.name);
    PlotAxes axes;
    FitBounds(PointsSource(c.points), axes);
    EXPECT_EQ(FormatGeneral(GridStep(axes.minX, axes.maxX)), c.stepX);
    EXPECT_EQ(FormatGeneral(GridStep(axes.minY, axes.maxY)), c.stepY);
    RoundFittedPair(axes.minX, axes.maxX);
    RoundFittedPair(axes.minY, axes.maxY);
    EXPECT_EQ(FormatGeneral(axes.minX), c.minX);
    EXPECT_EQ(FormatGeneral(axes.maxX), c.maxX);
    EXPECT_EQ(FormatGeneral(axes.minY), c.minY);
    EXPECT_EQ(FormatGeneral(axes.maxY), c.maxY);
  }
}

TEST(FitBounds, EmptySourceIsTheOrigin) {
  PlotAxes axes;
  FitBounds(PointsSource(), axes);
  EXPECT_EQ(axes.minX, -0.1L);
  EXPECT_EQ(axes.maxY, 0.1L);
}

std::vector<std::string> Texts(const std::vector<long double>& values) {
  std::vector<std::string> texts;
  for (const long double v : values) texts.push_back(FormatGeneral(v));
  return texts;
}

TEST(Ticks, WorkedExampleGridAndLabels) {
  // Bounds 12..38 with step 3, -4.5..9 with step 1.5, accuracy 1E-6.
  using Strings = std::vector<std::string>;
  EXPECT_EQ(Texts(GridTicks(12, 38, 26, 3)), (Strings{"13", "16", "19", "22", "25", "28", "31", "34", "37"}));
  EXPECT_EQ(Texts(GridTicks(-4.5L, 9, 13.5L, 1.5L)),
            (Strings{"1.5", "3", "4.5", "6", "7.5", "9", "-1.5", "-3", "-4.5"}));
  EXPECT_EQ(Texts(LabelTicks(12, 38, 26, 3, 1e-6L, true)),
            (Strings{"13", "16", "19", "22", "25", "28", "31", "34", "37"}));
  EXPECT_EQ(Texts(LabelTicks(-4.5L, 9, 13.5L, 1.5L, 1e-6L, false)),
            (Strings{"0", "1.5", "3", "4.5", "6", "7.5", "9", "-1.5", "-3", "-4.5"}));
}

TEST(Ticks, EntirelyNegativeRangeCountsFromTheRoundedMaximum) {
  using Strings = std::vector<std::string>;
  // -9.7 .. -2.1: step (RoundBound(+1,-2.1) - RoundBound(-1,-9.7)) / 10 = 0.8.
  const long double step = GridStep(-9.7L, -2.1L);
  EXPECT_EQ(FormatGeneral(step), "0.8");
  EXPECT_EQ(Texts(GridTicks(-9.7L, -2.1L, 7.6L, step)),
            (Strings{"-2.8", "-3.6", "-4.4", "-5.2", "-6", "-6.8", "-7.6", "-8.4", "-9.2"}));
}

TEST(Ticks, LabelOvershootWithinAccuracy) {
  // 0.1 added thrice need not land on 0.3 exactly; the label is kept.
  const long double step = 0.1L;
  const std::vector<long double> labels = LabelTicks(0, 0.3L, 0.3L, step, 1e-6L, true);
  ASSERT_EQ(labels.size(), 4u);
  EXPECT_EQ(FormatGeneral(labels.back()), "0.3");
}

TEST(Ticks, PassesEndOnWrongOrderAndTinyRanges) {
  // Minimum above maximum, both below zero and within the accuracy of 0:
  // the step is negative, and the upward label pass starts at 0 <= max + eps
  // and walks down forever without a bound.
  const long double min = -0.0001L, max = -0.0009L;
  const long double step = GridStep(min, max);
  ASSERT_LT(step, 0);
  const std::vector<long double> labels = LabelTicks(min, max, std::fabs(max - min), step, 1e-3L, true);
  EXPECT_LE(labels.size(), static_cast<std::size_t>(2 * kMaxTicksPerPass));
  // A range of 1E-12 under an accuracy of 1E-3: a billion steps to the end.
  const long double tinyStep = GridStep(0, 1e-12L);
  EXPECT_LE(LabelTicks(0, 1e-12L, 1e-12L, tinyStep, 1e-3L, true).size(),
            static_cast<std::size_t>(2 * kMaxTicksPerPass));
  EXPECT_LE(GridTicks(min, max, std::fabs(max - min), step).size(), static_cast<std::size_t>(2 * kMaxTicksPerPass));
}

}  // namespace
}  // namespace veltrane::plot
