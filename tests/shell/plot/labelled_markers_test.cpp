// SPDX-License-Identifier: GPL-3.0-or-later
// Labelled markers over a trajectory plot's path: a cross at each point in
// its colour with its label beside it, none outside the plot area, labels
// kept apart, fitted bounds holding the markers, and a plot without
// markers drawn as before.
#include <QAction>

#include "plot_fixture.h"
#include "shell/plot/labelled_markers_layer.h"

namespace veltrane::plot::testing {
namespace {

constexpr QRgb kGreen = 0xFF008000u;
constexpr QRgb kPurple = 0xFFC000C0u;

class LabelledMarkersTest : public PlotTest {
 protected:
  void SetUp() override {
    source.points = {{0, 0}, {1, 1}, {2, 0}};
    Make(TunivarGraphConfig());
    Find<QAction>("miLevelLines")->setChecked(false);
    TypeBounds("-1", "3", "-1", "2");
  }
  QPoint PixelOf(long double x, long double y) const {
    return {static_cast<int>(*GraphX(plot->View(), x)), static_cast<int>(*GraphY(plot->View(), y))};
  }
  // The pixels in `box` that differ from `before` (a label's ink, smoothed,
  // is not all of its colour).
  int ChangedIn(QRect box, const QImage& before) const {
    int count = 0;
    const QImage& picture = plot->Picture();
    for (int y = box.top(); y <= box.bottom(); ++y)
      for (int x = box.left(); x <= box.right(); ++x)
        if (picture.rect().contains(x, y) && picture.pixel(x, y) != before.pixel(x, y)) ++count;
    return count;
  }
};

TEST_F(LabelledMarkersTest, EachMarkerIsACrossWithItsLabelBesideItAndNoneOutsideThePlotArea) {
  plot->DrawGraph(false);
  const QImage before = plot->Picture().copy();
  plot->SetLabelledMarkers({{0.5, 1.5, "ZN", kPurple}, {2.5, 0.5, "Інж.", kGreen}, {7, 0.5, "far", kGreen}});
  plot->DrawGraph(false);
  for (const auto& [x, y, colour] : {std::tuple{0.5L, 1.5L, kPurple}, {2.5L, 0.5L, kGreen}}) {
    const QPoint centre = PixelOf(x, y);
    SCOPED_TRACE(centre.x());
    EXPECT_EQ(Pixel(centre.x(), centre.y()), colour);
    // Both diagonals, to the arms' ends.
    for (const QPoint arm : {QPoint(-4, -4), QPoint(4, 4), QPoint(4, -4), QPoint(-4, 4)})
      EXPECT_EQ(Pixel(centre.x() + arm.x(), centre.y() + arm.y()), colour) << arm.x() << "," << arm.y();
    // The label's ink, right of the cross or, near the frame, left of it.
    const int right = ChangedIn(QRect(centre + QPoint(8, -8), QSize(40, 16)), before);
    const int left = ChangedIn(QRect(centre + QPoint(-48, -8), QSize(40, 16)), before);
    EXPECT_GT(right + left, 10);
  }
  // The one beyond the bounds is left out, label and all: outside the plot
  // area the picture is as it was.
  const QRect area(kMarginLeft, kMarginTop, before.width() - kMarginLeft - kMarginRight,
                   before.height() - kMarginTop - kMarginBottom);
  for (int y = 0; y < before.height(); ++y)
    for (int x = 0; x < before.width(); ++x)
      if (!area.contains(x, y)) {
        ASSERT_EQ(Pixel(x, y), before.pixel(x, y)) << x << "," << y;
      }
  // None again: the picture of before, bit for bit.
  plot->SetLabelledMarkers({});
  plot->DrawGraph(false);
  EXPECT_EQ(plot->Picture(), before);
}

TEST_F(LabelledMarkersTest, TwoLabelsOfNearbyMarkersDoNotOverlap) {
  // Two crosses a few pixels apart: the second label takes another place
  // than the first's, right of the crosses.
  plot->DrawGraph(false);
  const QImage bare = plot->Picture().copy();
  plot->SetLabelledMarkers({{1, 1.5, "WWWW", kPurple}});
  plot->DrawGraph(false);
  const QImage one = plot->Picture().copy();
  plot->SetLabelledMarkers({{1, 1.5, "WWWW", kPurple}, {1.02L, 1.52L, "WWWW", kGreen}});
  plot->DrawGraph(false);
  const QPoint first = PixelOf(1, 1.5);
  const QRect rightOfFirst(first + QPoint(9, -5), QSize(16, 10));
  EXPECT_GT(ChangedIn(rightOfFirst, bare), 5) << "the first label";
  EXPECT_EQ(ChangedIn(rightOfFirst, one), 0) << "the second label elsewhere";
}

TEST_F(LabelledMarkersTest, ALabelInACornerStaysInThePlotArea) {
  plot->DrawGraph(false);
  const QImage before = plot->Picture().copy();
  // At the bottom right corner of the bounds: no place of the four fits.
  plot->SetLabelledMarkers({{3, -1, "WWWWWW", kGreen}});
  plot->DrawGraph(false);
  const QPoint corner = PixelOf(3, -1);
  EXPECT_EQ(Pixel(corner.x(), corner.y()), kGreen);
  EXPECT_GT(ChangedIn(QRect(corner + QPoint(-60, -20), QSize(55, 19)), before), 10) << "the label up left of it";
  for (int y = 0; y < before.height(); ++y)
    for (int x = corner.x() + 6; x < before.width(); ++x) ASSERT_EQ(Pixel(x, y), before.pixel(x, y)) << x << "," << y;
}

TEST_F(LabelledMarkersTest, FittedBoundsHoldTheMarkers) {
  plot->SetLabelledMarkers({{8, -3, "far", kGreen}});
  plot->DrawGraph(true);
  const GraphView view = plot->View();
  EXPECT_GE(view.maxX, 8);
  EXPECT_LE(view.minY, -3);
  // On the frame, over it.
  EXPECT_EQ(Pixel(PixelOf(8, -3).x(), PixelOf(8, -3).y()), kGreen);
}

}  // namespace
}  // namespace veltrane::plot::testing
