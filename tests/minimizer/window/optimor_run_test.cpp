// SPDX-License-Identifier: GPL-3.0-or-later
// Runs from the window: the logs of the four methods against the core's,
// the input checks before a run, the stop press, the iteration limit, the
// progress display and the copy of the final point.
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>

#include "minimizer/minimization_run.h"
#include "minimizer/window/init_point_grid.h"
#include "shell/core/rng.h"
#include "shell/plot/trajectory_plot.h"
#include "shell/search/search_host.h"
#include "shell/store/registry.h"
#include "window_fixture.h"

namespace veltrane::testing {
namespace {

using minimizer::InputPage;

// One row of inputs for MethodRunTest. The numbers stay as texts because the same characters go
// into the edit boxes, into the InputPage for the core and into the expected log lines. item is
// both the index in cbMethod and the index in kMethodItems; accuracy is an index in cbAccuracy and
// kAccuracyList, not a tolerance.
struct MethodCase {
  int item;
  const char* formula;
  const char* x1;
  const char* x2;
  const char* step;
  int accuracy;
  // True selects rbEpsilon in the window and false rbDelta; CoreLog passes the same flag through
  // the page and the buffer host.
  bool pointChange;
};

// The log the core writes for the same inputs with a buffer host.
std::vector<std::string> CoreLog(const InputPage& page, std::uint32_t seed) {
  // The first evaluator takes the page's formula in the x variables, the second has the single
  // variable s. Variables are set before the formula that uses them.
  formula::TFormulaEvaluator function, function2;
  formula::TFormulaDifferentiator differentiator;
  function.SetVariables(minimizer::VariableNames(page.variableCount));
  function.SetFormula(page.formula);
  function2.SetVariables({"s"});
  search::SearchSettings settings = minimizer::InitialSettings();
  // The index is resolved through the same kAccuracyList for the core run, so a window that picked
  // another entry would give a different log.
  run::SetAccuracy(settings, minimizer::kAccuracyList, page.accuracy);
  search::RunState state;
  search::BufferHost host;
  host.pointChange = page.pointChange;
  run::WindowlessHost runHost(host);
  // The generator is seeded directly before the run, as the caller does before the button press. A
  // random number drawn in between would shift the sequence and could make the two logs differ.
  Random::SetState(seed);
  // The trajectory is a temporary that ends with the call: only the lines collected by the buffer
  // host are compared.
  minimizer::RunMinimization({function, function2, differentiator, settings, state, minimizer::Trajectory()}, page,
                             runHost);
  return host.lines;
}

// The run time differs from run to run; everything before it must not.
void ExpectSameLogUpToTheTime(std::vector<std::string> window, std::vector<std::string> core) {
  // These must be ASSERTs: back() and pop_back() on an empty vector are undefined, and an EXPECT
  // would let the function go on to them.
  ASSERT_FALSE(window.empty());
  ASSERT_FALSE(core.empty());
  // rfind with position 0 can match at the very start only, so comparing the result with 0 is a
  // "starts with" test.
  EXPECT_EQ(window.back().rfind("Время выполнения: ", 0), 0u) << window.back();
  EXPECT_EQ(core.back().rfind("Время выполнения: ", 0), 0u);
  // Both vectors were taken by value, so dropping the time line leaves the caller's log whole for
  // its later checks.
  window.pop_back();
  core.pop_back();
  EXPECT_EQ(window, core);
}

// WindowTest supplies the open window and the finders, WithParamInterface the row;
// INSTANTIATE_TEST_SUITE_P below runs the test once for each row.
class MethodRunTest : public WindowTest, public ::testing::WithParamInterface<MethodCase> {};

TEST_P(MethodRunTest, TheWindowWritesTheCoresLog) {
  const MethodCase& c = GetParam();
  SetFormula(QString::fromUtf8(c.formula));
  ChooseMethod(c.item);
  SetStart(0, c.x1);
  SetStart(1, c.x2);
  Find<QComboBox>("cbStep")->setEditText(c.step);
  Find<QComboBox>("cbAccuracy")->setCurrentIndex(c.accuracy);
  // The index was set from code, so SetAccuracy is called explicitly to bring the window's
  // settings in line with it before the run.
  window->SetAccuracy();
  Find<QRadioButton>(c.pointChange ? "rbEpsilon" : "rbDelta")->setChecked(true);
  const std::uint32_t seed = 20240601;
  Random::SetState(seed);
  // The call returns when the run has ended, so the log can be read on the next line without
  // waiting.
  window->btnCalcClick();
  const std::vector<std::string> windowLog = Log();

  // variableCount is not set here, so the comparison relies on the page's default count agreeing
  // with the two variables of the window.
  InputPage page;
  page.method = c.item;
  page.formula = c.formula;
  page.startValues = {c.x1, c.x2};
  page.step = c.step;
  page.accuracy = c.accuracy;
  page.pointChange = c.pointChange;
  ExpectSameLogUpToTheTime(windowLog, CoreLog(page, seed));

  EXPECT_EQ(windowLog.front(), minimizer::kMethodItems[static_cast<size_t>(c.item)]);
  EXPECT_EQ(windowLog[1], "Уравнение: F(x)=" + std::string(c.formula));
  EXPECT_EQ(windowLog[2], "x1=" + std::string(c.x1));
  // From here on the window must be back in its idle state: the button has its first caption
  // again, the result page is in front and the final point can be copied.
  EXPECT_FALSE(window->Running());
  EXPECT_EQ(Find<QPushButton>("btnCalc")->text(), QStringLiteral("Рассчитать"));
  EXPECT_EQ(Find<QTabWidget>("PageControl")->currentWidget(), Find<QWidget>("tsResult"));
  EXPECT_TRUE(Find<QAction>("miCopyX")->isEnabled());
}

// The first two rows differ in pointChange only, so both stop criteria are compared on the same
// problem. The other rows start at (0, 0), where the function is 1+4=5, and have their minimum 0
// at (1, 1).
INSTANTIATE_TEST_SUITE_P(EachMethod, MethodRunTest,
                         ::testing::Values(MethodCase{1, "x1^2+x2^2", "1", "1", "0.1", 5, false},
                                           MethodCase{1, "x1^2+x2^2", "1", "1", "0.1", 5, true},
                                           MethodCase{2, "(x1-1)^2+4*(x2-1)^2", "0", "0", "0.1", 5, false},
                                           MethodCase{4, "(x1-1)^2+4*(x2-1)^2", "0", "0", "0.5", 3, false},
                                           MethodCase{5, "(x1-1)^2+4*(x2-1)^2", "0", "0", "1", 5, false}));

TEST_F(WindowTest, DefaultRunReachesTheCriterionAtTheExpectedIteration) {
  SetStart(0, "1");
  SetStart(1, "1");
  window->btnCalcClick();
  const std::vector<std::string> log = Log();
  const auto verdict = std::find(log.begin(), log.end(), std::string(minimizer::kRunTexts.reached));
  // The iterator is dereferenced below with an offset, so the test has to end here when the
  // verdict was not found.
  ASSERT_NE(verdict, log.end());
  EXPECT_EQ(log[2], "x1=1");
  EXPECT_EQ(log[4], "Шаг поиска: 0.1");
  EXPECT_EQ(log[5], "Точность: 1.0E-6");
  // The last iteration stands two lines above the verdict. The colon belongs to the prefix, so a
  // line for k=670 would not pass as k=67.
  EXPECT_EQ((verdict - 2)->rfind("k=67:", 0), 0u) << *(verdict - 2);
}

// A decimal comma is refused rather than converted. The check has to come before the log, the
// history, the page switch and the disabling of controls, because a refused run has no end that
// would undo them.
TEST_F(WindowTest, AStepThatIsNotANumberStopsTheRunBeforeAnythingChanges) {
  Find<QComboBox>("cbStep")->setEditText("0,1");
  window->btnCalcClick();
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].caption, QStringLiteral("Optimor - Ошибка!"));
  EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("'0,1' is not a valid floating point value"));
  EXPECT_EQ(dialogs.messages[0].icon, ui::MessageIcon::Error);
  EXPECT_TRUE(Log().empty());
  EXPECT_FALSE(window->Running());
  EXPECT_TRUE(Find<QWidget>("tsData")->isEnabled());
  EXPECT_TRUE(Find<QMenu>("miSettings")->isEnabled());
  EXPECT_EQ(Find<QPushButton>("btnCalc")->text(), QStringLiteral("Рассчитать"));
  EXPECT_EQ(Find<QTabWidget>("PageControl")->currentWidget(), Find<QWidget>("tsData"));
  EXPECT_EQ(Find<QComboBox>("cbFunction")->count(), 0) << "the formula history is untouched";
}

TEST_F(WindowTest, AStartValueThatIsNotANumberNamesItsVariable) {
  // The grid index counts from 0 and the variable names from 1, so index 1 must be reported as x2.
  // A lone minus sign has no digits and is no number.
  SetStart(1, "-");
  window->btnCalcClick();
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("Ошибка! Вы ввели недопустимое значение переменной \"x2\""));
  EXPECT_TRUE(Log().empty());
  EXPECT_FALSE(window->Running());
}

// Three runs leave two entries. The second text differs from the first in case only, so the list
// stays at one entry with its first spelling; the third is new and goes on top, which makes the
// order newest first.
TEST_F(WindowTest, FormulaHistoryKeepsEachTextOnceRegardlessOfCase) {
  SetFormula("x1^2+x2^2");
  window->btnCalcClick();
  SetFormula("X1^2+X2^2");
  window->btnCalcClick();
  SetFormula("x1^2+2*x2^2");
  window->btnCalcClick();
  ASSERT_EQ(Find<QComboBox>("cbFunction")->count(), 2);
  EXPECT_EQ(Find<QComboBox>("cbFunction")->itemText(0), QStringLiteral("x1^2+2*x2^2"));
  EXPECT_EQ(Find<QComboBox>("cbFunction")->itemText(1), QStringLiteral("x1^2+x2^2"));
}

// A run long enough to be stopped: a plane has no minimum.
class EndlessRunTest : public WindowTest {
 protected:
  // The base class is constructed first, so its finders can be used here. The limit of 250000
  // iterations keeps the run finite even if a test fails to stop it.
  EndlessRunTest() {
    SetFormula("x1+x2");
    Find<QAction>("N250000")->trigger();
  }
};

TEST_F(EndlessRunTest, ASecondPressOnlyRequestsTheStop) {
  bool sawRunningState = false;
  // The locals are captured by reference in the timer callbacks. That holds because btnCalcClick
  // returns only after the run, while they are still in scope.
  std::size_t linesAtPress = 0;
  // The first event pass of the run (before the method) schedules the press
  // for a later pass, in the middle of the iterations.
  QTimer::singleShot(0, window.get(), [&] {
    // The state is stored here and checked after the run: caption changed, data and plot pages
    // disabled, both menus disabled.
    sawRunningState = window->Running() && Find<QPushButton>("btnCalc")->text() == QStringLiteral("Прервать") &&
                      !Find<QWidget>("tsData")->isEnabled() && !Find<QWidget>("tsGraph")->isEnabled() &&
                      !Find<QMenu>("miSettings")->isEnabled() && !Find<QMenu>("miFile")->isEnabled();
    // A timer started inside an event pass fires in a later one, which puts the press among the
    // iterations instead of before the first.
    QTimer::singleShot(0, window.get(), [&] {
      linesAtPress = Find<ui::LogView>("memoResult")->LineCount();
      // click() calls its handlers before it returns, so an equal line count afterwards shows that
      // the press leaves the closing lines to the method.
      Find<QPushButton>("btnCalc")->click();
      EXPECT_EQ(Find<ui::LogView>("memoResult")->LineCount(), linesAtPress) << "the press writes nothing itself";
      EXPECT_TRUE(window->Running());
    });
  });
  window->btnCalcClick();
  // This also fails when the outer callback never ran, as the flag starts as false.
  EXPECT_TRUE(sawRunningState);
  const std::vector<std::string> log = Log();
  ASSERT_GE(log.size(), 4u);
  // The end of the log is read from the back: the run time is the last line, the verdict the third
  // from the end and the last iteration the fifth from the end.
  EXPECT_EQ(log[log.size() - 3], std::string(minimizer::kRunTexts.aborted));
  const std::string& last = log[log.size() - 5];
  ASSERT_EQ(last.rfind("k=", 0), 0u) << last;
  // substr(2) drops "k=", and stoi stops at the first character that is not a digit.
  const int k = std::stoi(last.substr(2));
  EXPECT_GT(k, 0);
  EXPECT_LT(k, 250000);
  // With 100 lines at the press the log must end with 104: index 99 is then the last iteration,
  // already written when the button was pressed, index 101 the verdict and index 103 the run time.
  EXPECT_EQ(log.size(), linesAtPress + 4) << "the method ends after the iteration of the press";
  EXPECT_FALSE(window->Running());
  EXPECT_TRUE(Find<QWidget>("tsData")->isEnabled());
}

TEST_F(EndlessRunTest, TheSessionsEndStopsTheRunAndClosesTheWindowWithItsSettingsWritten) {
  EndTheSessionDuringARun(minimizer::kRunTexts.aborted);
  // The value is looked up in the file itself, so it shows that the inputs were stored although
  // the session ended in the middle of a run.
  EXPECT_TRUE(store::TdRegistry::InFile(SettingsPath()).ValueExists("Method"));
}

// Ctrl+O mid-run would load a data file under the running method: the File
// menu and its shortcuts wait for the end of the run.
TEST_F(EndlessRunTest, TheFileMenuAndItsShortcutsWaitForTheEndOfTheRun) {
  QString formulaInTheMiddle;
  QTimer::singleShot(0, window.get(), [&] {
    QTimer::singleShot(0, window.get(), [&] {
      // The keys go to the QWindow rather than to a widget, so they take the route of real key
      // presses, on which Qt looks for shortcuts first.
      for (const Qt::Key key : {Qt::Key_O, Qt::Key_S, Qt::Key_R})
        QTest::keyClick(window->windowHandle(), key, Qt::ControlModifier);
      // The formula is read before the press that ends the run; a file loaded under the running
      // method would show here.
      formulaInTheMiddle = QString::fromStdString(window->Function().Formula());
      Find<QPushButton>("btnCalc")->click();
    });
  });
  window->btnCalcClick();
  EXPECT_TRUE(dialogs.fileDialogs.empty()) << "no dialog during the run";
  EXPECT_EQ(formulaInTheMiddle, QStringLiteral("x1+x2"));
  EXPECT_TRUE(Find<QMenu>("miFile")->isEnabled());
  // The same key now opens a dialog, which proves that the silence during the run came from the
  // disabled menu and not from keys that never arrived.
  QTest::keyClick(window->windowHandle(), Qt::Key_O, Qt::ControlModifier);
  EXPECT_EQ(dialogs.fileDialogs.size(), 1u) << "after the run the shortcuts work again";
}

TEST_F(EndlessRunTest, TheIterationLimitSetsTheLabelTheBarAndTheLogLength) {
  // Replaces the limit of 250000 set by the fixture, so this run ends by itself and needs no
  // press.
  Find<QAction>("N500")->trigger();
  EXPECT_EQ(Find<QLabel>("lblMax")->text(), QStringLiteral("500"));
  int barMaximum = 0;
  // The maximum is read during the run and kept in a local, since the bar is a display of the
  // running state.
  QTimer::singleShot(0, window.get(), [&] { barMaximum = Find<QProgressBar>("pbProgress")->maximum(); });
  window->btnCalcClick();
  EXPECT_EQ(barMaximum, 500);
  const std::vector<std::string> log = Log();
  const auto iterations =
      std::count_if(log.begin(), log.end(), [](const std::string& l) { return l.rfind("k=", 0) == 0; });
  EXPECT_EQ(iterations, 501);  // k = 0 .. 500
  EXPECT_EQ(log[log.size() - 3], std::string(minimizer::kRunTexts.notReached));
  // The last iteration carries the number of the limit itself, which is why the count above is one
  // more than 500.
  EXPECT_EQ(log[log.size() - 5].rfind("k=500:", 0), 0u);
}

TEST_F(EndlessRunTest, ProgressDisplayIsShownDuringARunAndUpdatedByTheTimer) {
  EXPECT_FALSE(Find<QProgressBar>("pbProgress")->isVisible());
  bool shown = false;
  // The first event pass comes before the method, the second during it.
  QTimer::singleShot(0, window.get(), [&] {
    QTimer::singleShot(0, window.get(), [&] {
      // Visibility and the timer's state exist only while the run lasts, so they are gathered into
      // one flag here and checked when the call has returned.
      shown = Find<QProgressBar>("pbProgress")->isVisible() && Find<QLabel>("lblSpeed")->isVisible() &&
              Find<QLabel>("lblMax")->isVisible() && Find<QTimer>("UpdateTimer")->isActive();
      // The tick without waiting for it: the counters and the label.
      window->UpdateTimerTimer();
      Find<QPushButton>("btnCalc")->click();
    });
  });
  window->btnCalcClick();
  EXPECT_TRUE(shown);
  EXPECT_FALSE(Find<QProgressBar>("pbProgress")->isVisible());
  EXPECT_FALSE(Find<QTimer>("UpdateTimer")->isActive());
  EXPECT_TRUE(Find<QLabel>("lblSpeed")->text().endsWith(QStringLiteral(" итераций/сек")));
  // The bar is hidden again but keeps the value of the tick, so the explicit tick can be checked
  // after the run.
  EXPECT_GT(Find<QProgressBar>("pbProgress")->value(), 0);
}

// The log after a run whose lines are wider than the page, with a progress
// tick during it, started from the result page and from the data page (the
// log is scrolled when its page shows): the start of the last line, all of
// it, also once the horizontal scroll bar has appeared.
TEST_F(EndlessRunTest, AfterARunTheLogShowsTheStartOfItsLastLineWhole) {
  // With 2500 iterations the run ends by itself, and it is still long enough for the nested timers
  // to fire during it.
  Find<QAction>("N2500")->trigger();
  SetFormula("x1+x2/1000000");
  auto* log = Find<ui::LogView>("memoResult");
  for (const char* page : {"tsResult", "tsData"}) {
    SCOPED_TRACE(page);
    Find<QTabWidget>("PageControl")->setCurrentWidget(Find<QWidget>(page));
    // A progress tick in the middle of the run shows the lines so far.
    QTimer::singleShot(0, window.get(),
                       [&] { QTimer::singleShot(0, window.get(), [&] { window->UpdateTimerTimer(); }); });
    window->btnCalcClick();
    // Layout, the appearance of the scroll bar and the scrolling that follows may each post
    // further events, so the queue is worked off several times before positions are measured.
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    ASSERT_EQ(Find<QTabWidget>("PageControl")->currentWidget(), Find<QWidget>("tsResult"));
    // A precondition of the checks below: without a horizontal scroll bar the case of a reduced
    // page height would not be tested.
    ASSERT_TRUE(log->horizontalScrollBar()->isVisible()) << "the lines are wider than the page";
    EXPECT_EQ(log->horizontalScrollBar()->value(), 0);
    // The y of this point is taken as the middle of the line, so half a line height leads to its
    // top. With a height of 16 and y=392 the line spans 384 to 400, and the viewport must be at
    // least 400 high.
    const QPoint last = log->PointOf({log->LineCount() - 1, 0});
    EXPECT_GE(last.y() - log->LineHeight() / 2, 0);
    EXPECT_LE(last.y() - log->LineHeight() / 2 + log->LineHeight(), log->viewport()->height());
    // The way back from the point to a line must give the same line, which ties the measured
    // position to the text under it.
    EXPECT_EQ(log->PositionAt(last).line, log->LineCount() - 1);
  }
}

TEST_F(WindowTest, CopyXWritesTheLastPointInTheNumberFormat) {
  window->btnCalcClick();
  Find<QAction>("miCopyX")->trigger();
  // The copied text has the six decimals of the default accuracy, whatever form the start value
  // was typed in.
  EXPECT_EQ(Start(0), QStringLiteral("0.000000"));
  SetStart(0, "1");
  SetStart(1, "2");
  ChooseMethod(5);
  window->btnCalcClick();
  Find<QAction>("miCopyX")->trigger();
  const QString x1 = Start(0);
  // Only the length is checked: one digit, the point and six decimals make 8. A minus sign or a
  // second digit before the point would make it longer.
  EXPECT_EQ(x1.size(), 8) << x1.toStdString();  // d.dddddd
  // The last point has two coordinates; after the change to three variables it no longer fits the
  // grid, so copying has to be off.
  Find<QSpinBox>("seXCount")->setValue(3);
  EXPECT_FALSE(Find<QAction>("miCopyX")->isEnabled());
}

TEST_F(WindowTest, EnterInAnInputBoxAppliesItAndStartsTheRun) {
  Find<QComboBox>("cbFunction")->setFocus();
  // setEditText changes the box only; the Return key below has to apply the text to the window's
  // formula before it starts the run.
  Find<QComboBox>("cbFunction")->setEditText("(x1-3)^2+x2^2");
  QTest::keyClick(Find<QComboBox>("cbFunction"), Qt::Key_Return);
  const std::vector<std::string> log = Log();
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log[1], "Уравнение: F(x)=(x1-3)^2+x2^2");
  EXPECT_NE(std::find(log.begin(), log.end(), std::string(minimizer::kRunTexts.reached)), log.end());
  Find<QAction>("miCopyX")->trigger();
  // Two decimals are compared, and only from above: 3.000001 passes, 2.999999 would not.
  EXPECT_EQ(Start(0).left(4), QStringLiteral("3.00")) << "the typed formula was minimised";
}

// Typed with real keys into the boxes that offer their lists as
// completions: the run uses exactly the text typed.
TEST_F(WindowTest, ARunUsesExactlyTheTextTypedInTheBoxes) {
  // The two runs fill the history with texts that share their beginning, so a completion could
  // extend what is typed next.
  SetFormula("x1^2+x2^2+1");
  window->btnCalcClick();  // the history now holds it
  SetFormula("x1^2+x2^2");
  window->btnCalcClick();
  // Selecting all first makes the typed text replace the old one. The keys are sent to the window,
  // which passes them to whatever has the focus, as with a real keyboard. toLatin1 is enough
  // because the texts are plain ASCII.
  auto type = [this](const char* box, const QString& text, Qt::Key finish) {
    auto* combo = Find<QComboBox>(box);
    combo->setFocus();
    combo->lineEdit()->selectAll();
    for (const QChar c : text) QTest::keyClick(window->windowHandle(), c.toLatin1());
    QTest::keyClick(window->windowHandle(), finish);
  };
  // This text is the beginning of both history entries. A completion accepted on leaving the box
  // would turn it into x1^2+x2^2 or the longer entry.
  type("cbFunction", "x1^2+x2", Qt::Key_Tab);
  type("cbStep", "0.0", Qt::Key_Tab);
  EXPECT_EQ(Find<QComboBox>("cbFunction")->currentText(), QStringLiteral("x1^2+x2"));
  EXPECT_EQ(Find<QComboBox>("cbStep")->currentText(), QStringLiteral("0.0"));
  // Equal to a history entry except for case: Return must neither swap in the stored spelling nor
  // add a third entry.
  type("cbFunction", "X1^2+X2^2", Qt::Key_Return);
  const std::vector<std::string> log = Log();
  ASSERT_GT(log.size(), 4u);
  EXPECT_EQ(log[1], "Уравнение: F(x)=X1^2+X2^2");
  EXPECT_EQ(log[4], "Шаг поиска: 0.0");
  EXPECT_EQ(Find<QComboBox>("cbFunction")->currentText(), QStringLiteral("X1^2+X2^2")) << "the case typed is kept";
  EXPECT_EQ(Find<QComboBox>("cbFunction")->count(), 2) << "a text already there in other letters is not added";
}

TEST_F(WindowTest, EnterInAPlotBoundEditRedrawsWithoutARun) {
  Find<QAction>("miAutoSave")->trigger();  // every run offers to save: a run would show
  SetStart(0, "1");
  SetStart(1, "1");
  window->btnCalcClick();
  // The dialog of the first run is the baseline. A second run would offer to save again and raise
  // the count to 2.
  ASSERT_EQ(dialogs.fileDialogs.size(), 1u);
  Find<QTabWidget>("PageControl")->setCurrentWidget(Find<QWidget>("tsGraph"));
  auto* edit = Find<QLineEdit>("edMaxX");
  edit->setFocus();
  edit->selectAll();
  QTest::keyClicks(edit, "2");
  // Return in this edit has to stop at the plot; in the input boxes the same key starts a run.
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_EQ(dialogs.fileDialogs.size(), 1u) << "no second run";
  EXPECT_EQ(edit->text(), QStringLiteral("2")) << "the typed bound is drawn, not fitted over";
  EXPECT_EQ(window->findChild<plot::TrajectoryPlot*>()->View().maxX, 2);
}

TEST_F(WindowTest, WithAutoFitOffTheFirstVisitOfThePlotFitsWithoutAMessage) {
  Find<QAction>("miAutoScale")->trigger();  // off
  SetStart(0, "1");
  SetStart(1, "1");
  window->btnCalcClick();
  // The second visit checks that coming back to the plot stays silent as well, now that the bounds
  // are filled.
  for (int visit = 0; visit < 2; ++visit) {
    Find<QTabWidget>("PageControl")->setCurrentWidget(Find<QWidget>("tsGraph"));
    Find<QTabWidget>("PageControl")->setCurrentWidget(Find<QWidget>("tsResult"));
  }
  EXPECT_TRUE(dialogs.messages.empty());
  EXPECT_FALSE(Find<QLineEdit>("edMaxX")->text().isEmpty());
  EXPECT_GT(window->findChild<plot::TrajectoryPlot*>()->View().scaleX, 0) << "a picture was drawn";
}

TEST_F(WindowTest, AFormulaErrorIsShownOnceWhenTheBoxIsLeft) {
  Find<QComboBox>("cbFunction")->setFocus();
  Find<QComboBox>("cbFunction")->setEditText("x1^^2");
  // Moving the focus triggers the check of the formula, and the single message comes from here.
  Find<QComboBox>("cbStep")->setFocus();  // leaves the formula box
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].caption, QStringLiteral("Optimor - Ошибка!"));
  EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("Ошибка в формуле!"));
  // Return starts a run with the formula still broken. Unlike a bad step, this does not stop the
  // run before the log: the error becomes a log line and no second dialog opens.
  QTest::keyClick(Find<QComboBox>("cbStep"), Qt::Key_Return);
  EXPECT_EQ(dialogs.messages.size(), 1u) << "the run does not ask again";
  const std::vector<std::string> log = Log();
  EXPECT_NE(std::find(log.begin(), log.end(), "ОШИБКА! Error in formula."), log.end());
}

}  // namespace
}  // namespace veltrane::testing
