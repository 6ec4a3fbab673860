// SPDX-License-Identifier: GPL-3.0-or-later
// The trajectory plot's view state alone: the bounds a drawing takes, the
// scales of its image, and what a pan, a band, the keyboard zoom and the
// read-out make of them.
#include "shell/plot_math/plot_view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

#include "points_source.h"
#include "shell/core/errors.h"
#include "shell/core/numtext.h"

namespace veltrane::plot {
namespace {

void ExpectAxes(const PlotAxes& axes, const PlotAxes& expected) {
  EXPECT_EQ(axes.minX, expected.minX);
  EXPECT_EQ(axes.maxX, expected.maxX);
  EXPECT_EQ(axes.minY, expected.minY);
  EXPECT_EQ(axes.maxY, expected.maxY);
  EXPECT_EQ(axes.scaleX, expected.scaleX);
  EXPECT_EQ(axes.scaleY, expected.scaleY);
  EXPECT_EQ(axes.stepX, expected.stepX);
  EXPECT_EQ(axes.stepY, expected.stepY);
}

// 0..10 by 0..10 on a 580 x 240 image: 50 and 20 pixels per unit.
PlotView TenByTen() {
  PlotView view;
  view.Frame({0, 10, 0, 10}, false);
  view.ScaleTo(580, 240);
  return view;
}

TEST(PlotView, FittedBoundsAreRoundedAndTypedOnesTakenAsTheyAre) {
  const testing::PointsSource path({{12.3L, -4.1L}, {37.9L, 8.8L}});
  PlotView view;
  view.Frame(FittedBounds(path), true);
  EXPECT_EQ(view.Bounds(), (PlotBounds{12, 38, -4.5L, 9}));
  EXPECT_EQ(FormatGeneral(view.Axes().stepX), "3");
  EXPECT_EQ(FormatGeneral(view.Axes().stepY), "1.5");
  EXPECT_FALSE(view.Scaled()) << "no picture yet";
  view.Frame(FittedBounds(path), false);
  EXPECT_EQ(view.Bounds(), (PlotBounds{12.3L, 37.9L, -4.1L, 8.8L}));
}

// A bound or range that no picture can have leaves the last picture's
// bounds, steps and scales as they were.
TEST(PlotView, BoundsThatCannotBeDrawnLeaveTheViewAsItWas) {
  constexpr long double kNaN = std::numeric_limits<long double>::quiet_NaN();
  constexpr long double kInf = std::numeric_limits<long double>::infinity();
  constexpr long double kMax = std::numeric_limits<long double>::max();
  const PlotBounds cases[] = {{kNaN, 1, 0, 1}, {0, kInf, 0, 1}, {0, 1, -kMax, kMax}};
  PlotView view = TenByTen();
  const PlotAxes before = view.Axes();
  for (const PlotBounds& bounds : cases) {
    SCOPED_TRACE(FormatGeneral(bounds.minX) + " " + FormatGeneral(bounds.maxX) + " " + FormatGeneral(bounds.maxY));
    for (const bool fitted : {false, true}) EXPECT_THROW(view.Frame(bounds, fitted), EMathError);
    ExpectAxes(view.Axes(), before);
  }
  // Typed bounds of an empty range are taken with their steps; the scales
  // of the picture there is stay.
  view.Frame({5, 5, 0, 10}, false);
  EXPECT_EQ(view.RangeX(), 0);
  EXPECT_EQ(view.Axes().scaleX, 50);
}

TEST(PlotView, GesturesMoveTheBoundsByTheScales) {
  PlotView view = TenByTen();
  // A left drag of 100 pixels to the right and 40 down.
  view.Pan(-100, 40);
  EXPECT_EQ(view.Bounds(), (PlotBounds{-2, 8, 2, 12}));
  view.Pan(100, -40);
  // The band of a right drag from (160, 70) to (260, 170) on the image, in
  // plot coordinates; at an accuracy of 0.1 one 4 pixels wide is too narrow.
  EXPECT_EQ(view.Band(100, 150, 200, 50, 1e-3L), (PlotBounds{2, 4, 2.5L, 7.5L}));
  EXPECT_EQ(view.Band(100, 150, 104, 50, 0.1L), std::nullopt);
  EXPECT_EQ(view.Band(100, 150, 200, 148, 0.1L), std::nullopt);
  // The read-out, also over the margins.
  EXPECT_EQ(view.ValueAt(160, 70, 240), std::make_pair(2.0L, 7.5L));
  EXPECT_EQ(view.ValueAt(10, 235, 240), std::make_pair(-1.0L, -0.75L));
  // The keyboard zoom about the origin.
  view.Frame({-1, 1, -2, 2}, false);
  EXPECT_EQ(FormatGeneral(view.ZoomedIn().minX), "-0.909090909090909");
  EXPECT_EQ(FormatGeneral(view.ZoomedIn().maxY), "1.81818181818182");
  EXPECT_EQ(view.ZoomedOut(), (PlotBounds{-1.1L, 1.1L, -2.2L, 2.2L}));
}

}  // namespace
}  // namespace veltrane::plot
