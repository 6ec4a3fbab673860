// SPDX-License-Identifier: GPL-3.0-or-later
// The comparison of runs in Optimor's window: the check item stored, the
// runs it keeps, the series of every method (its log that of the single
// runs one after another, one save offer, a stop ending the whole series,
// the copy and the plot of the last run) and the picture with the legend.
#include <QRegularExpression>
#include <algorithm>

#include "minimizer/optimor_methods.h"
#include "shell/compare/comparison_table.h"
#include "shell/core/rng.h"
#include "shell/frame/run_comparison.h"
#include "shell/plot/plot_picture.h"
#include "shell/plot/trajectory_plot.h"
#include "shell/store/registry.h"
#include "support/comparison_page_check.h"
#include "support/test_files.h"
#include "support/window_comparison.h"
#include "window_fixture.h"

namespace veltrane::testing {
namespace {

class ComparisonWindowTest : public WindowTest {
 protected:
  ComparisonWindowTest() {
    SetFormula("(x1-1)^2+4*(x2-1)^2");
    SetStart(0, "0");
    SetStart(1, "0");
    Find<QComboBox>("cbStep")->setEditText("0.1");
  }
  plot::TrajectoryPlot& Plot() const { return *window->findChild<plot::TrajectoryPlot*>(); }
};

TEST_F(ComparisonWindowTest, ASeriesLogsEachSingleRunOneAfterAnotherAndEndsOnce) {
  // The single runs, each from the page with its method chosen.
  Random::SetState(1234);
  const std::vector<std::string> singles = SingleRunLogs(run::MethodItems(minimizer::kMethodList), [this](int item) {
    ChooseMethod(item);
    window->btnCalcClick();
    return Log();
  });
  ChooseMethod(minimizer::kSteepestDescentItem);
  EXPECT_EQ(window->Comparison(), nullptr) << "the check item is off";

  Find<QAction>("miAutoSave")->trigger();
  const std::size_t dialogsBefore = dialogs.fileDialogs.size();
  Random::SetState(1234);
  Find<QAction>("miCompareMethods")->trigger();
  EXPECT_EQ(WithoutTimes(Log(), minimizer::kRunTexts.timePrefix),
            WithoutTimes(singles, minimizer::kRunTexts.timePrefix));
  EXPECT_EQ(dialogs.fileDialogs.size(), dialogsBefore + 1) << "one save offer for the series";
  EXPECT_EQ(Methods(window->Comparison()), (std::vector<std::string>{"gradient", "steepest", "blind", "simplex"}));
  EXPECT_TRUE(Find<QAction>("miClearComparison")->isEnabled());
  EXPECT_FALSE(window->Running());
  EXPECT_EQ(Find<QComboBox>("cbMethod")->currentIndex(), minimizer::kSteepestDescentItem) << "the page's own choice";

  // The copy of the final point is the last method's.
  Find<QAction>("miCopyX")->trigger();
  const compare::ComparisonRow& last = window->Comparison()->rows.back();
  EXPECT_EQ(Start(0).toStdString(), FormatPattern(last.point[0], window->Settings().numberFormat));
  EXPECT_EQ(Start(1).toStdString(), FormatPattern(last.point[1], window->Settings().numberFormat));

  // The picture, shown and saved, has every path and the legend (wide
  // enough for whole captions).
  window->resize(900, 600);
  Find<QTabWidget>("PageControl")->setCurrentWidget(Find<QWidget>("tsGraph"));
  QCoreApplication::processEvents();
  EXPECT_FALSE(Plot().KeptRunsLegend().isEmpty());
  const QString svg = QString::fromUtf8(plot::PictureToSvg(Plot(), QStringLiteral("Optimor")));
  for (const char* text : {"итераций", "Метод слепого поиска", "Симплексный метод оптимизации"})
    EXPECT_TRUE(svg.contains(QString::fromUtf8(text))) << text;
  EXPECT_TRUE(svg.contains(QStringLiteral("#0072b2"), Qt::CaseInsensitive));

  // Cleared, the plot shows the last run alone.
  Find<QAction>("miClearComparison")->trigger();
  EXPECT_EQ(window->Comparison(), nullptr);
  EXPECT_FALSE(Find<QAction>("miClearComparison")->isEnabled());
  EXPECT_TRUE(Plot().KeptRunsLegend().isEmpty());
}

TEST_F(ComparisonWindowTest, TheCheckItemIsStoredAndKeepsTheRunsOfOneTask) {
  int changes = 0;
  QObject::connect(&window->RunsCompared(), &frame::RunComparison::comparisonChanged, [&] { ++changes; });
  Find<QAction>("miCompareRuns")->trigger();
  EXPECT_TRUE(store::TdRegistry::InFile(SettingsPath()).ReadBoolDef("CompareRuns", false));
  ChooseMethod(minimizer::kSteepestDescentItem);
  window->btnCalcClick();
  ChooseMethod(minimizer::kSimplexItem);
  window->btnCalcClick();
  EXPECT_EQ(Methods(window->Comparison()), (std::vector<std::string>{"steepest", "simplex"}));
  EXPECT_EQ(changes, 2);
  // Another formula is another task.
  SetFormula("x1^2+x2^2");
  window->btnCalcClick();
  EXPECT_EQ(Methods(window->Comparison()), std::vector<std::string>{"simplex"});
  // With the item off a run ends the comparison.
  Find<QAction>("miCompareRuns")->trigger();
  window->btnCalcClick();
  EXPECT_EQ(window->Comparison(), nullptr);

  Find<QAction>("miCompareRuns")->trigger();
  OpenWindow();
  EXPECT_TRUE(Find<QAction>("miCompareRuns")->isChecked());
}

TEST_F(ComparisonWindowTest, AStopDuringASeriesStopsTheWholeSeries) {
  SetFormula("x1+x2");  // no minimum: the first method runs until stopped
  Find<QAction>("N250000")->trigger();
  QTimer::singleShot(0, window.get(),
                     [&] { QTimer::singleShot(0, window.get(), [&] { Find<QPushButton>("btnCalc")->click(); }); });
  Find<QAction>("miCompareMethods")->trigger();
  const std::vector<std::string> log = Log();
  EXPECT_EQ(std::count(log.begin(), log.end(), std::string(minimizer::kRunTexts.aborted)), 1);
  EXPECT_EQ(log.front(), minimizer::kMethodItems[minimizer::kSimplestGradientItem]);
  EXPECT_EQ(std::count(log.begin(), log.end(), "Уравнение: F(x)=x1+x2"), 1) << "no second method";
  ASSERT_NE(window->Comparison(), nullptr);
  ASSERT_EQ(window->Comparison()->rows.size(), 1u);
  EXPECT_EQ(window->Comparison()->rows[0].verdict, compare::ComparisonVerdict::kStopped);
  EXPECT_FALSE(window->Running());
  EXPECT_EQ(Find<QPushButton>("btnCalc")->text(), QStringLiteral("Рассчитать"));
}

TEST_F(ComparisonWindowTest, ASeriesShowsItsTableOnAPageThatTheExportWritesWhileItShows) {
  Find<QAction>("miCompareMethods")->trigger();
  ASSERT_NE(window->Comparison(), nullptr);
  ExpectThePageFollowsTheComparison(*window, dialogs, *window->Comparison(), {0.0L, 0.0L}, settingsDir.path(),
                                    {"k", "x1", "x2", "F"});
}

TEST_F(ComparisonWindowTest, ASeriesTableHoldsTheNumbersOptimorCliComparesForTheSameInputs) {
  Random::SetState(1234);
  Find<QAction>("miCompareMethods")->trigger();
  ASSERT_NE(window->Comparison(), nullptr);
  const QString csv = TempFile("cli.csv");
  const std::string command = std::string(OPTIMOR_CLI) +
                              " compare --formula '(x1-1)^2+4*(x2-1)^2' --variables 2 --x 0,0 --step 0.1 --seed 1234"
                              " --csv '" +
                              csv.toStdString() + "' >/dev/null";
  const auto& rows = window->Comparison()->rows;
  const bool allReached = std::all_of(rows.begin(), rows.end(), [](const compare::ComparisonRow& row) {
    return row.verdict == compare::ComparisonVerdict::kReached;
  });
  ASSERT_EQ(std::system(command.c_str()), allReached ? 0 : 1 << 8) << command;
  EXPECT_EQ(WithoutTimes(ParseCsv(compare::EncodeComparisonTable(*window->Comparison()))),
            WithoutTimes(ParseCsv(FileBytes(csv).toStdString())));
}

}  // namespace
}  // namespace veltrane::testing
