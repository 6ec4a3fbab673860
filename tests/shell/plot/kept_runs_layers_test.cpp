// SPDX-License-Identifier: GPL-3.0-or-later
// The kept runs of a comparison in the trajectory plot: the earlier paths
// under the current one in their colours, their markers only with the
// points shown, the bounds fitted to all paths, the legend inside the
// picture with its texts, in the PNG and the SVG alike, and no change at
// all while nothing is kept.
#include "shell/plot/kept_runs_layers.h"

#include <QCheckBox>
#include <QRegularExpression>

#include "shell/compare/kept_runs.h"
#include "shell/plot/plot_fixture.h"

namespace veltrane::plot::testing {
namespace {

class KeptRunsPlotTest : public PlotTest {
 protected:
  // The current run from (0, 0) to (1, 1); an earlier one across it, from
  // (0, 1) down to (2, -1).
  void KeepTwoRuns(GraphConfig config, int width = 580, int height = 240) {
    Make(std::move(config), width, height);
    source.points = {{0, 0}, {0.5L, 0.5L}, {1, 1}};
    AddRun("Метод слепого поиска", 40, 81, 0.25L, PointsSource({{0, 1}, {1, 0}, {2, -1}}));
    AddRun("Симплексный метод оптимизации", 12, 25, 0.125L, source);
    plot->ShowKeptRuns(&runs);
  }
  void AddRun(const char* caption, int iterations, int evaluations, long double value, const TrajectorySource& path,
              const char* task = "2 x1+x2") {
    compare::ComparisonRow row;
    row.caption = caption;
    row.work = {iterations, evaluations, 0};
    row.value = value;
    runs.Add(task, {{{"x1", "x2"}, "F"}, false, "0.000", {}}, row, KeepPath(path));
  }
  QPoint At(long double x, long double y) const {
    const GraphView view = plot->View();
    const PlotAxes& axes = view;
    return {static_cast<int>(*GraphX(axes, x)), static_cast<int>(*GraphY(axes, y))};
  }
  QRgb PixelAt(QPoint point) const { return Pixel(point.x(), point.y()); }
  QString Svg() const { return QString::fromUtf8(PictureToSvg(*plot, QStringLiteral("Optimor"))); }

  compare::KeptRuns runs;
};

TEST_F(KeptRunsPlotTest, EarlierPathsLieUnderTheCurrentOneInTheirColoursAndTheFitTakesAllPaths) {
  // Tall enough that the legend, in a corner, is clear of the points read.
  KeepTwoRuns(OptimorGraphConfig(), 580, 480);
  Find<QCheckBox>("cbShowPoints")->setChecked(false);
  plot->DrawGraph(true);
  // The bounds reach the earlier run's end, beyond the current path's.
  EXPECT_EQ(Bounds(), (QStringList{"0", "2", "-1", "1"}));
  const QRgb earlier = kKeptRunColours[0];
  EXPECT_EQ(PixelAt(At(1.5L, -0.5L)), earlier);
  EXPECT_EQ(PixelAt(At(0.25L, 0.25L)), kRed);
  // Where they cross, the current run is on top.
  EXPECT_EQ(PixelAt(At(0.5L, 0.5L)), kRed);
  // No markers: beside the earlier run's middle point, off its line, white.
  const QPoint middle = At(1, 0);
  EXPECT_EQ(Pixel(middle.x() + 1, middle.y() - 1), kWhite);
  EXPECT_EQ(Pixel(middle.x() - 1, middle.y() + 1), kWhite);

  Find<QCheckBox>("cbShowPoints")->setChecked(true);  // redraws
  EXPECT_EQ(Pixel(middle.x() + 1, middle.y() - 1), earlier);
  EXPECT_EQ(Pixel(middle.x() - 1, middle.y() + 1), earlier);
  // The current run's markers stay blue, and nowhere a number.
  EXPECT_EQ(PixelAt(At(0.5L, 0.5L) + QPoint(1, 1)), kBlue);
}

TEST_F(KeptRunsPlotTest, TheLegendStaysInsideThePictureWithEachRunsTexts) {
  // Wide, narrow (the captions shortened), too small for any legend.
  struct Case {
    int width, height;
    bool legend;
  };
  for (const Case c : {Case{580, 240, true}, Case{340, 200, true}, Case{200, 150, false}}) {
    SCOPED_TRACE(c.width);
    runs.Clear();
    KeepTwoRuns(OptimorGraphConfig(), c.width, c.height);
    plot->DrawGraph(true);
    const QRect legend = plot->KeptRunsLegend();
    ASSERT_EQ(!legend.isEmpty(), c.legend);
    if (!c.legend) continue;
    // Inside the plot area's frame, clear of the bound labels around it.
    const QRect area(At(0, 1), At(2, -1));
    EXPECT_TRUE(area.contains(legend)) << legend.x() << "," << legend.y() << " " << legend.width();
    EXPECT_EQ(Pixel(legend.left(), legend.top()), kTeal);
    EXPECT_EQ(Pixel(legend.right(), legend.bottom()), kTeal);
  }
  // On the wide picture each caption whole, with its work and value.
  runs.Clear();
  KeepTwoRuns(OptimorGraphConfig());
  plot->DrawGraph(true);
  const QString svg = Svg();
  for (const char* text : {"итераций", "вычислений", "Метод слепого поиска", "Симплексный метод оптимизации", "40",
                           "81", "0.250", "12", "25", "0.125"})
    EXPECT_TRUE(svg.contains(QStringLiteral(">%1<").arg(QString::fromUtf8(text)))) << text;
  // The earlier path is an element of its own colour in the SVG.
  EXPECT_TRUE(svg.contains(QStringLiteral("#0072b2"), Qt::CaseInsensitive));
}

TEST_F(KeptRunsPlotTest, AnEarlierRunWithoutAPathHasNoColourInThePicture) {
  Make(OptimorGraphConfig());
  source.points = {{0, 0}, {1, 1}};
  AddRun("Метод слепого поиска", 40, 81, 0.25L, PointsSource({{0, 1}, {1, 0}}));
  AddRun("Простейший градиентный метод", 5, 6, 1e30L, PointsSource());  // an error ended it
  AddRun("Симплексный метод оптимизации", 12, 25, 0.125L, source);
  plot->ShowKeptRuns(&runs);
  plot->DrawGraph(true);
  ASSERT_FALSE(plot->KeptRunsLegend().isEmpty());
  auto count = [&](QRgb colour) {
    int pixels = 0;
    for (int y = 0; y < plot->Picture().height(); ++y)
      for (int x = 0; x < plot->Picture().width(); ++x) pixels += Pixel(x, y) == colour ? 1 : 0;
    return pixels;
  };
  EXPECT_GT(count(kKeptRunColours[0]), 0);
  EXPECT_EQ(count(kKeptRunColours[1]), 0) << "neither a path nor a sample in the legend";
}

// A path that runs off beyond the float range is kept up to there: the fit
// over all paths still finds its bounds.
TEST_F(KeptRunsPlotTest, AKeptPathEndsBeforeAValueBeyondTheFloatRange) {
  const PointsSource diverging({{0, 1}, {2, -1}, {1e300L, 1}, {3, 3}});
  EXPECT_EQ(KeepPath(diverging).size(), 2u);
  Make(OptimorGraphConfig());
  source.points = {{0, 0}, {1, 1}};
  AddRun("Простейший градиентный метод", 3, 4, 1, diverging);
  AddRun("Симплексный метод оптимизации", 12, 25, 0.125L, source);
  plot->ShowKeptRuns(&runs);
  plot->DrawGraph(true);
  EXPECT_TRUE(dialogs.messages.empty());
  EXPECT_EQ(Bounds(), (QStringList{"0", "2", "-1", "1"}));
}

TEST_F(KeptRunsPlotTest, ARunOfAnotherTaskSaysSoWhereTheStaleNoticeStands) {
  KeepTwoRuns(TunivarGraphConfig());
  plot->DrawGraph(true);
  const QString notice = QStringLiteral("Нове завдання: порівняння розпочато заново");
  EXPECT_FALSE(Svg().contains(notice));
  AddRun("Симплексний метод оптимізації", 3, 7, 1, source, "another plant");
  plot->DrawGraph(true);
  EXPECT_TRUE(Svg().contains(notice));
  // The notice's text box begins where the stale notice's does.
  EXPECT_EQ(Pixel(70, 3), kWhite);
  bool maroon = false;
  for (int x = 70; x < 200 && !maroon; ++x)
    for (int y = 3; y < 20 && !maroon; ++y) maroon = Pixel(x, y) == kMaroon;
  EXPECT_TRUE(maroon);
}

TEST_F(KeptRunsPlotTest, NothingKeptDrawsThePictureOfTheTrajectoryAlone) {
  Make(OptimorGraphConfig());
  source.points = {{0, 0}, {0.5L, 2}, {1, 1}};
  plot->DrawGraph(true);
  const QImage alone = plot->Picture().copy();
  const QString aloneSvg = Svg();
  plot->ShowKeptRuns(&runs);  // empty
  plot->DrawGraph(true);
  EXPECT_EQ(plot->Picture(), alone);
  EXPECT_EQ(Svg(), aloneSvg);
  EXPECT_TRUE(plot->KeptRunsLegend().isEmpty());
}

}  // namespace
}  // namespace veltrane::plot::testing
