// SPDX-License-Identifier: GPL-3.0-or-later
// The comparison of runs in Tunivar's window: a series' log that of the
// single runs one after another, its table, one save offer, the copy and
// the transient curve of the last run, the check item stored and another
// task starting anew.
#include "looptuner/tuning_run.h"
#include "looptuner/tunivar_methods.h"
#include "shell/compare/comparison_table.h"
#include "shell/core/rng.h"
#include "shell/plot/plot_picture.h"
#include "shell/plot/trajectory_plot.h"
#include "support/comparison_page_check.h"
#include "support/test_files.h"
#include "support/window_comparison.h"
#include "tunivar_fixture.h"

namespace veltrane::testing {
namespace {

TEST_F(TunivarWindowTest, ASeriesLogsEachSingleRunOneAfterAnotherAndEndsOnce) {
  Random::SetState(77);
  const std::vector<std::string> singles = SingleRunLogs(run::MethodItems(looptuner::kMethodList), [this](int item) {
    ChooseMethod(item);
    window->btnCalcClick();
    return Log();
  });
  const looptuner::TuningTask lastSingle = window->Task();

  Find<QAction>("miAutoSave")->trigger();
  const std::size_t dialogsBefore = dialogs.fileDialogs.size();
  Random::SetState(77);
  Find<QAction>("miCompareMethods")->trigger();
  EXPECT_EQ(WithoutTimes(Log(), looptuner::kRunTexts.timePrefix),
            WithoutTimes(singles, looptuner::kRunTexts.timePrefix));
  EXPECT_EQ(dialogs.fileDialogs.size(), dialogsBefore + 1) << "one save offer for the series";
  EXPECT_EQ(Methods(window->Comparison()), (std::vector<std::string>{"blind", "simplex"}));
  // The setting copied and the transient curve are the last method's.
  EXPECT_EQ(window->Task().KpOpt, lastSingle.KpOpt);
  EXPECT_EQ(window->Task().TpOpt, lastSingle.TpOpt);
  EXPECT_TRUE(Find<QAction>("miCopy")->isEnabled());

  // The trajectory's picture holds both paths and the legend.
  window->resize(900, 600);
  ShowPage("tsGraph");
  QCoreApplication::processEvents();
  EXPECT_FALSE(Graph()->KeptRunsLegend().isEmpty());
  const QString svg = QString::fromUtf8(plot::PictureToSvg(*Graph(), QStringLiteral("Tunivar")));
  for (const char* text : {"ітерацій", "обчислень", "Метод сліпого пошуку", "Симплексний метод оптимізації"})
    EXPECT_TRUE(svg.contains(QString::fromUtf8(text))) << text;
}

TEST_F(TunivarWindowTest, TheCheckItemIsStoredAndAnotherPlantStartsAnew) {
  Find<QAction>("miCompareRuns")->trigger();
  EXPECT_TRUE(Stored().ReadBoolDef("CompareRuns", false));
  Run(5);
  Type("edKp", "2");  // the start is no part of the task
  Run(5);
  EXPECT_EQ(window->Comparison()->rows.size(), 2u);
  Type("edKobj", "3");
  Run(5);
  EXPECT_EQ(window->Comparison()->rows.size(), 1u);
  // The notice says so where the stale notice stands.
  window->resize(900, 600);
  ShowPage("tsGraph");
  QCoreApplication::processEvents();
  EXPECT_TRUE(QString::fromUtf8(plot::PictureToSvg(*Graph(), QStringLiteral("Tunivar")))
                  .contains(QStringLiteral("Нове завдання: порівняння розпочато заново")));
  OpenWindow();
  EXPECT_TRUE(Find<QAction>("miCompareRuns")->isChecked());
}

TEST_F(TunivarWindowTest, ASeriesShowsItsTableOnAPageThatTheExportWritesWhileItShows) {
  Find<QAction>("miCompareMethods")->trigger();
  ASSERT_NE(window->Comparison(), nullptr);
  ExpectThePageFollowsTheComparison(*window, dialogs, *window->Comparison(), {5.5L, 100.0L}, settingsDir.path(),
                                    {"k", "Kp", "Tp", "I"});
}

TEST_F(TunivarWindowTest, ASeriesTableHoldsTheNumbersTunivarCliComparesForTheSameInputs) {
  Random::SetState(77);
  Find<QAction>("miCompareMethods")->trigger();
  ASSERT_NE(window->Comparison(), nullptr);
  const QString csv = TempFile("cli.csv");
  const std::string command =
      std::string(TUNIVAR_CLI) + " compare --seed 77 --csv '" + csv.toStdString() + "' >/dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  EXPECT_EQ(WithoutTimes(ParseCsv(compare::EncodeComparisonTable(*window->Comparison()))),
            WithoutTimes(ParseCsv(FileBytes(csv).toStdString())));
}

}  // namespace
}  // namespace veltrane::testing
