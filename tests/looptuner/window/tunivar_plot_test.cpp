// SPDX-License-Identifier: GPL-3.0-or-later
// The plot pages' additions in Tunivar's window: the level lines of the
// last run's criterion and their option.
#include <QDeadlineTimer>
#include <QDir>
#include <QSlider>

#include "looptuner/toolbox.h"
#include "looptuner/tunivar_methods.h"
#include "shell/frame/window_frame.h"
#include "shell/plot_math/level_lines.h"
#include "support/level_lines_wait.h"
#include "support/picture_commands.h"
#include "tunivar_fixture.h"

namespace veltrane::testing {
namespace {

class TunivarPlotTest : public TunivarWindowTest {
 protected:
  void WaitForLines() { ASSERT_TRUE(WaitForLevelLines(*Graph(), 30000)); }
};

TEST_F(TunivarPlotTest, TheLevelLinesAreThoseOfTheCriterionOfTheLastRunsTask) {
  ShowPage("tsGraph");
  Run(7);
  WaitForLines();
  const plot::LevelLines* lines = Graph()->PictureLevelLines();
  ASSERT_NE(lines, nullptr);
  EXPECT_GE(lines->levels.size(), 5u);
  EXPECT_EQ(lines->grid.minX, Graph()->View().minX);
  EXPECT_EQ(lines->grid.maxY, Graph()->View().maxY);
  // The grid's values are the criterion of the run's task, Kp across and Tp up.
  const looptuner::TuningTask task = window->Task();
  const looptuner::LoopSettings loop{task.dT, task.Alfa};
  for (const auto& [i, j] : {std::pair{0, 0},
                             {lines->grid.columns / 2, lines->grid.rows / 3},
                             {lines->grid.columns - 1, lines->grid.rows - 1}}) {
    const long double kp = lines->grid.X(i), tp = lines->grid.Y(j);
    SCOPED_TRACE(std::to_string(static_cast<double>(kp)) + ", " + std::to_string(static_cast<double>(tp)));
    const long double expected =
        looptuner::QualityCriterion(task.Kobj, task.Tobj, task.Delay, static_cast<double>(kp), static_cast<double>(tp),
                                    task.StopTime, task.Z, task.V, loop);
    if (std::isfinite(expected)) {
      EXPECT_EQ(lines->grid.At(i, j), expected);
    }
  }
  // Inputs typed after the run change nothing until the next run.
  Type("edKobj", "3");
  Graph()->sbDrawGraphClick();
  EXPECT_FALSE(Graph()->LevelLinesAwaited());
  EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(TunivarPlotTest, TheLevelLinesOptionIsStoredAndRestored) {
  QAction* option = Find<QAction>("miLevelLines");
  EXPECT_TRUE(option->isChecked());
  EXPECT_EQ(option->text(), QStringLiteral("Показувати лінії рівня"));
  option->trigger();
  EXPECT_EQ(Stored().ReadIntegerDef("LevelLines", -1), 0);
  ShowPage("tsGraph");
  Run(7);
  EXPECT_FALSE(Graph()->LevelLinesAwaited());
  EXPECT_EQ(Graph()->PictureLevelLines(), nullptr);
  EXPECT_TRUE(window->close());
  OpenWindow();
  EXPECT_FALSE(Find<QAction>("miLevelLines")->isChecked());
}

// Both plot pages: the File menu's item saves the picture of the page
// shown, Ctrl+C copies it; the other pages offer none.
TEST_F(TunivarPlotTest, EachPlotPagesPictureIsSavedFromTheFileMenuAndCopied) {
  ExpectSaveItemAfterExport(*window, QStringLiteral("Зберегти графік..."));
  for (const char* page : {"tsGraph", "tsProcess"}) {
    ShowPage(page);
    SCOPED_TRACE(page);
    ExpectNothingToSave(*window);
  }
  ShowPage("tsGraph");
  Run(7);
  WaitForLines();
  ShowPage("tsGraph");
  ExpectSavedAndCopied(*window, dialogs, *Graph(), QDir(settingsDir.path()), "trajectory");
  ShowPage("tsProcess");
  ExpectSavedAndCopied(*window, dialogs, *Process(), QDir(settingsDir.path()), "process");
  ShowPage("tsResult");
  ExpectNothingToSave(*window);
}

// The run records each iteration into the window's record.
TEST_F(TunivarPlotTest, TheWindowHandsTheRunItsRecord) {
  ChooseMethod(looptuner::kSimplexItem);
  Run(7);
  const search::ReplayRecord& record = window->findChild<frame::WindowFrame*>()->Record();
  ASSERT_GT(Graph()->LastIteration(), 2);
  EXPECT_EQ(record.Size(), Graph()->LastIteration() + 1);
  EXPECT_EQ(record[0].kind, search::IterationKind::kSimplex);
  EXPECT_TRUE(dialogs.messages.empty());
}

// The transient page follows the replay: the red curve is the response of
// the setting shown (at iteration 0 the typed one, the blue curve's), and
// at the end the page is as after the run.
TEST_F(TunivarPlotTest, TheTransientPageFollowsTheReplay) {
  ShowPage("tsGraph");
  Run(7);
  WaitForLines();
  Find<QAction>("miReplay")->trigger();
  auto* slider = Graph()->findChild<QSlider*>(QStringLiteral("tbReplay"));
  ASSERT_NE(slider, nullptr);
  ASSERT_GT(slider->maximum(), 2);
  // The trajectory keeps its bounds through the replay.
  QCoreApplication::processEvents();
  const plot::PlotAxes bounds = Graph()->View();
  slider->setValue(4);
  QCoreApplication::processEvents();
  EXPECT_EQ(Graph()->View().minX, bounds.minX);
  EXPECT_EQ(Graph()->View().maxX, bounds.maxX);
  EXPECT_EQ(Graph()->View().minY, bounds.minY);
  EXPECT_EQ(Graph()->View().maxY, bounds.maxY);
  slider->setValue(slider->maximum());
  QCoreApplication::processEvents();
  ShowPage("tsProcess");
  const QImage found = Process()->Picture().copy();
  auto redCurve = [this] {
    std::vector<double> after;
    for (const looptuner::ProcessSample& sample : Process()->LastDrawing().samples) after.push_back(sample.after);
    return after;
  };
  slider->setValue(0);
  QCoreApplication::processEvents();
  std::vector<double> typed;
  for (const looptuner::ProcessSample& sample : Process()->LastDrawing().samples) typed.push_back(sample.before);
  EXPECT_EQ(redCurve(), typed);
  EXPECT_NE(Process()->Picture(), found);
  slider->setValue(2);
  QCoreApplication::processEvents();
  EXPECT_NE(redCurve(), typed);
  ExpectSavedAndCopied(*window, dialogs, *Process(), QDir(settingsDir.path()), "replay");
  slider->setValue(slider->maximum());
  QCoreApplication::processEvents();
  EXPECT_EQ(Process()->Picture(), found);
  EXPECT_TRUE(dialogs.messages.empty());
}

}  // namespace
}  // namespace veltrane::testing
