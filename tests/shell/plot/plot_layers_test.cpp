// SPDX-License-Identifier: GPL-3.0-or-later
// A picture of layers alone: its order in the image and in the vector
// picture, what covers the level lines, the event passes and a stop; the
// path layer's styles through a drawing; the level lines under a layer of
// any kind.
#include "shell/plot/plot_layers.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFontMetrics>
#include <QObject>
#include <QRegularExpression>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "shell/plot/graph_image.h"
#include "shell/plot/level_lines_layer.h"
#include "shell/plot/path_layer.h"
#include "shell/plot/plot_levels.h"
#include "shell/plot/plot_picture.h"
#include "shell/plot_math/level_fixture.h"
#include "shell/plot_math/points_source.h"
#include "support/svg_picture.h"

namespace veltrane::plot::testing {
namespace {

using veltrane::testing::ParseSvg;
using veltrane::testing::SvgContent;

// A layer of its own colour along a row, that says what it did.
class RowLayer final : public PlotLayer {
 public:
  RowLayer(std::string name, QRgb colour, int row, int left, int right, std::vector<std::string>& log)
      : name_(std::move(name)), colour_(colour), row_(row), left_(left), right_(right), log_(log) {}

  void Draw(PlotCanvas& canvas, const PictureFrame& frame, DrawingPass& pass) override {
    log_.push_back("draw " + name_);
    Redraw(canvas, frame);
    if (during) during(pass);
  }
  void Redraw(PlotCanvas& canvas, const PictureFrame&) const override {
    canvas.SetPen(colour_);
    canvas.MoveTo(left_, row_);
    canvas.LineTo(right_, row_);
  }

  std::function<void(DrawingPass&)> during;  // after the row, in a drawing

 private:
  std::string name_;
  QRgb colour_;
  int row_, left_, right_;
  std::vector<std::string>& log_;
};

// The picture as the save command takes it.
class SavedPicture final : public PlotPicture {
 public:
  explicit SavedPicture(const LayeredPicture& picture) : picture_(picture) {}
  bool HasPicture() const override { return picture_.Exists(); }
  bool PreparePicture() override { return true; }
  const QImage& Picture() const override { return picture_.Image(); }
  void DrawPicture(QPainter& painter) const override { picture_.Redraw(painter); }

 private:
  const LayeredPicture& picture_;
};

class LayeredPictureTest : public ::testing::Test {
 protected:
  // 0..10 by 0..10 on an image of `size`.
  void Draw(std::vector<PlotLayer*> layers, QSize size = QSize(300, 200)) {
    image.resize(size);
    frame.axes = {0, 10, 0, 10, (size.width() - 80) / 10.0L, (size.height() - 40) / 10.0L, 1, 1};
    frame.rangeX = frame.rangeY = 10;
    picture.SetLayers(std::move(layers));
    picture.Draw(
        frame, size,
        [this] {
          ++eventPasses;
          if (duringEvents) duringEvents();
        },
        stop);
  }
  SvgContent Svg() const { return ParseSvg(PictureToSvg(SavedPicture(picture), QStringLiteral("layers"))); }

  LayeredPicture picture;
  GraphImage image{picture.Image()};
  PictureFrame frame;
  bool stop = false;
  int eventPasses = 0;
  std::function<void()> duringEvents;
  std::vector<std::string> log;

  void SetUp() override { picture.ShowOn(image); }
};

TEST_F(LayeredPictureTest, LayersGoBottomFirstInTheImageAndInTheVectorPicture) {
  RowLayer under("under", kRed, 50, 10, 290, log), over("over", kBlue, 50, 100, 200, log);
  Draw({&under, &over});
  EXPECT_EQ(log, (std::vector<std::string>{"draw under", "draw over"}));
  EXPECT_EQ(picture.Image().pixel(50, 50), kRed);
  EXPECT_EQ(picture.Image().pixel(150, 50), kBlue);
  EXPECT_TRUE(picture.Exists());
  const SvgContent svg = Svg();
  ASSERT_EQ(svg.polylines.size(), 2u);
  EXPECT_EQ(svg.polylines[0].stroke, QColor::fromRgb(kRed).name());
  EXPECT_EQ(svg.polylines[1].stroke, QColor::fromRgb(kBlue).name());
}

// What the level lines' labels keep clear of: the layers over a layer, and
// only those.
TEST_F(LayeredPictureTest, TheCoverOfALayerHoldsTheLayersOverIt) {
  RowLayer bottom("bottom", kRed, 30, 10, 290, log), middle("middle", kLime, 60, 10, 290, log),
      top("top", kBlue, 90, 10, 290, log);
  Draw({&bottom, &middle, &top});
  const QImage overBottom = picture.CoverOver(bottom);
  EXPECT_EQ(overBottom.size(), picture.Image().size());
  EXPECT_EQ(overBottom.pixel(100, 30), kWhite);
  EXPECT_EQ(overBottom.pixel(100, 60), kLime);
  EXPECT_EQ(overBottom.pixel(100, 90), kBlue);
  EXPECT_EQ(picture.CoverOver(middle).pixel(100, 60), kWhite);
  const QImage overTop = picture.CoverOver(top);
  for (const int row : {30, 60, 90}) EXPECT_EQ(overTop.pixel(100, row), kWhite) << row;
}

TEST_F(LayeredPictureTest, AnEventPassShowsThePictureSoFarAndAStopEndsTheDrawing) {
  RowLayer first("first", kRed, 50, 10, 290, log), second("second", kBlue, 80, 10, 290, log),
      third("third", kBlue, 110, 10, 290, log);
  // A label written before the pass is in the image's pixels during it.
  first.during = [](DrawingPass& pass) { pass.LetEventsRun(); };
  second.during = [](DrawingPass& pass) { pass.LetEventsRun(); };
  int inkDuringEvents = 0;
  duringEvents = [&] {
    if (eventPasses > 1) {
      stop = true;
      return;
    }
    for (int y = 5; y < 25; ++y)
      for (int x = 10; x < 60; ++x) inkDuringEvents += qGray(picture.Image().pixel(x, y)) < 100 ? 1 : 0;
  };
  struct Label final : PlotLayer {
    void Draw(PlotCanvas& canvas, const PictureFrame&, DrawingPass&) override {
      canvas.TextOut(10, 5, QStringLiteral("label"));
    }
    void Redraw(PlotCanvas&, const PictureFrame&) const override {}
  } label;
  Draw({&label, &first, &second, &third});
  EXPECT_GT(inkDuringEvents, 10);
  EXPECT_EQ(eventPasses, 2);
  // The stop came in the second layer's pass: the third is not drawn.
  EXPECT_EQ(log, (std::vector<std::string>{"draw first", "draw second"}));
  EXPECT_EQ(picture.Image().pixel(100, 80), kBlue);
  EXPECT_EQ(picture.Image().pixel(100, 110), kWhite);
  EXPECT_EQ(picture.DrawingCanvas(), nullptr);
}

// A style changed during a drawing holds from the point after the event
// pass that saw it, in the image and in the vector picture alike.
TEST_F(LayeredPictureTest, APathsStylesThroughADrawingAreTheVectorPicturesToo) {
  PointsSource source;
  for (int i = 0; i < 1000; ++i) source.points.push_back({i / 100.0L, 5});  // a pixel apart on a 1080 wide image
  PathStyle style{.showPoints = true, .showNumbers = false, .bigPoints = false};
  PathLayer path(source, [&style] { return style; });
  duringEvents = [&] { style.showNumbers = eventPasses == 2; };  // from the pass after the 201st point
  Draw({&path}, QSize(1080, 200));
  ASSERT_EQ(eventPasses, 5);  // before, then at points 201, 402, 603, 804
  EXPECT_EQ(path.DrawnPoints(), 1000);
  // The image: no number left of point 202's, and the last one drawn,
  // 402, whole (each covers the one before with its box).
  const int row = static_cast<int>(*GraphY(frame.axes, 5));
  auto ink = [&](int left, int right) {
    int count = 0;
    for (int y = row - 14; y < row - 2; ++y)
      for (int x = left; x < right; ++x) count += qGray(picture.Image().pixel(x, y)) < 100 ? 1 : 0;
    return count;
  };
  EXPECT_EQ(ink(60, 60 + 202 + 4), 0);
  EXPECT_GT(ink(60 + 402 + 4, 60 + 402 + 40), 10);
  EXPECT_EQ(ink(60 + 402 + 40, 1080), 0);
  // The SVG: the numbers 202 to 402 (the next pass turned them off again).
  std::vector<QString> numbers;
  for (const auto& text : Svg().texts)
    if (text.text.contains(QRegularExpression("^\\d+$"))) numbers.push_back(text.text);
  ASSERT_EQ(numbers.size(), 201u);
  EXPECT_EQ(numbers.front(), QStringLiteral("202"));
  EXPECT_EQ(numbers.back(), QStringLiteral("402"));
}

// The path drawn from its pixels mapped once, and its cover from the same
// pixels in the middle of a drawing and after it: the pixels of the pass
// and of the cover over the entries themselves, for each style, on a path
// with repeated pixels, stretches outside the picture and an entry beyond
// the 64-bit pixel range, which ends both.
TEST_F(LayeredPictureTest, APathMappedOnceDrawsAndCoversAsItsEntriesDo) {
  PointsSource source;
  for (int i = 0; i < 700; ++i) {
    const long double t = i / 40.0L;
    source.points.push_back({5 + t * std::cos(t) / 2, 5 + t * std::sin(t) / 3});
    if (i % 7 == 0) source.points.push_back(source.points.back());  // the same pixel again
  }
  source.points.push_back({1e30L, 5});  // maps to no pixel: the pass ends here
  source.points.push_back({5, 5});
  struct Bottom final : PlotLayer {
    void Draw(PlotCanvas&, const PictureFrame&, DrawingPass&) override {
      if (drawn) drawn();
    }
    void Redraw(PlotCanvas&, const PictureFrame&) const override {}
    std::function<void()> drawn;  // as the level lines at hand take their cover
  } bottom;
  const QSize size(300, 200);
  for (const PathStyle style : {PathStyle{false, false, false}, PathStyle{true, false, false},
                                PathStyle{true, true, false}, PathStyle{true, false, true}}) {
    PathLayer path(source, [&style] { return style; });
    auto plainCover = [&] {
      QImage cover = NewPlotPicture(image, size.width(), size.height());
      PlotCanvas canvas(cover, picture.Font());
      CoverPath(canvas, frame.axes, source, style, {});
      return cover;
    };
    bool comparedDuring = false;
    duringEvents = [&] {
      if (eventPasses != 2) return;
      comparedDuring = true;
      EXPECT_EQ(picture.CoverOver(bottom), plainCover()) << style.showPoints << style.showNumbers << style.bigPoints;
    };
    eventPasses = 0;
    Draw({&bottom, &path}, size);
    EXPECT_TRUE(comparedDuring);
    EXPECT_EQ(picture.CoverOver(bottom), plainCover()) << style.showPoints << style.showNumbers << style.bigPoints;
    QImage plain = NewPlotPicture(image, size.width(), size.height());
    int passed = 0;
    {
      PlotCanvas canvas(plain, picture.Font());
      passed = TrajectoryPass(canvas, frame.axes, source, source.PointCount(), style, {}, [](int) { return true; });
    }
    EXPECT_EQ(path.DrawnPoints(), passed);
    EXPECT_EQ(passed, source.PointCount() - 2);
    EXPECT_EQ(picture.Image(), plain) << style.showPoints << style.showNumbers << style.bigPoints;
    // A path that has changed since the drawing is covered as it is now.
    source.points.insert(source.points.begin(), {9, 9});
    EXPECT_EQ(picture.CoverOver(bottom), plainCover()) << style.showPoints << style.showNumbers << style.bigPoints;
    source.points.erase(source.points.begin());
    // So is another path of as many entries in the same frame, under the
    // next drawing's path before that is drawn.
    for (auto& point : source.points) point.first += 0.5L;
    bool comparedFirst = false;
    bottom.drawn = [&] {
      comparedFirst = true;
      EXPECT_EQ(picture.CoverOver(bottom), plainCover()) << style.showPoints << style.showNumbers << style.bigPoints;
    };
    duringEvents = nullptr;
    Draw({&bottom, &path}, size);
    EXPECT_TRUE(comparedFirst);
    bottom.drawn = nullptr;
    for (auto& point : source.points) point.first -= 0.5L;
  }
}

// The level lines under a layer that a plot adds: made on the workers,
// merged around its white interior, and their labels clear of it.
TEST_F(LayeredPictureTest, LevelLinesGoUnderEveryLayerOverThemAndTheirLabelsKeepClear) {
  QObject owner;
  LevelLinesLayer levels(picture, QStringLiteral("levels"), &owner);
  levels.SetObjective(
      FunctionObjective([](long double x, long double y) { return (x - 5) * (x - 5) + (y - 5) * (y - 5); }), "bowl");
  // A box over the left half of the plot area, white inside; it covers
  // all of its area.
  struct Box final : PlotLayer {
    void Draw(PlotCanvas& canvas, const PictureFrame& frame, DrawingPass&) override { Redraw(canvas, frame); }
    void Redraw(PlotCanvas& canvas, const PictureFrame&) const override {
      canvas.SetPen(kBlack);
      canvas.Rectangle(60, 20, 340, 460);
    }
    void Cover(PlotCanvas& canvas, const PictureFrame&) const override {
      canvas.SetPen(kBlack);
      for (int y = 20; y < 460; ++y) {
        canvas.MoveTo(60, y);
        canvas.LineTo(340, y);
      }
    }
  } box;
  Draw({&levels, &box}, QSize(700, 480));
  ASSERT_TRUE(levels.Awaited());
  for (QDeadlineTimer deadline(20000); levels.Awaited() && !deadline.hasExpired();)
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
  ASSERT_NE(levels.PictureLines(), nullptr);
  const LevelLines& lines = *levels.PictureLines();
  ASSERT_FALSE(lines.labels.empty());
  const QRect inside(61, 21, 278, 438);
  const QImage merged = picture.Image();
  int outside = 0;
  for (int y = 0; y < merged.height(); ++y) {
    for (int x = 0; x < merged.width(); ++x) {
      if (merged.pixel(x, y) != kLevelLine) continue;
      ASSERT_FALSE(inside.contains(x, y)) << x << "," << y;
      ++outside;
    }
  }
  EXPECT_GT(outside, 500);
  const QFontMetrics metrics(image.font(), &merged);
  for (const LevelLabel& label : lines.labels)
    EXPECT_FALSE(LevelLabelBox(metrics, frame.axes, label).intersects(QRect(60, 20, 280, 440))) << label.text;
  // Drawn again, the lines at hand go in first: the same picture.
  Draw({&levels, &box}, QSize(700, 480));
  EXPECT_FALSE(levels.Awaited());
  EXPECT_EQ(picture.Image(), merged);
}

}  // namespace
}  // namespace veltrane::plot::testing
