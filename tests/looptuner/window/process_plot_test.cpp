// SPDX-License-Identifier: GPL-3.0-or-later
// The transient plot's picture, checked on its pixels, and its behaviour on
// the page: resizes, failures, the read-out, a hidden page.
#include <QFont>
#include <QLabel>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <utility>

#include "looptuner/window/tunivar_kit.h"
#include "process_plot_fixture.h"
#include "shell/core/numtext.h"
#include "shell/plot/trajectory_plot.h"

namespace veltrane::looptuner::testing {
namespace {

class ProcessPictureTest : public ProcessPlotTest {
 protected:
  const std::vector<ProcessSample>& Samples() const { return plot->LastDrawing().samples; }

  // Whether a curve may paint `row` in column `x`: its pixels there lie
  // between the rows of the samples in columns x - 1 .. x + 1.
  bool CurveCovers(int x, int row, double ProcessSample::*value) const {
    int low = INT32_MAX, high = INT32_MIN;
    for (const ProcessSample& s : Samples()) {
      if (std::abs(s.column - x) > 1) continue;
      low = std::min(low, Y(s.*value));
      high = std::max(high, Y(s.*value));
    }
    return row >= low - 1 && row <= high + 1;
  }
  bool CurvesCover(int x, int row) const {
    return CurveCovers(x, row, &ProcessSample::before) ||
           (plot->LastDrawing().withResult && CurveCovers(x, row, &ProcessSample::after));
  }
  // A row inside the frame of column x that no curve, grid line or axis
  // crosses there.
  int FreeRow(int x) const {
    const plot::PlotTicks& ticks = plot->LastDrawing().ticks;
    for (int row = Y(plot->View().yMax) + 1; row < Y(plot->View().yMin); ++row) {
      const bool onGrid =
          std::any_of(ticks.gridY.begin(), ticks.gridY.end(), [&](long double g) { return std::abs(Y(g) - row) <= 3; });
      if (!onGrid && std::abs(row - Y(0)) > 3 && !CurvesCover(x, row)) return row;
    }
    ADD_FAILURE() << "no free row in column " << x;
    return 0;
  }
};

struct AxisCase {
  double stopTime;
  long double step;
  double Tobj, Delay;  // a plant that answers within the span
};

TEST_F(ProcessPictureTest, GridFrameAxesLabelsOnTheWorkedTimeAxes) {
  Make();
  for (const AxisCase& c : {AxisCase{300, 30, 145, 15}, AxisCase{237, 24, 145, 15}, AxisCase{0.5, 0.05L, 0.3, 0.02}}) {
    SCOPED_TRACE(c.stopTime);
    task.StopTime = c.stopTime;
    task.Tobj = c.Tobj;
    task.Delay = c.Delay;
    ASSERT_TRUE(plot->DrawProcess());
    const QImage& picture = plot->Picture();
    ASSERT_EQ(picture.size(), QSize(584, 340));
    const ProcessView& view = plot->View();
    EXPECT_EQ(X(view.tMax), 564);  // 504 columns
    // Lime grid lines at every step, black labels under the frame.
    for (int k = 1; k < 10; ++k) {
      const int x = X(k * c.step);
      EXPECT_EQ(Pixel(x, FreeRow(x)), plot::kLime) << k;
      EXPECT_TRUE(HasInkOf(picture, QRect(x - 6, Y(view.yMin) + 5, 12, 10), plot::kBlack)) << k;
    }
    // Value grid lines across the area, at a column no curve crosses (one on
    // a bound lies under the frame).
    for (const long double g : plot->LastDrawing().ticks.gridY) {
      if (Y(g) == Y(view.yMax) || Y(g) == Y(view.yMin)) continue;
      int x = 70;
      while (x < X(view.tMax) - 1 && CurvesCover(x, Y(g))) ++x;
      EXPECT_EQ(Pixel(x, Y(g)), plot::kLime) << FormatGeneral(g);
    }
    for (const long double g : plot->LastDrawing().ticks.labelsY)
      EXPECT_TRUE(HasInkOf(picture, QRect(10, Y(g) - 4, 46, 8), plot::kBlack)) << FormatGeneral(g);
    // Teal frame along the top; black axes through the origin with their
    // arrow tips 16 pixels beyond the frame.
    for (const int x : {X(view.tMax * 0.35L), X(view.tMax * 0.55L)}) {
      if (!CurvesCover(x, Y(view.yMax))) {
        EXPECT_EQ(Pixel(x, Y(view.yMax)), plot::kTeal);
      }
    }
    EXPECT_EQ(Pixel(X(view.tMax), FreeRow(X(view.tMax) - 2)), plot::kTeal);
    EXPECT_EQ(Pixel(X(view.tMax) + 8, Y(0)), plot::kBlack);
    EXPECT_EQ(Pixel(X(view.tMax) + 4, Y(0) - 3), plot::kBlack);
    EXPECT_EQ(Pixel(60, Y(view.yMax) - 10), plot::kBlack);
    EXPECT_EQ(Pixel(63, Y(view.yMax) - 4), plot::kBlack);
  }
  EXPECT_TRUE(reports.empty());
}

TEST_F(ProcessPictureTest, CurvesWhereTheSamplesPutThem) {
  Make();
  ASSERT_TRUE(plot->DrawProcess());
  const std::vector<ProcessSample>& samples = Samples();
  ASSERT_EQ(samples.size(), 505u);
  // Both curves start at the origin pixel; the red one is drawn last.
  EXPECT_EQ(samples.front().column, X(0));
  EXPECT_EQ(Pixel(X(0), Y(0)), plot::kRed);
  int blueChecked = 0;
  for (std::size_t k = 0; k + 1 < samples.size(); ++k) {
    const ProcessSample& s = samples[k];
    ASSERT_EQ(Pixel(s.column, Y(s.after)), plot::kRed) << k;
    if (!CurveCovers(s.column, Y(s.before), &ProcessSample::after)) {
      ASSERT_EQ(Pixel(s.column, Y(s.before)), plot::kBlue) << k;
      ++blueChecked;
    }
  }
  EXPECT_GT(blueChecked, 250);
}

// The first and last columns with ink of `colour` in the legend's rows.
std::pair<int, int> LegendInk(const QImage& image, QRgb colour) {
  int first = -1, last = -1;
  for (int x = 0; x < image.width(); ++x) {
    if (!HasInkOf(image, QRect(x, 0, 1, 20), colour)) continue;
    if (first < 0) first = x;
    last = x;
  }
  return {first, last};
}

TEST_F(ProcessPictureTest, LegendAtItsPlacesOrMovedJustEnoughToBeRead) {
  Make();
  // A font as small as the one the places were made for: blue from
  // (W - 230, 3), red from (W - 130, 3).
  QFont small = plot->imgProcess->font();
  small.setPixelSize(8);
  plot->imgProcess->setFont(small);
  ASSERT_TRUE(plot->DrawProcess());
  const auto [blueFirst, blueLast] = LegendInk(plot->Picture(), plot::kBlue);
  const auto [redFirst, redLast] = LegendInk(plot->Picture(), plot::kRed);
  EXPECT_GE(blueFirst, 584 - 230);
  EXPECT_LT(blueFirst, 584 - 226);
  EXPECT_GE(redFirst, 584 - 130);
  EXPECT_LT(redFirst, 584 - 126);
  EXPECT_LT(blueLast, redFirst);
  // Wider fonts, one whose last glyph overhangs its advance: both wholly
  // inside the picture with pixels to spare, apart.
  QFont italic;
  italic.setItalic(true);
  QFont large;
  large.setPixelSize(16);
  large.setBold(true);
  for (const QFont& font : {QFont(), italic, large}) {
    for (const bool withResult : {true, false}) {
      SCOPED_TRACE(font.toString().toStdString() + (withResult ? ", with a result" : ""));
      hasResult = withResult;
      plot->imgProcess->setFont(font);
      ASSERT_TRUE(plot->DrawProcess());
      const auto [first, last] = LegendInk(plot->Picture(), plot::kBlue);
      EXPECT_GT(first, 200);
      EXPECT_LE(last, 584 - 4);
      if (withResult) {
        const auto [redStart, redEnd] = LegendInk(plot->Picture(), plot::kRed);
        EXPECT_LT(last + 2, redStart);
        EXPECT_LE(redEnd, 584 - 4);
      } else {
        EXPECT_EQ(LegendInk(plot->Picture(), plot::kRed).first, -1);
      }
    }
  }
}

TEST_F(ProcessPictureTest, NoSearchResultYetDrawsTheTypedSettingOnly) {
  task.KpOpt = 0;
  task.TpOpt = 0;  // a loop of this setting would divide by zero
  hasResult = false;
  Make();
  ASSERT_TRUE(plot->DrawProcess());
  EXPECT_TRUE(reports.empty());
  EXPECT_FALSE(plot->ShowsFailure());
  EXPECT_EQ(CountPixels(plot->Picture(), plot::kRed), 0);
  EXPECT_FALSE(HasInkOf(plot->Picture(), QRect(584 - 130, 3, 110, 14), plot::kRed));
  EXPECT_TRUE(HasInkOf(plot->Picture(), QRect(584 - 230, 3, 90, 14), plot::kBlue));
  const std::vector<ProcessSample>& samples = Samples();
  EXPECT_EQ(Pixel(X(0), Y(0)), plot::kBlue);
  for (std::size_t k = 0; k + 1 < samples.size(); ++k)
    ASSERT_EQ(Pixel(samples[k].column, Y(samples[k].before)), plot::kBlue) << k;
}

TEST_F(ProcessPictureTest, GainZeroDrawsAtOnce) {
  task.Kobj = 0;
  Make();
  ASSERT_TRUE(plot->DrawProcess());
  EXPECT_EQ(plot->View().yMin, 0);
  // Both responses lie on the axis, the red one over the blue.
  EXPECT_EQ(Pixel(300, Y(0)), plot::kRed);
  EXPECT_EQ(Pixel(300, 20), plot::kTeal);
}

TEST_F(ProcessPictureTest, TwelveThousandPixelsWide) {
  drawSize = [] { return QSize(12000, 340); };
  Make();
  ASSERT_TRUE(plot->DrawProcess());
  ASSERT_EQ(plot->Picture().size(), QSize(12000, 340));
  const std::vector<ProcessSample>& samples = Samples();
  ASSERT_EQ(samples.size(), 11921u);
  const ProcessSample& last = samples[samples.size() - 2];
  EXPECT_EQ(last.column, 11979);
  EXPECT_EQ(Pixel(last.column, Y(last.after)), plot::kRed);
}

// --- before the first run, stale notice, resize ------------------------------

TEST_F(ProcessPlotTest, BeforeTheFirstRunWhiteWithoutReadout) {
  Make();
  EXPECT_EQ(plot->View().scaleT, 0);
  EXPECT_EQ(plot->imgProcess->Rendered().pixel(100, 100), plot::kWhite);
  plot->imgProcessMouseMove(200, 100);
  EXPECT_TRUE(lblX1->isHidden());
  EXPECT_TRUE(lblX2->isHidden());
  // No picture yet: a resize draws nothing and reads nothing.
  plot->resize(600, 300);
  EXPECT_EQ(tasksRead, 0);
  EXPECT_EQ(plot->View().scaleT, 0);
  // The stale notice of a run's start lands on white.
  plot->WriteStaleNotice();
  EXPECT_EQ(plot->Picture().size(), QSize(600, 300));
  EXPECT_TRUE(HasInkOf(plot->Picture(), QRect(70, 3, 160, 14), plot::kMaroon));
  EXPECT_EQ(plot->Picture().pixel(300, 150), plot::kWhite);
}

TEST_F(ProcessPlotTest, ResizeRedrawsFromTheCurrentInputsAndMarksItStaleDuringARun) {
  Make();
  ASSERT_TRUE(plot->DrawProcess());
  const int reads = tasksRead;
  // Idle: a new picture at the new size, from the inputs as they are now.
  task.StopTime = 237;
  plot->resize(700, 340);
  EXPECT_EQ(tasksRead, reads + 1);
  EXPECT_EQ(plot->Picture().size(), QSize(700, 340));
  EXPECT_EQ(FormatGeneral(plot->View().tMax), "240");
  EXPECT_FALSE(HasInkOf(plot->Picture(), QRect(70, 3, 160, 14), plot::kMaroon));
  // The same size again changes nothing.
  plot->resize(700, 340);
  EXPECT_EQ(tasksRead, reads + 1);
  // During a run the notice is written again after the redraw.
  running = true;
  plot->resize(650, 340);
  EXPECT_EQ(plot->Picture().size(), QSize(650, 340));
  EXPECT_TRUE(HasInkOf(plot->Picture(), QRect(70, 3, 160, 14), plot::kMaroon));
  EXPECT_TRUE(reports.empty());
}

TEST_F(ProcessPlotTest, DrawingLetsNoEventsRun) {
  Make();
  bool ran = false;
  QTimer::singleShot(0, [&ran] { ran = true; });
  ASSERT_TRUE(plot->DrawProcess());
  EXPECT_FALSE(ran);
  QCoreApplication::processEvents();
  EXPECT_TRUE(ran);
}

TEST_F(ProcessPlotTest, AreaWithoutAPlotAreaDrawsNothing) {
  QSize size(80, 340);
  drawSize = [&size] { return size; };
  Make();
  EXPECT_FALSE(plot->DrawProcess());
  EXPECT_TRUE(reports.empty());
  EXPECT_TRUE(plot->Picture().isNull());
  size = QSize(584, 340);
  ASSERT_TRUE(plot->DrawProcess());
  const QImage before = plot->Picture().copy();
  size = QSize(584, 40);
  EXPECT_FALSE(plot->DrawProcess());
  EXPECT_EQ(plot->Picture(), before);
  EXPECT_TRUE(reports.empty());
}

// --- failures ----------------------------------------------------------------

struct FailureCase {
  const char* name;
  void (*spoil)(TuningTask&);
  const char* field;  // a field that is not a number, or none
  std::string message;
};

TEST_F(ProcessPlotTest, FailureAfterARunIsReportedOnceAndShownInThePicture) {
  const FailureCase cases[] = {
      {"bad field", [](TuningTask&) {}, "1,5", "'1,5' is not a valid floating point value"},
      {"stop time 0", [](TuningTask& t) { t.StopTime = 0; }, nullptr,
       "Перехідний процес не побудовано: час симуляції дорівнює 0, а має бути більшим за нуль. Задайте додатний "
       "час симуляції."},
      {"stop time -5", [](TuningTask& t) { t.StopTime = -5; }, nullptr,
       "Перехідний процес не побудовано: час симуляції дорівнює -5, а має бути більшим за нуль. Задайте додатний "
       "час симуляції."},
      {"Tp = 0", [](TuningTask& t) { t.Tp = 0; }, nullptr, "Floating point division by zero"},
      {"beyond double", [](TuningTask& t) { t.Kp = 1e200; }, nullptr, "Floating point overflow"},
  };
  Make();
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    task = DefaultTask();
    badField.clear();
    reports.clear();
    ASSERT_TRUE(plot->DrawProcess());
    c.spoil(task);
    if (c.field != nullptr) badField = c.field;
    EXPECT_FALSE(plot->DrawProcess());
    EXPECT_EQ(reports, std::vector<QString>{QString::fromStdString(c.message)});
    EXPECT_TRUE(plot->ShowsFailure());
    // The message in place of the picture: text, no curve.
    EXPECT_TRUE(HasInkOf(plot->Picture(), QRect(60, 20, 200, 20), plot::kBlack));
    EXPECT_EQ(CountPixels(plot->Picture(), plot::kRed), 0);
    EXPECT_EQ(CountPixels(plot->Picture(), plot::kBlue), 0);
    // No read-out over a message.
    lblX1->show();
    plot->imgProcessMouseMove(200, 100);
    EXPECT_TRUE(lblX1->isHidden());
  }
}

TEST_F(ProcessPlotTest, FailureReportGoesThroughTheStandardErrorReport) {
  recordReports = false;
  Make();
  task.Tp = 0;
  EXPECT_FALSE(plot->DrawProcess());
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, "Floating point division by zero");
  EXPECT_EQ(dialogs.messages[0].icon, ui::MessageIcon::Error);
}

TEST_F(ProcessPlotTest, FailureOnAResizeOpensNoBoxAndTheNextResizeTriesAgain) {
  recordReports = false;
  Make();
  ASSERT_TRUE(plot->DrawProcess());
  task.StopTime = 0;
  plot->resize(600, 340);
  EXPECT_TRUE(dialogs.messages.empty());
  EXPECT_TRUE(plot->ShowsFailure());
  EXPECT_EQ(plot->Picture().size(), QSize(600, 340));
  EXPECT_TRUE(HasInkOf(plot->Picture(), QRect(60, 20, 200, 20), plot::kBlack));
  task.StopTime = 300;
  plot->resize(620, 340);
  EXPECT_FALSE(plot->ShowsFailure());
  EXPECT_EQ(plot->Picture().size(), QSize(620, 340));
  EXPECT_GT(CountPixels(plot->Picture(), plot::kRed), 400);
  EXPECT_TRUE(dialogs.messages.empty());
}

// --- read-out ------------------------------------------------------------------

TEST_F(ProcessPlotTest, ReadoutWithTheAccuracysDecimals) {
  Make();
  ASSERT_TRUE(plot->DrawProcess());
  const ProcessView& view = plot->View();
  const struct {
    std::string format;
    const char* time;
  } cases[] = {{"0.000", "t = 100.000"}, {"0.0", "t = 100.0"}, {"0.00000000", "t = 100.00000000"}};
  for (const auto& c : cases) {
    numberFormat = c.format;
    plot->imgProcessMouseMove(228, 340 - 20);  // 168 pixels at 1.68 per unit; the bottom of the area
    EXPECT_EQ(lblX1->text(), c.time);
    EXPECT_EQ(lblX2->text(), QString::fromStdString("y = " + FormatPattern(view.yMin, c.format)));
    EXPECT_TRUE(lblX1->isVisibleTo(window.get()));
    EXPECT_TRUE(lblX2->isVisibleTo(window.get()));
  }
  plot->imgProcessMouseMove(60, 20);
  EXPECT_EQ(lblX1->text(), "t = 0.00000000");
  EXPECT_EQ(lblX2->text(), QString::fromStdString("y = " + FormatPattern(view.yMax, numberFormat)));
  // Left of the plot area both vanish.
  plot->imgProcessMouseMove(59, 100);
  EXPECT_TRUE(lblX1->isHidden());
  EXPECT_TRUE(lblX2->isHidden());
  // The image is off during runs and trajectory drawings: no read-out.
  plot->imgProcess->setEnabled(false);
  plot->imgProcessMouseMove(228, 100);
  EXPECT_TRUE(lblX1->isHidden());
}

TEST_F(ProcessPlotTest, TrajectoryPlotsTimerKeepsTheReadoutOverEitherPanel) {
  // Tunivar's trajectory plot owns the labels and HideXTimer.
  QWidget* under = nullptr;
  plot::GraphHooks graphHooks;
  graphHooks.widgetUnderCursor = [&under] { return under; };
  plot::testing::PointsSource path;
  QWidget graphWindow;
  auto* graph = new plot::TrajectoryPlot(TunivarKit().graph, path, std::move(graphHooks), &graphWindow);
  graphWindow.show();
  lblX1 = graph->ReadoutLabelX();
  lblX2 = graph->ReadoutLabelY();
  window = std::make_unique<QWidget>();
  window->resize(584, 340);
  ProcessHooks hooks = Hooks();
  hooks.enableHideXTimer = [graph](bool on) { on ? graph->ReadoutTimer()->start() : graph->ReadoutTimer()->stop(); };
  plot = new ProcessPlot(std::move(hooks), window.get());
  plot->setGeometry(0, 0, 584, 340);
  window->show();
  graph->RegisterReadoutPanel(plot->pnlProcess);
  ASSERT_TRUE(plot->DrawProcess());

  plot->tsProcessShow();
  EXPECT_TRUE(graph->ReadoutTimer()->isActive());
  plot->imgProcessMouseMove(228, 100);
  ASSERT_FALSE(lblX1->isHidden());
  under = plot->imgProcess;  // over pnlProcess
  graph->HideXTimerTimer();
  EXPECT_FALSE(lblX1->isHidden());
  EXPECT_FALSE(lblX2->isHidden());
  under = window.get();  // over neither panel
  graph->HideXTimerTimer();
  EXPECT_TRUE(lblX1->isHidden());
  EXPECT_TRUE(lblX2->isHidden());
  // Leaving the page: timer off, read-out gone at once.
  plot->imgProcessMouseMove(228, 100);
  plot->tsProcessHide();
  EXPECT_FALSE(graph->ReadoutTimer()->isActive());
  EXPECT_TRUE(lblX1->isHidden());
  EXPECT_TRUE(lblX2->isHidden());
}

// --- a hidden page ---------------------------------------------------------------

TEST_F(ProcessPlotTest, HiddenPageDrawsAtTheShownPagesSize) {
  QWidget mainWindow;
  auto* tabs = new QTabWidget(&mainWindow);
  auto* layout = new QVBoxLayout(&mainWindow);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(tabs);
  auto* tsData = new QWidget;
  auto* tsProcess = new QWidget;
  tabs->addTab(tsData, QStringLiteral("Вхідні дані"));
  tabs->addTab(tsProcess, QStringLiteral("Перехідний процес"));
  drawSize = [tabs] { return tabs->currentWidget()->size(); };
  plot = new ProcessPlot(Hooks(), tsProcess);
  auto* pageLayout = new QVBoxLayout(tsProcess);
  pageLayout->setContentsMargins(0, 0, 0, 0);
  pageLayout->addWidget(plot);
  mainWindow.resize(600, 475);
  mainWindow.show();
  tabs->setCurrentWidget(tsProcess);
  QCoreApplication::processEvents();
  tabs->setCurrentWidget(tsData);
  QCoreApplication::processEvents();
  const QSize stale = plot->size();
  // The window grows while the page is hidden: only the shown page follows.
  mainWindow.resize(900, 640);
  QCoreApplication::processEvents();
  ASSERT_NE(tsData->size(), stale);
  ASSERT_EQ(plot->size(), stale);
  // A run ends on another page: the picture has the size the page will have.
  ASSERT_TRUE(plot->DrawProcess());
  EXPECT_EQ(plot->Picture().size(), tsData->size());
  const qint64 drawn = plot->Picture().cacheKey();
  const int reads = tasksRead;
  // Showing the page lays it out at that size: nothing to redraw.
  tabs->setCurrentWidget(tsProcess);
  QCoreApplication::processEvents();
  EXPECT_EQ(plot->size(), plot->Picture().size());
  EXPECT_EQ(plot->Picture().cacheKey(), drawn);
  EXPECT_EQ(tasksRead, reads);
}

}  // namespace
}  // namespace veltrane::looptuner::testing
