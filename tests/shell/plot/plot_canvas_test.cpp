// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/plot/plot_canvas.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QImage>
#include <cstdint>
#include <random>
#include <set>
#include <utility>

namespace veltrane::plot {
namespace {

using Pixel = std::pair<int, int>;

QImage WhiteImage(int w, int h) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(kWhite);
  return image;
}

std::set<Pixel> PixelsOf(const QImage& image, QRgb colour) {
  std::set<Pixel> pixels;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) == colour) pixels.insert({x, y});
  return pixels;
}

// Every pixel that differs between `before` and `after` lies in `dirty`.
::testing::AssertionResult ChangedOnlyInside(const QImage& before, const QImage& after, const QRect& dirty) {
  for (int y = 0; y < after.height(); ++y)
    for (int x = 0; x < after.width(); ++x)
      if (after.pixel(x, y) != before.pixel(x, y) && !dirty.contains(x, y))
        return ::testing::AssertionFailure() << x << "," << y << " changed outside the dirty area";
  return ::testing::AssertionSuccess();
}

// The line as an unbounded plane would hold it, cut to the image: the
// reference for what clipping must keep.
std::set<Pixel> ReferenceLine(int x0, int y0, int x1, int y1, int w, int h) {
  QImage image = WhiteImage(w, h);
  detail::PlainLine(image, kRed, x0, y0, x1, y1);
  return PixelsOf(image, kRed);
}

TEST(PlotCanvasLine, LeavesOutTheEndPixelSoAPolylinePaintsEachVertexOnce) {
  QImage image = WhiteImage(20, 10);
  {
    PlotCanvas canvas(image, QFont());
    canvas.SetPen(kRed);
    canvas.MoveTo(2, 2);
    canvas.LineTo(6, 2);
    canvas.LineTo(6, 5);
  }
  EXPECT_EQ(PixelsOf(image, kRed), (std::set<Pixel>{{2, 2}, {3, 2}, {4, 2}, {5, 2}, {6, 2}, {6, 3}, {6, 4}}));
  EXPECT_EQ(image.pixel(6, 5), kWhite);
}

TEST(PlotCanvasLine, ZeroLengthDrawsNothing) {
  QImage image = WhiteImage(10, 10);
  PlotCanvas canvas(image, QFont());
  canvas.MoveTo(4, 4);
  canvas.LineTo(4, 4);
  EXPECT_TRUE(PixelsOf(image, kBlack).empty());
  EXPECT_TRUE(canvas.TakeDirty().isEmpty());
}

TEST(PlotCanvasLine, ClippingKeepsExactlyTheVisiblePixels) {
  // Endpoints inside, across and far outside a 37 x 23 image, in every octant.
  const int w = 37, h = 23;
  const std::int64_t ends[][4] = {
      {3, 4, 30, 11},    {30, 11, 3, 4},    {5, 2, 9, 20},       {9, 20, 5, 2},         {-50, -7, 80, 31},
      {80, 31, -50, -7}, {-3, 40, 41, -19}, {18, -300, 21, 400}, {-1000, 12, 1000, 13}, {36, 22, 36, 22},
      {0, 0, 36, 22},    {36, 0, 0, 22},    {-5, 5, -1, 9},      {-20, 30, 50, -40},    {10, 10, 2000, 11},
  };
  for (const auto& e : ends) {
    QImage image = WhiteImage(w, h);
    {
      PlotCanvas canvas(image, QFont());
      canvas.SetPen(kRed);
      canvas.MoveTo(static_cast<int>(e[0]), static_cast<int>(e[1]));
      canvas.LineTo(static_cast<int>(e[2]), static_cast<int>(e[3]));
    }
    EXPECT_EQ(PixelsOf(image, kRed), ReferenceLine(static_cast<int>(e[0]), static_cast<int>(e[1]),
                                                   static_cast<int>(e[2]), static_cast<int>(e[3]), w, h))
        << e[0] << "," << e[1] << " -> " << e[2] << "," << e[3];
  }
}

TEST(PlotCanvasLine, FullRangeCoordinatesCostOnlyTheVisiblePart) {
  // Four billion pixels long; only the visible ones are walked.
  QImage image = WhiteImage(40, 30);
  {
    PlotCanvas canvas(image, QFont());
    canvas.SetPen(kRed);
    canvas.MoveTo(INT32_MIN, 7);
    canvas.LineTo(INT32_MAX, 7);
    canvas.MoveTo(-1'000'000'000, -1'000'000'000);
    canvas.LineTo(1'000'000'000, 1'000'000'000);
  }
  for (int x = 0; x < 40; ++x) EXPECT_EQ(image.pixel(x, 7), kRed) << x;
  for (int k = 0; k < 30; ++k) EXPECT_EQ(image.pixel(k, k), kRed) << k;
  EXPECT_EQ(PixelsOf(image, kRed).size(), 40u + 30u - 1u);
}

// Random polylines against the plain walk of every step: lines inside the
// image (drawn without clipping), across its edges and far outside, pixel
// for pixel, each segment in its own colour so that overdrawing shows. The
// dirty area must hold every pixel a segment changed.
TEST(PlotCanvasLine, AgreesWithThePlainWalkOnRandomPolylines) {
  const int w = 37, h = 23;
  std::mt19937_64 random(23);
  const auto coordinate = [&](int size) {
    switch (random() % 8) {
      case 0:
        return static_cast<int>(random() % 10001) - 5000;
      case 1:
        return static_cast<int>(random() % 401) - 200;
      case 2:
        return static_cast<int>(random() % 7) - 3 + (random() % 2 == 0 ? 0 : size);
      default:
        return static_cast<int>(random() % size);
    }
  };
  const QRgb colours[] = {kRed, kBlue, kBlack, kTeal, kLime, kMaroon};
  for (int polyline = 0; polyline < 2000; ++polyline) {
    QImage fast = WhiteImage(w, h), plain = WhiteImage(w, h);
    PlotCanvas canvas(fast, QFont());
    int x = coordinate(w), y = coordinate(h);
    canvas.MoveTo(x, y);
    for (int segment = 0; segment < 10; ++segment) {
      const int nextX = coordinate(w), nextY = coordinate(h);
      const QRgb colour = colours[(polyline + segment) % 6];
      const QImage before = fast.copy();
      canvas.SetPen(colour);
      canvas.LineTo(nextX, nextY);
      detail::PlainLine(plain, colour, x, y, nextX, nextY);
      ASSERT_EQ(fast, plain) << x << "," << y << " -> " << nextX << "," << nextY;
      ASSERT_TRUE(ChangedOnlyInside(before, fast, canvas.TakeDirty()));
      x = nextX;
      y = nextY;
    }
  }
}

TEST(PlotCanvasShapes, SquareAndCircleMarkersHaveWhiteInteriors) {
  QImage image = WhiteImage(20, 20);
  image.fill(kLime);
  {
    PlotCanvas canvas(image, QFont());
    canvas.SetPen(kBlue);
    canvas.Rectangle(4, 4, 7, 7);  // the square marker of (5, 5)
    canvas.SmallCircle(14, 14);
  }
  for (int y = 4; y <= 6; ++y)
    for (int x = 4; x <= 6; ++x) EXPECT_EQ(image.pixel(x, y), (x == 5 && y == 5) ? kWhite : kBlue) << x << "," << y;
  EXPECT_EQ(image.pixel(7, 5), kLime);
  EXPECT_EQ(image.pixel(5, 7), kLime);
  // Circle: corners of its 5 x 5 box untouched, outline blue, 3 x 3 inside white.
  for (const Pixel& corner : {Pixel{12, 12}, Pixel{16, 12}, Pixel{12, 16}, Pixel{16, 16}})
    EXPECT_EQ(image.pixel(corner.first, corner.second), kLime);
  for (const Pixel& edge : {Pixel{13, 12}, Pixel{14, 12}, Pixel{15, 12}, Pixel{12, 14}, Pixel{16, 14}, Pixel{14, 16}})
    EXPECT_EQ(image.pixel(edge.first, edge.second), kBlue);
  for (int y = 13; y <= 15; ++y)
    for (int x = 13; x <= 15; ++x) EXPECT_EQ(image.pixel(x, y), kWhite);
}

TEST(PlotCanvasShapes, MarkersAtTheEdgeOrFarOutsideStayInside) {
  QImage image = WhiteImage(10, 10);
  PlotCanvas canvas(image, QFont());
  canvas.SetPen(kBlue);
  canvas.Rectangle(-1, -1, 2, 2);
  canvas.SmallCircle(INT32_MAX, INT32_MIN);
  canvas.Rectangle(INT32_MAX - 1, 3, INT32_MAX, 6);
  EXPECT_EQ(image.pixel(0, 1), kBlue);
  EXPECT_EQ(image.pixel(0, 0), kWhite);
  EXPECT_EQ(PixelsOf(image, kBlue).size(), 3u);
}

TEST(PlotCanvasShapes, RectanglesAgreeWithThePixelByPixelForm) {
  // Boxes inside, across each edge and corner, wider and taller than the
  // image, one pixel thin, over a picture that is not white; each drawn in
  // turn onto both, so that later boxes also cover earlier ones.
  const int w = 23, h = 17;
  QImage fast = WhiteImage(w, h), plain = WhiteImage(w, h);
  fast.fill(kLime);
  plain.fill(kLime);
  PlotCanvas canvas(fast, QFont());
  std::mt19937 random(7);
  std::uniform_int_distribution<int> corner(-6, 28), size(1, 9);
  for (int i = 0; i < 4000; ++i) {
    const int left = corner(random), top = corner(random);
    const int right = i % 50 == 0 ? left + 40 : left + size(random);
    const int bottom = i % 70 == 0 ? top + 30 : top + size(random);
    const QRgb colour = i % 2 == 0 ? kBlue : kMaroon;
    const QImage before = fast.copy();
    canvas.SetPen(colour);
    canvas.Rectangle(left, top, right, bottom);
    detail::PlainRectangle(plain, colour, left, top, right, bottom);
    ASSERT_EQ(fast, plain) << left << "," << top << " .. " << right << "," << bottom;
    ASSERT_TRUE(ChangedOnlyInside(before, fast, canvas.TakeDirty()));
  }
}

TEST(PlotCanvasText, OpaqueWhiteBoxAndDirtyArea) {
  QImage image = WhiteImage(80, 40);
  image.fill(kLime);
  PlotCanvas canvas(image, QFont());
  canvas.TextOut(5, 6, QStringLiteral("17"));
  canvas.EndText();
  const int w = canvas.TextWidth(QStringLiteral("17")), h = canvas.TextHeight();
  int dark = 0, lime = 0;
  for (int y = 6; y < 6 + h; ++y) {
    for (int x = 5; x < 5 + w; ++x) {
      const QRgb p = image.pixel(x, y);
      if (qGray(p) < 128) ++dark;
      if (p == kLime) ++lime;
    }
  }
  EXPECT_GT(dark, 0);
  EXPECT_EQ(lime, 0);
  EXPECT_EQ(image.pixel(4, 6), kLime);
  EXPECT_EQ(canvas.TakeDirty(), QRect(5, 6, w, h));
}

}  // namespace
}  // namespace veltrane::plot
