// SPDX-License-Identifier: GPL-3.0-or-later
// The drawing of the trajectory plot, checked through the picture's pixels.
#include <QCheckBox>
#include <QLineEdit>
#include <cmath>
#include <limits>

#include "plot_fixture.h"
#include "shell/core/numtext.h"

namespace veltrane::plot::testing {
namespace {

int X(const TrajectoryPlot* plot, long double x) { return static_cast<int>(*GraphX(plot->View(), x)); }
int Y(const TrajectoryPlot* plot, long double y) { return static_cast<int>(*GraphY(plot->View(), y)); }

// Any dark (text) pixel in the box.
bool HasInk(const QImage& image, const QRect& box) {
  for (int y = box.top(); y <= box.bottom(); ++y)
    for (int x = box.left(); x <= box.right(); ++x)
      if (image.valid(x, y) && qGray(image.pixel(x, y)) < 100) return true;
  return false;
}

struct AutoFitCase {
  const char* name;
  std::vector<std::pair<long double, long double>> points;
  QStringList edits;
  const char *stepX, *stepY;
};

class DrawGraphTest : public PlotTest {};

TEST_F(DrawGraphTest, AutoFitWritesRoundedBoundsInGeneralForm) {
  Make(OptimorGraphConfig());
  const AutoFitCase cases[] = {
      {"two points", {{12.3L, -4.1L}, {37.9L, 8.8L}}, {"12", "38", "-4.5", "9"}, "3", "1.5"},
      {"shrinking path", {{1, 2}, {0.5L, 1.2L}, {0.13L, 0.4L}, {0.02L, 0.03L}}, {"0.02", "1", "0", "2"}, "0.1", "0.2"},
      {"origin", {{0, 0}}, {"-0.1", "0.1", "-0.1", "0.1"}, "0.02", "0.02"},
      {"(3, 0)", {{3, 0}}, {"0", "3", "-1.5", "1.5"}, "0.3", "0.3"},
      {"two equal points", {{-2, 5}, {-2, 5}}, {"-2", "0", "0", "5"}, "0.2", "0.5"},
  };
  for (const AutoFitCase& c : cases) {
    SCOPED_TRACE(c.name);
    source.points = c.points;
    plot->DrawGraph(true);
    EXPECT_EQ(Bounds(), c.edits);
    EXPECT_EQ(FormatGeneral(plot->View().stepX), c.stepX);
    EXPECT_EQ(FormatGeneral(plot->View().stepY), c.stepY);
    EXPECT_FALSE(plotStale);
  }
  EXPECT_TRUE(dialogs.messages.empty());
}

// Before any picture the bound edits are empty: the first drawing fits,
// whether or not the drawing asked for it (auto-fit off, a first visit).
TEST_F(DrawGraphTest, WithNoBoundsYetTheFirstDrawingFits) {
  for (const bool pageChange : {false, true}) {
    SCOPED_TRACE(pageChange ? "first visit of the page" : "the draw button");
    Make(OptimorGraphConfig());
    autoScale = false;
    plotStale = true;
    source.points = {{12.3L, -4.1L}, {37.9L, 8.8L}};
    ASSERT_EQ(Bounds(), (QStringList{"", "", "", ""}));
    if (pageChange) {
      plot->PageControlChange(true);
    } else {
      plot->sbDrawGraphClick();
    }
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(Bounds(), (QStringList{"12", "38", "-4.5", "9"}));
    EXPECT_FALSE(plotStale);
    // From then on the bounds are the edits'.
    Find<QLineEdit>("edMaxX")->setText(QStringLiteral("50"));
    plot->sbDrawGraphClick();
    EXPECT_EQ(plot->View().maxX, 50);
  }
}

// A bound wider than its edit shows its beginning, its sign first.
TEST_F(DrawGraphTest, ABoundEditShowsTheBeginningOfALongNumber) {
  Make(OptimorGraphConfig());
  source.points = {{-0.0096153L, -12345.678L}, {-0.0095047L, -12345.012L}};
  plot->DrawGraph(true);
  int wide = 0;
  for (const char* name : {"edMinX", "edMaxX", "edMinY", "edMaxY"}) {
    auto* edit = Find<QLineEdit>(name);
    SCOPED_TRACE(name + (": " + edit->text().toStdString()));
    if (edit->fontMetrics().horizontalAdvance(edit->text()) <= edit->width()) continue;
    ++wide;
    (void)edit->grab();  // laid out as painted
    EXPECT_EQ(edit->cursorPosition(), 0);
    const QRect cursor = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    EXPECT_LE(cursor.center().x(), edit->fontMetrics().averageCharWidth()) << "scrolled to its start";
  }
  EXPECT_EQ(wide, 4);
}

TEST_F(DrawGraphTest, WorkedExampleGridFrameAxesAndLabels) {
  Make(OptimorGraphConfig());
  source.points = {{12.3L, -4.1L}, {37.9L, 8.8L}};
  Find<QCheckBox>("cbShowPoints")->setChecked(false);
  plot->DrawGraph(true);
  const QImage& picture = plot->Picture();
  ASSERT_EQ(picture.size(), QSize(580, 240));
  // Vertical grid lines at 13, 16, ..., 37 on a row away from every
  // horizontal line; between 12 and 13 none (10 lies outside).
  const int row = Y(plot, -2.25L);
  for (int t = 13; t <= 37; t += 3) EXPECT_EQ(Pixel(X(plot, t), row), kLime) << t;
  for (int x = X(plot, 12) + 1; x < X(plot, 13); ++x) EXPECT_EQ(Pixel(x, row), kWhite) << x;
  // Horizontal grid lines, checked at a column away from the red path.
  for (const long double t : {-3.0L, -1.5L, 1.5L, 3.0L, 4.5L, 6.0L, 7.5L}) {
    const long double pathX = 12.3L + (t + 4.1L) / 12.9L * 25.6L;
    const long double column = std::fabs(pathX - 14.5L) > 5 ? 14.5L : 32.5L;
    EXPECT_EQ(Pixel(X(plot, column), Y(plot, t)), kLime) << FormatGeneral(t);
  }
  // Axis on the row of 0, frame over the outermost grid lines.
  EXPECT_EQ(Pixel(X(plot, 30.5L), Y(plot, 0)), kBlack);
  EXPECT_EQ(Pixel(X(plot, 20.5L), Y(plot, -4.5L)), kTeal);
  EXPECT_EQ(Pixel(X(plot, 20.5L), Y(plot, 9)), kTeal);
  EXPECT_EQ(Pixel(X(plot, 12), Y(plot, 2.25L)), kTeal);
  EXPECT_EQ(Pixel(X(plot, 38), Y(plot, 2.25L)), kTeal);
  // The horizontal axis runs 16 pixels past the frame to its arrow tip.
  EXPECT_EQ(Pixel(X(plot, 38) + 15, Y(plot, 0)), kBlack);
  EXPECT_EQ(Pixel(X(plot, 38) + 4, Y(plot, 0) - 3), kBlack);
  // The red path between its two points.
  EXPECT_EQ(Pixel(X(plot, 12.3L), Y(plot, -4.1L)), kRed);
  const int pathRow = Y(plot, 2.35L);
  EXPECT_TRUE(Pixel(X(plot, 25.1L), pathRow - 1) == kRed || Pixel(X(plot, 25.1L), pathRow) == kRed ||
              Pixel(X(plot, 25.1L), pathRow + 1) == kRed);
  // Labels: under the frame for 13 and 37, left of it for -4.5, 0 and 9.
  const int below = Y(plot, -4.5L) + 5;
  EXPECT_TRUE(HasInk(picture, QRect(X(plot, 13) - 6, below, 12, 12)));
  EXPECT_TRUE(HasInk(picture, QRect(X(plot, 37) - 6, below, 12, 12)));
  for (const long double t : {-4.5L, 0.0L, 9.0L})
    EXPECT_TRUE(HasInk(picture, QRect(30, Y(plot, t) - 4, 26, 8))) << FormatGeneral(t);
  EXPECT_FALSE(HasInk(picture, QRect(30, Y(plot, 0.75L) - 2, 26, 4)));
}

TEST_F(DrawGraphTest, TypedEqualBoundsBeepAndKeepThePicture) {
  Make(OptimorGraphConfig());
  source.points = {{2, 3}, {4, 5}};
  TypeBounds("0", "10", "0", "10");
  plot->DrawGraph(false);
  const QImage before = plot->Picture().copy();
  TypeBounds("5", "5", "0", "10");
  ASSERT_TRUE(plotStale);
  plot->DrawGraph(false);
  EXPECT_EQ(dialogs.beeps, (std::vector<std::pair<int, int>>{{1000, 10}}));
  EXPECT_EQ(plot->Picture(), before);
  EXPECT_FALSE(plotStale);
  EXPECT_FALSE(plot->View().drawing);
  EXPECT_TRUE(Find<QLineEdit>("edMinX")->isEnabled());
  EXPECT_TRUE(Find<QToolButton>("sbDrawGraph")->isEnabled());
  EXPECT_TRUE(Find<GraphImage>("imgGraph")->isEnabled());
  EXPECT_EQ(extraEnabled.back(), true);
  EXPECT_TRUE(dialogs.messages.empty());
}

class TrajectoryPassTest : public PlotTest {
 protected:
  void SetUp() override {
    Make(OptimorGraphConfig());
    TypeBounds("0", "10", "0", "10");  // 50 and 20 pixels per unit
  }
  QImage Draw(std::vector<std::pair<long double, long double>> points) {
    source.points = std::move(points);
    plot->DrawGraph(false);
    return plot->Picture().copy();
  }
};

TEST_F(TrajectoryPassTest, PathAndSquareMarkers) {
  // (165, 178), (455, 178), (455, 62): off every grid line.
  Draw({{2.1L, 2.1L}, {7.9L, 2.1L}, {7.9L, 7.9L}});
  for (int x = 166; x <= 453; ++x) EXPECT_EQ(Pixel(x, 178), kRed) << x;
  for (int y = 64; y <= 176; ++y) EXPECT_EQ(Pixel(455, y), kRed) << y;
  // The last marker is intact: blue outline, white centre.
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) EXPECT_EQ(Pixel(455 + dx, 62 + dy), dx == 0 && dy == 0 ? kWhite : kBlue);
  // The first one keeps its outline where the path does not leave it.
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{
           {164, 177}, {165, 177}, {166, 177}, {164, 178}, {164, 179}, {165, 179}, {166, 179}})
    EXPECT_EQ(Pixel(x, y), kBlue) << x << "," << y;
  EXPECT_EQ(Pixel(165, 178), kRed);
}

TEST_F(TrajectoryPassTest, WithoutMarkersTheLastPixelIsNotPainted) {
  Find<QCheckBox>("cbShowPoints")->setChecked(false);
  Draw({{2.1L, 2.1L}, {7.9L, 2.1L}, {7.9L, 7.9L}});
  EXPECT_EQ(Pixel(455, 63), kRed);
  EXPECT_EQ(Pixel(455, 62), kWhite);
  EXPECT_EQ(Pixel(165, 178), kRed);
}

TEST_F(TrajectoryPassTest, BigPointsAreCircles) {
  bigPoints = true;
  Draw({{2.1L, 2.1L}, {7.9L, 7.9L}});
  EXPECT_EQ(Pixel(455, 60), kBlue);   // top of the circle
  EXPECT_EQ(Pixel(453, 64), kWhite);  // its corners stay
  EXPECT_EQ(Pixel(457, 64), kWhite);
  EXPECT_EQ(Pixel(456, 63), kWhite);  // inside
  EXPECT_EQ(Pixel(457, 62), kBlue);   // right side
}

TEST_F(TrajectoryPassTest, PointsOnTheSamePixelAreDrawnOnceWithTheFirstNumber) {
  Find<QCheckBox>("cbShowNumbers")->setChecked(true);
  std::vector<std::pair<long double, long double>> points;
  for (int i = 0; i <= 4; ++i) points.push_back({1 + 1.5L * i, 2 + i});
  const QImage five = Draw(points);
  // Points 5 to 9 fall on the pixel of point 4 (0.004 is a fifth of a pixel).
  for (int i = 5; i <= 9; ++i) points.push_back({7 + 0.0008L * (i - 4), 6});
  EXPECT_EQ(Draw(points), five);
  Find<QCheckBox>("cbShowNumbers")->setChecked(false);
  EXPECT_NE(Draw(points), five);  // the numbers were there
}

TEST_F(TrajectoryPassTest, NumbersNeedThePointsShown) {
  const std::vector<std::pair<long double, long double>> points = {{2, 2}, {5, 7}, {8, 3}};
  Find<QCheckBox>("cbShowPoints")->setChecked(false);
  const QImage plain = Draw(points);
  Find<QCheckBox>("cbShowNumbers")->setChecked(true);
  EXPECT_EQ(Draw(points), plain);
  EXPECT_FALSE(Find<QCheckBox>("cbShowNumbers")->isEnabled());
}

TEST_F(TrajectoryPassTest, EventsOnceBeforeThePathThenEvery200DrawnPoints) {
  std::vector<std::pair<long double, long double>> points;
  for (int i = 0; i < 1000; ++i) points.push_back({i * 0.02L, 5});  // a pixel apart
  eventPasses = 0;
  Draw(points);
  EXPECT_EQ(eventPasses, 5);  // before, then at points 201, 402, 603, 804
  // Points 150 .. 450 on the pixel of point 149: skipped points neither
  // yield nor move the count; the next drawn one, 451, does.
  for (int i = 150; i <= 450; ++i) points[i] = points[149];
  eventPasses = 0;
  Draw(points);
  EXPECT_EQ(eventPasses, 4);  // before, then at 451, 652, 853
}

TEST_F(TrajectoryPassTest, StopRequestEndsAfterTheCurrentPoint) {
  duringEvents = [this] { plot->StopDrawing(); };
  Draw({{2.1L, 2.1L}, {7.9L, 2.1L}, {7.9L, 7.9L}});
  EXPECT_EQ(eventPasses, 1);
  EXPECT_EQ(Pixel(164, 177), kBlue);  // point 0 drawn
  EXPECT_NE(Pixel(454, 177), kBlue);  // point 1 not
  EXPECT_NE(Pixel(300, 178), kRed);
  EXPECT_FALSE(plotStale);
  EXPECT_FALSE(plot->View().drawing);
}

TEST_F(TrajectoryPassTest, DuringADrawingTheControlsAreOffAndNestedRequestsReturn) {
  bool checked = false;
  duringEvents = [&] {
    if (checked) return;
    checked = true;
    EXPECT_TRUE(plot->View().drawing);
    EXPECT_FALSE(Find<QLineEdit>("edMinX")->isEnabled());
    EXPECT_FALSE(Find<GraphImage>("imgGraph")->isEnabled());
    EXPECT_FALSE(Find<QToolButton>("sbZoomGraph")->isEnabled());
    EXPECT_EQ(extraEnabled.back(), false);
    plot->DrawGraph(true);  // nothing
    Find<QLineEdit>("edMinX")->setText(QStringLiteral("3"));
    plot->DrawGraph(false);
  };
  drawingsFinished = 0;
  Draw({{2, 2}, {4, 4}});
  EXPECT_EQ(drawingsFinished, 1);
  EXPECT_EQ(plot->View().minX, 0);
  EXPECT_TRUE(Find<QLineEdit>("edMinX")->isEnabled());
  // The edit's change during the drawing happened before the drawing's end,
  // which clears the flag; the next drawing picks the text up.
  plot->DrawGraph(false);
  EXPECT_EQ(plot->View().minX, 3);
}

TEST_F(TrajectoryPassTest, FarPointsAreClampedAndPointsBeyond64BitsEndThePath) {
  // 2E13 pixels above: within 64 bits, clamped to the 32-bit edge, so the
  // segment runs straight up to the image's top.
  Draw({{5, 5}, {5, 1e12L}, {5, 1e30L}, {7.9L, 7.9L}});
  for (int y = 0; y <= 118; ++y) EXPECT_EQ(Pixel(310, y), kRed) << y;
  EXPECT_NE(Pixel(454, 61), kBlue);  // the point after the unmappable one
  EXPECT_TRUE(dialogs.messages.empty());
  EXPECT_FALSE(plotStale);
}

TEST_F(TrajectoryPassTest, BoundsFarFromTheOriginDrawWithoutOverflow) {
  // The origin lies 5E13 and 5E19 pixels away (beyond 32 and 64 bits).
  source.points = {{1e12L + 1, 1}, {1e12L + 3, 2}};
  TypeBounds("1000000000000", "1000000000010", "0", "10");
  plot->DrawGraph(false);
  TypeBounds("1E21", "1.00000000000000001E21", "0", "10");
  plot->DrawGraph(false);
  EXPECT_TRUE(dialogs.messages.empty());
  EXPECT_EQ(Pixel(300, 20), kTeal);  // the frame's top
}

TEST_F(TrajectoryPassTest, LabelPassesEndOnWrongOrderAndTinyRanges) {
  source.points = {{0, 0}};
  TypeBounds("-0.0001", "-0.0009", "0", "1");
  plot->DrawGraph(false);
  TypeBounds("0", "1E-12", "0", "1E-12");
  plot->DrawGraph(false);
  EXPECT_FALSE(plot->View().drawing);
  EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(TrajectoryPassTest, BoundThatIsNotANumberIsReportedAndTheViewStaysUsable) {
  const QImage before = Draw({{2, 2}, {4, 4}});
  TypeBounds("abc", "10", "0", "10");
  plot->DrawGraph(false);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("'abc' is not a valid floating point value"));
  EXPECT_EQ(dialogs.messages[0].icon, ui::MessageIcon::Error);
  EXPECT_FALSE(plot->View().drawing);
  EXPECT_TRUE(Find<QLineEdit>("edMinX")->isEnabled());
  EXPECT_TRUE(Find<QToolButton>("sbDrawGraph")->isEnabled());
  EXPECT_EQ(extraEnabled.back(), true);
  EXPECT_EQ(plot->Picture(), before);
  EXPECT_EQ(plot->View().minX, 0);  // the bounds of the last picture stay
  EXPECT_TRUE(plotStale);
  Find<QLineEdit>("edMinX")->setText(QStringLiteral("1"));
  plot->DrawGraph(false);
  EXPECT_EQ(plot->View().minX, 1);
  EXPECT_FALSE(plotStale);
}

TEST_F(TrajectoryPassTest, NonFiniteTrajectoryValueIsReportedOnAFit) {
  source.points = {{std::numeric_limits<long double>::quiet_NaN(), 1}, {2, 3}};
  plot->DrawGraph(true);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("Invalid floating point operation"));
  source.points = {{1, 1}, {std::numeric_limits<long double>::infinity(), 3}};
  plot->DrawGraph(true);
  EXPECT_EQ(dialogs.messages.size(), 2u);
  EXPECT_FALSE(plot->View().drawing);
  EXPECT_TRUE(Find<QToolButton>("sbZoomGraph")->isEnabled());
}

TEST_F(TrajectoryPassTest, NothingDrawsBeforeARunOrOnceClosing) {
  Find<QToolButton>("sbDrawGraph")->setEnabled(false);
  Draw({{2, 2}});
  EXPECT_TRUE(plot->Picture().isNull());
  EXPECT_EQ(drawingsFinished, 0);
  Find<QToolButton>("sbDrawGraph")->setEnabled(true);
  plot->WindowClosing();
  Draw({{2, 2}});
  EXPECT_TRUE(plot->Picture().isNull());
}

TEST_F(TrajectoryPassTest, ClosingDuringADrawingAsksAndStopsOnYes) {
  dialogs.answer = ui::MessageAnswer::Yes;
  duringEvents = [this] {
    if (dialogs.messages.empty()) {
      EXPECT_FALSE(plot->FormCloseQuery());
    }
  };
  Draw({{2.1L, 2.1L}, {7.9L, 2.1L}});
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].caption, QStringLiteral("Optimor"));
  EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("Прервать построение графика?"));
  EXPECT_EQ(dialogs.messages[0].icon, ui::MessageIcon::Information);
  EXPECT_EQ(dialogs.messages[0].buttons, ui::MessageButtons::YesNo);
  EXPECT_NE(Pixel(454, 177), kBlue);  // stopped after point 0
  EXPECT_TRUE(plot->FormCloseQuery());
  EXPECT_EQ(dialogs.messages.size(), 1u);
  EXPECT_FALSE(plot->RequestRunAfterDrawing());  // Optimor has no deferred run
}

TEST_F(PlotTest, TunivarRunsAfterADrawingStoppedByBtnCalc) {
  Make(TunivarGraphConfig());
  TypeBounds("0", "10", "0", "10");
  source.points = {{2.1L, 2.1L}, {7.9L, 2.1L}};
  duringEvents = [this] {
    EXPECT_TRUE(plot->RequestRunAfterDrawing());
    EXPECT_EQ(runsStarted, 0);
  };
  plot->DrawGraph(false);
  EXPECT_EQ(runsStarted, 1);
  EXPECT_FALSE(plot->View().runAfterDrawing);
  EXPECT_FALSE(plot->View().drawing);
  EXPECT_NE(plot->Picture().pixel(454, 177), kBlue);
  EXPECT_FALSE(plot->RequestRunAfterDrawing());  // no drawing now
}

TEST_F(PlotTest, StaleNoticeOverAPictureThatDoesNotExistYet) {
  Make(TunivarGraphConfig());
  plot->WriteOverPicture(70, 3, QStringLiteral("* Графік втратив актуальність"), kMaroon);
  const QImage& picture = plot->Picture();
  ASSERT_EQ(picture.size(), QSize(580, 240));
  int reddish = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = 70; x < 300; ++x) {
      const QColor c = picture.pixelColor(x, y);
      if (c.red() > c.green() + 40) ++reddish;
    }
  EXPECT_GT(reddish, 0);
  EXPECT_EQ(picture.pixel(60, 3), kWhite);
}

}  // namespace
}  // namespace veltrane::plot::testing
