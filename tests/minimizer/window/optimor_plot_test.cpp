// SPDX-License-Identifier: GPL-3.0-or-later
// The plot page's additions in Optimor's window: the level lines of the
// last run's formula and their option.
#include <QAction>
#include <QDeadlineTimer>
#include <QLineEdit>
#include <QMenu>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <cmath>

#include "minimizer/optimor_inputs.h"
#include "shell/frame/record_marks.h"
#include "shell/frame/window_frame.h"
#include "shell/plot/trajectory_plot.h"
#include "shell/plot_math/level_lines.h"
#include "shell/store/registry.h"
#include "shell/ui/log_view.h"
#include "support/level_lines_wait.h"
#include "support/picture_commands.h"
#include "support/resize_storm.h"
#include "window_fixture.h"

namespace veltrane::testing {
namespace {

class WindowPlotTest : public WindowTest {
 protected:
  plot::TrajectoryPlot* Plot() const { return window->findChild<plot::TrajectoryPlot*>(); }
  void ShowGraph() { Find<QTabWidget>("PageControl")->setCurrentWidget(Find<QWidget>("tsGraph")); }
  void WaitForLines() { ASSERT_TRUE(WaitForLevelLines(*Plot())); }
  // A run of `formula` by the simplex from (1, 1).
  void Run(const QString& formula) {
    SetFormula(formula);
    SetStart(0, "1");
    SetStart(1, "1");
    ChooseMethod(minimizer::kSimplexItem);
    window->btnCalcClick();
  }
};

// Each level's vertices lie where the formula takes the level's value.
void ExpectOnLevels(const plot::LevelLines& lines, long double (*f)(long double, long double)) {
  ASSERT_GE(lines.levels.size(), 5u);
  for (const plot::LevelLine& level : lines.levels) {
    ASSERT_FALSE(level.vertices.empty());
    for (const plot::LevelPoint& v : level.vertices)
      ASSERT_NEAR(f(v.x, v.y), level.value, 0.02L * level.value + 1e-3L) << v.x << ", " << v.y;
  }
}

TEST_F(WindowPlotTest, TheLevelLinesAreThoseOfTheFormulaOfTheLastRun) {
  Run("x1^2+x2^2");
  ShowGraph();
  WaitForLines();
  const plot::LevelLines* circles = Plot()->PictureLevelLines();
  ASSERT_NE(circles, nullptr);
  EXPECT_EQ(circles->grid.minX, Plot()->View().minX);
  EXPECT_EQ(circles->grid.maxY, Plot()->View().maxY);
  ExpectOnLevels(*circles, [](long double x, long double y) { return x * x + y * y; });
  // A new formula typed is not the run's until it runs.
  SetFormula("(x1-2)^2+x2^2");
  Plot()->sbDrawGraphClick();
  EXPECT_FALSE(Plot()->LevelLinesAwaited()) << "the same run's lines, at hand";
  Run("(x1-2)^2+x2^2");
  WaitForLines();
  ASSERT_NE(Plot()->PictureLevelLines(), nullptr);
  ExpectOnLevels(*Plot()->PictureLevelLines(), [](long double x, long double y) { return (x - 2) * (x - 2) + y * y; });
  EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(WindowPlotTest, TheLevelLinesOptionIsStoredAndRestored) {
  QAction* option = Find<QAction>("miLevelLines");
  EXPECT_TRUE(option->isChecked());
  option->trigger();
  EXPECT_EQ(store::TdRegistry::InFile(SettingsPath()).ReadIntegerDef("LevelLines", -1), 0);
  Run("x1^2+x2^2");
  ShowGraph();
  EXPECT_FALSE(Plot()->LevelLinesAwaited());
  EXPECT_EQ(Plot()->PictureLevelLines(), nullptr);
  EXPECT_TRUE(window->close());
  OpenWindow();
  EXPECT_FALSE(Find<QAction>("miLevelLines")->isChecked());
  Find<QAction>("miLevelLines")->trigger();
  EXPECT_EQ(store::TdRegistry::InFile(SettingsPath()).ReadIntegerDef("LevelLines", -1), 1);
}

TEST_F(WindowPlotTest, ThePictureIsSavedFromTheFileMenuAndCopiedOnItsPage) {
  // After the result's items, in the order the menu shows them.
  ExpectSaveItemAfterExport(*window, QStringLiteral("Сохранить график..."));
  ShowGraph();
  ExpectNothingToSave(*window);
  Run("x1^2+x2^2");
  ShowGraph();
  WaitForLines();
  ExpectSavedAndCopied(*window, dialogs, *Plot(), QDir(settingsDir.path()), "graph");
  // A bound edit keeps Ctrl+C for its text.
  auto* edit = Find<QLineEdit>("edMinX");
  edit->setFocus();
  edit->selectAll();
  QApplication::clipboard()->clear();
  PressCtrlC(*window);
  EXPECT_EQ(QApplication::clipboard()->text(), edit->text());
  EXPECT_TRUE(QApplication::clipboard()->image().isNull());
  // Another page: nothing to save, the log keeps its Ctrl+C.
  Find<QTabWidget>("PageControl")->setCurrentWidget(Find<QWidget>("tsResult"));
  ExpectNothingToSave(*window);
  auto* log = Find<ui::LogView>("memoResult");
  log->setFocus();
  log->SelectAll();
  PressCtrlC(*window);
  EXPECT_TRUE(QApplication::clipboard()->text().startsWith(QString::fromStdString(Log().front())));
}

// The replay bar: the slider's range and keys, the log's line of the
// iteration shown, the picture saved as shown; nothing of the run changes
// and a new run puts it back at the end.
TEST_F(WindowPlotTest, TheReplayBarShowsThePathUpToItsIterationWithTheLogLineThere) {
  Run("x1^2+x2^2");
  ShowGraph();
  WaitForLines();
  Find<QAction>("miReplay")->trigger();
  QCoreApplication::processEvents();
  WaitForLines();
  auto* slider = Plot()->findChild<QSlider*>(QStringLiteral("tbReplay"));
  ASSERT_NE(slider, nullptr);
  ASSERT_TRUE(slider->isVisible());
  const int last = Plot()->LastIteration();
  ASSERT_GT(last, 3);
  EXPECT_EQ(slider->minimum(), 0);
  EXPECT_EQ(slider->maximum(), last);
  EXPECT_EQ(slider->value(), last);
  const QImage whole = Plot()->Picture().copy();
  const std::vector<std::string> log = Log();
  auto* line = Plot()->findChild<QLabel*>(QStringLiteral("lblReplayLine"));
  ASSERT_NE(line, nullptr);
  // The log's own line of iteration i, "k=i:".
  auto logLine = [&log](int i) {
    const std::string prefix = "k=" + std::to_string(i) + ":";
    for (const std::string& entry : log)
      if (entry.rfind(prefix, 0) == 0) return QString::fromStdString(entry);
    return QString();
  };
  slider->setFocus();
  struct Step {
    Qt::Key key;
    int value;
  };
  for (const Step step :
       {Step{Qt::Key_Home, 0}, Step{Qt::Key_Right, 1}, Step{Qt::Key_Right, 2}, Step{Qt::Key_Left, 1}}) {
    // Where the keyboard's focus is, as a real key goes: a step that draws
    // must leave the focus on the slider for the next key.
    ASSERT_EQ(QApplication::focusWidget(), slider);
    QTest::keyClick(QApplication::focusWidget(), step.key);
    QCoreApplication::processEvents();
    EXPECT_EQ(slider->value(), step.value);
    EXPECT_EQ(Plot()->ShownIteration(), step.value);
    // The simplex logs its start as its vertices, without a line "k=0:".
    if (step.value > 0) {
      EXPECT_FALSE(line->text().isEmpty());
    }
    EXPECT_EQ(line->text(), logLine(step.value));
    EXPECT_NE(Plot()->Picture(), whole);
  }
  // The picture saved and copied is the one shown.
  ExpectSavedAndCopied(*window, dialogs, *Plot(), QDir(settingsDir.path()), "replay");
  EXPECT_EQ(Plot()->ShownIteration(), 1);
  EXPECT_EQ(Log(), log);
  EXPECT_EQ(Plot()->LastIteration(), last);
  QTest::keyClick(slider, Qt::Key_End);
  QCoreApplication::processEvents();
  EXPECT_EQ(Plot()->ShownIteration(), std::nullopt);
  EXPECT_EQ(Plot()->Picture(), whole);
  // A new run starts at the end.
  QTest::keyClick(slider, Qt::Key_Home);
  Run("(x1-2)^2+x2^2");
  WaitForLines();
  EXPECT_EQ(Plot()->ShownIteration(), std::nullopt);
  EXPECT_EQ(slider->value(), slider->maximum());
  EXPECT_EQ(slider->maximum(), Plot()->LastIteration());
  EXPECT_TRUE(dialogs.messages.empty());
}

// The window hands its record to the run, and the replay draws the simplex
// of the iteration shown; a run of three variables leaves none.
TEST_F(WindowPlotTest, TheReplayDrawsTheSimplexOfTheRunsRecord) {
  Run("x1^2+x2^2");
  ShowGraph();
  WaitForLines();
  const search::ReplayRecord& record = window->findChild<frame::WindowFrame*>()->Record();
  ASSERT_GT(Plot()->LastIteration(), 3);
  EXPECT_EQ(record.Size(), Plot()->LastIteration() + 1);
  Find<QAction>("miReplay")->trigger();
  QCoreApplication::processEvents();
  WaitForLines();
  Plot()->ShowIteration(2);
  ASSERT_EQ(record[2].kind, search::IterationKind::kSimplex);
  for (const search::PlanePoint vertex : record[2].simplex.vertices) {
    const std::optional<std::int64_t> x = plot::GraphX(Plot()->View(), vertex.x);
    const std::optional<std::int64_t> y = plot::GraphY(Plot()->View(), vertex.y);
    ASSERT_TRUE(x && y);
    EXPECT_EQ(Plot()->Picture().pixel(static_cast<int>(*x), static_cast<int>(*y)), frame::kSimplexMark)
        << vertex.x << ", " << vertex.y;
  }
  Find<QSpinBox>("seXCount")->setValue(3);
  SetFormula("x1^2+x2^2+x3^2");
  SetStart(2, "1");
  window->btnCalcClick();
  EXPECT_EQ(record.Size(), 0);
  EXPECT_TRUE(dialogs.messages.empty());
}

// The simplest gradient method on a plane runs to the limit: a path of
// 250 001 points, drawn with an event pass every 200.
TEST_F(WindowPlotTest, ResizesInQuickSuccessionDuringALongDrawingEndInTheWholePictureOfTheLastSize) {
  SetFormula("x1+x2");
  ChooseMethod(minimizer::kSimplestGradientItem);
  Find<QAction>("N250000")->trigger();
  window->btnCalcClick();
  ShowGraph();
  const ResizeStorm storm = ResizeWhileDrawing(*window, *Plot(), 12);
  EXPECT_EQ(storm.duringDrawing, 11);
  EXPECT_GT(storm.duringLevelPass, 0);
  ExpectWholePicture(*Plot());
  EXPECT_TRUE(dialogs.messages.empty());
}

}  // namespace
}  // namespace veltrane::testing
