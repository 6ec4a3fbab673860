// SPDX-License-Identifier: GPL-3.0-or-later
// Runs from the window: the logs of both methods against tunivar-cli's,
// both plots on their pixels, the stop press, a first run whose search
// fails, the copy of the found setting, what a run disables, and a press
// during a trajectory drawing.
#include <QTabWidget>
#include <cmath>
#include <cstdio>
#include <optional>

#include "looptuner/process_plot_math.h"
#include "looptuner/tuning_run.h"
#include "shell/core/numtext.h"
#include "shell/plot/graph_image.h"
#include "shell/plot/plot_canvas.h"
#include "tunivar_fixture.h"

namespace veltrane::testing {
namespace {

// tunivar-cli's standard output, line by line.
std::vector<std::string> CliLog(const std::vector<std::string>& args) {
  // The command goes through the shell, so each argument is wrapped in single quotes. That keeps
  // spaces and dots literal, but requires that no argument holds a single quote itself.
  std::string command = TUNIVAR_CLI;
  for (const std::string& arg : args) command += " '" + arg + "'";
  std::vector<std::string> lines;
  FILE* pipe = popen(command.c_str(), "r");
  // A pipe that can't be opened gives an empty list, which the size check in
  // ExpectSameLogUpToTheTime then turns into a failure.
  if (pipe == nullptr) return lines;
  std::string line;
  // The int keeps EOF distinct from every byte value. A line is stored only at its newline, so
  // text after the last newline would be dropped.
  for (int c; (c = std::fgetc(pipe)) != EOF;) {
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
    } else {
      line.push_back(static_cast<char>(c));
    }
  }
  pclose(pipe);
  return lines;
}

// The run time differs from run to run; everything before it must not.
void ExpectSameLogUpToTheTime(std::vector<std::string> window, std::vector<std::string> cli) {
  // These stop the helper before back() and pop_back() touch an empty vector. ASSERT returns from
  // this function only, so the calling test goes on with its next line.
  ASSERT_GT(window.size(), 10u);
  ASSERT_GT(cli.size(), 10u);
  // rfind with position 0 can match only at the start, so this is a prefix test that doesn't
  // search the rest of the line.
  EXPECT_EQ(window.back().rfind("Час виконання: ", 0), 0u) << window.back();
  EXPECT_EQ(cli.back().rfind("Час виконання: ", 0), 0u) << cli.back();
  window.pop_back();
  cli.pop_back();
  EXPECT_EQ(window, cli);
}

// One row describes the same run twice: method is the index chosen in the window and cliMethod the
// word for the command line, so the two must name the same method. The step stays a text because
// it is typed into the field and passed as an argument unchanged.
struct MethodCase {
  int method;
  const char* cliMethod;
  bool disturbance;
  int accuracy;
  const char* step;
};

class MethodRunTest : public TunivarWindowTest, public ::testing::WithParamInterface<MethodCase> {};

// The window and the command line tool get the same seed, method, accuracy, step and channel, so
// their logs must agree in every line but the last. The checks after that read the finished
// window: its log, buttons and page first, then the pixels of both plots.
TEST_P(MethodRunTest, TheWindowWritesTunivarClisLogAndDrawsBothPlots) {
  const MethodCase& c = GetParam();
  ChooseMethod(c.method);
  ChooseAccuracy(c.accuracy);
  Type("cbStep", c.step);
  if (c.disturbance) Find<QRadioButton>("rbByV")->setChecked(true);
  // Both sides must start from the same seed, or the searches would draw different points and the
  // logs could not be compared.
  constexpr std::uint32_t kSeed = 20240601;
  Run(kSeed);
  std::vector<std::string> cli = {"run",       "--seed",     std::to_string(kSeed),      "--method",
                                  c.cliMethod, "--accuracy", std::to_string(c.accuracy), "--step",
                                  c.step};
  // The channel is named only when it differs from the one the window starts with, so the other
  // cases also compare the defaults of both programs.
  if (c.disturbance) cli.insert(cli.end(), {"--channel", "disturbance"});
  ExpectSameLogUpToTheTime(Log(), CliLog(cli));
  EXPECT_EQ(Log()[0], "Коб=1.23");
  EXPECT_EQ(Log()[4], std::string(looptuner::kMethodItems[static_cast<std::size_t>(c.method)]));
  EXPECT_FALSE(window->Running());
  EXPECT_EQ(Find<QPushButton>("btnCalc")->text(), QStringLiteral("Розрахувати"));
  EXPECT_EQ(CurrentPage(), Find<QWidget>("tsResult"));
  EXPECT_TRUE(window->HasResult());
  EXPECT_TRUE(Find<QAction>("miCopy")->isEnabled());

  // The transient responses were drawn after the run, on their page's
  // size: the typed setting's in blue, the found one's in red over it.
  const looptuner::ProcessDrawing& drawing = Process()->LastDrawing();
  ASSERT_FALSE(drawing.samples.empty());
  EXPECT_TRUE(drawing.withResult);
  // Looks for the sample where the two curves lie furthest apart. Red is painted over blue, so
  // where the curves meet the blue pixel would be hidden and the second check below would fail.
  const looptuner::ProcessSample* apart = &drawing.samples[1];
  for (const looptuner::ProcessSample& sample : drawing.samples)
    if (std::abs(sample.before - sample.after) > std::abs(apart->before - apart->after)) apart = &sample;
  const QImage& responses = Process()->Picture();
  // The curve's height is cut to a whole pixel row by the cast, and the column comes from the
  // sample itself. The optional is dereferenced unchecked, so both values must lie where ProcessY
  // can map them.
  EXPECT_EQ(responses.pixel(apart->column, static_cast<int>(*looptuner::ProcessY(drawing.view, apart->after))),
            plot::kRed);
  EXPECT_EQ(responses.pixel(apart->column, static_cast<int>(*looptuner::ProcessY(drawing.view, apart->before))),
            plot::kBlue);

  // The trajectory page draws the path, fitted, ending at the found setting.
  ShowPage("tsGraph");
  const plot::GraphView& view = Graph()->View();
  // The mappings below need a fitted view, so a zero scale ends the test here.
  ASSERT_NE(view.scaleX, 0);
  EXPECT_GT(CountPixels(Graph()->Picture(), plot::kRed), 20);
  const std::int64_t x = *plot::GraphX(view, window->Task().KpOpt);
  const std::int64_t y = *plot::GraphY(view, window->Task().TpOpt);
  // The pixel one column left of and one row above the mapped point is tested, where the last
  // point's blue marker shows.
  EXPECT_EQ(Graph()->Picture().pixel(static_cast<int>(x - 1), static_cast<int>(y - 1)), plot::kBlue)
      << "the last point's marker";
  EXPECT_FALSE(Graph()->PlotStale());
}

// Each method runs once on each channel. Accuracy index and step vary as well, so that the number
// of decimals in the log and the reading of "0.5" are compared too.
INSTANTIATE_TEST_SUITE_P(EachMethod, MethodRunTest,
                         ::testing::Values(MethodCase{looptuner::kBlindSearchItem, "blind", false, 2, "10"},
                                           MethodCase{looptuner::kSimplexItem, "simplex", false, 2, "10"},
                                           MethodCase{looptuner::kBlindSearchItem, "blind", true, 4, "5"},
                                           MethodCase{looptuner::kSimplexItem, "simplex", true, 1, "0.5"}));

// The lambda runs while the search is under way. It records the window's state, presses the button
// a second time, and leaves the effects of the press to be checked once the run has returned.
TEST_F(LongRunTest, ASecondPressOnlyRequestsTheStop) {
  bool sawRunningState = false;
  std::size_t linesAtPress = 0;
  DuringTheRun([&] {
    // The whole state is read before the click, because the press changes what the run does next.
    // The settings and help menus stay usable, while the data page, the file menu and the limit
    // menu are locked.
    sawRunningState = window->Running() && Find<QPushButton>("btnCalc")->text() == QStringLiteral("Припинити") &&
                      !Find<QWidget>("tsData")->isEnabled() && !Find<QMenu>("miFile")->isEnabled() &&
                      !Find<QMenu>("miMax")->isEnabled() && Find<QMenu>("miSettings")->isEnabled() &&
                      Find<QMenu>("N1")->isEnabled() && Find<QAction>("miAutoSave")->isEnabled() &&
                      Find<QMenu>("miHelp")->isEnabled() && !Process()->imgProcess->isEnabled() &&
                      Find<QProgressBar>("pbProgress")->isVisible();
    linesAtPress = Find<ui::LogView>("memoResult")->LineCount();
    Find<QPushButton>("btnCalc")->click();
    EXPECT_EQ(Find<ui::LogView>("memoResult")->LineCount(), linesAtPress) << "the press writes nothing itself";
  });
  EXPECT_TRUE(sawRunningState);
  const std::vector<std::string> log = Log();
  ASSERT_GE(log.size(), 10u);
  // The abort text stands third from the end, with two closing lines after it.
  EXPECT_EQ(log[log.size() - 3], std::string(looptuner::kRunTexts.aborted));
  // With 20 lines at the press the log ends with 24. The abort text is then at index 21, so index
  // 20 is the only line written between the press and that text.
  EXPECT_EQ(log.size(), linesAtPress + 4) << "the method ends after the iteration of the press";
  EXPECT_FALSE(window->Running());
  EXPECT_TRUE(Find<QWidget>("tsData")->isEnabled());
  EXPECT_TRUE(Find<QMenu>("miFile")->isEnabled());
  EXPECT_TRUE(Find<QAction>("miLoad")->isEnabled());
  EXPECT_TRUE(Find<QMenu>("miMax")->isEnabled());
  EXPECT_FALSE(Find<QProgressBar>("pbProgress")->isVisible());
  EXPECT_TRUE(window->HasResult()) << "a stopped search ended through its checks";
}

// Automatic saving is switched on first, since without it the stopped run would have no save offer
// whose place in the order could be checked.
TEST_F(LongRunTest, TheSessionsEndStopsTheRunAndClosesTheWindowAfterItsSaveOfferWithItsSettingsWritten) {
  Find<QAction>("miAutoSave")->trigger();
  EndTheSessionDuringARun(looptuner::kRunTexts.aborted);
  EXPECT_EQ(dialogs.fileDialogs.size(), 1u) << "the save offer came first";
  EXPECT_EQ(Stored().ReadStringDef("StopTime", ""), "1000");
  EXPECT_EQ(Stored().ReadIntegerDef("AutoSave", 0), 1);
}

// The same key is sent again after the run and does open a dialog. This shows that the empty list
// during the run comes from the lock and not from key events that never reached the window.
TEST_F(LongRunTest, TheFileMenusShortcutsDoNothingDuringARun) {
  DuringTheRun([&] {
    QTest::keyClick(window.get(), Qt::Key_O, Qt::ControlModifier);
    QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier);
    QTest::keyClick(window.get(), Qt::Key_R, Qt::ControlModifier);
  });
  EXPECT_TRUE(dialogs.fileDialogs.empty()) << "no load, no save during the run";
  // An answer without a path stands for a cancelled dialog, so nothing is loaded.
  dialogs.files.push_back(std::nullopt);
  QTest::keyClick(window.get(), Qt::Key_O, Qt::ControlModifier);
  EXPECT_EQ(dialogs.fileDialogs.size(), 1u) << "after the run the load is offered";
}

TEST_F(LongRunTest, TheProgressDisplayCountsTheIterations) {
  int barMaximum = 0;
  DuringTheRun([&] {
    barMaximum = Find<QProgressBar>("pbProgress")->maximum();
    window->UpdateTimerTimer();  // the tick without waiting for it
  });
  EXPECT_EQ(barMaximum, 250000);
  EXPECT_EQ(Find<QLabel>("lblMax")->text(), QStringLiteral("250 000"));
  // The figure depends on the machine's speed, so only the unit after it is compared.
  EXPECT_TRUE(Find<QLabel>("lblSpeed")->text().endsWith(QStringLiteral(" ітерацій/сек")));
  EXPECT_FALSE(Find<QTimer>("UpdateTimer")->isActive());
}

// A Tp of 0 makes the search divide by zero. The error goes into the log, and the run still writes
// its closing lines, shows the result page and makes its save offer. Only the things that need a
// found setting stay off: the copy action, the red curve and HasResult.
TEST_F(TunivarWindowTest, AFirstRunWhoseSearchFailsStillEndsAsEveryRunDoes) {
  Find<QAction>("miAutoSave")->trigger();
  Type("edTp", "0");
  Run(1);
  const std::vector<std::string> log = Log();
  ASSERT_GE(log.size(), 11u);
  // Counted from the end, because the number of lines before the error is not what is tested. The
  // size check above keeps these indices in range.
  EXPECT_EQ(log[log.size() - 5], "ПОМИЛКА! Floating point division by zero");
  EXPECT_EQ(log[log.size() - 3], std::string(looptuner::kRunTexts.notReached));
  EXPECT_EQ(log.back().rfind("Час виконання: ", 0), 0u);
  // The typed setting's response fails as the search did: reported once.
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].caption, QStringLiteral("Tunivar"));
  EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("Floating point division by zero"));
  ASSERT_EQ(dialogs.fileDialogs.size(), 1u) << "the save offer follows";
  EXPECT_EQ(CountPixels(Process()->Picture(), plot::kRed), 0) << "no response of a result that does not exist";
  EXPECT_FALSE(Find<QAction>("miCopy")->isEnabled());
  EXPECT_FALSE(window->HasResult());
  EXPECT_EQ(CurrentPage(), Find<QWidget>("tsResult"));
  EXPECT_TRUE(Find<QToolButton>("sbDrawGraph")->isEnabled()) << "the path so far can be drawn";
  EXPECT_FALSE(Find<ui::LogView>("memoResult")->InUpdate());
}

// A box left open after a run is no run time: the time line is written
// before the report, which comes before the page switch and the save offer.
TEST_F(TunivarWindowTest, TheReportOfAFailedDrawingComesAfterTheTimeLine) {
  Find<QAction>("miAutoSave")->trigger();
  // The explicit std::pair in the first entry fixes the element type, which the bare braces of the
  // others then take.
  for (const auto& [field, text] : {std::pair{"edTp", "0"}, {"cbStopTime", "0"}, {"cbStopTime", "-5"}}) {
    SCOPED_TRACE(std::string(field) + " = " + text);
    // Both fields get valid values before one is spoiled. Otherwise the "0" left in edTp by the
    // first case would still be there in the two cases about the stop time.
    Type("edTp", "40");
    Type("cbStopTime", "200");
    Type(field, QString::fromLatin1(text));
    // Each run must begin away from the result page, or the page seen at the box could not show
    // that the switch comes later.
    ShowPage("tsData");
    dialogs.messages.clear();
    dialogs.fileDialogs.clear();
    std::string lastLineAtTheBox;
    QWidget* pageAtTheBox = nullptr;
    // Starts at 1 so that a callback that was never called can't pass the check for 0 below.
    std::size_t offersAtTheBox = 1;
    dialogs.onMessage = [&](const ShownMessage&) {
      lastLineAtTheBox = Log().back();
      pageAtTheBox = CurrentPage();
      offersAtTheBox = dialogs.fileDialogs.size();
    };
    Run(1);
    // The callback holds references to locals of this loop pass, so it must be gone before they
    // are.
    dialogs.onMessage = {};
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(lastLineAtTheBox.rfind("Час виконання: ", 0), 0u) << lastLineAtTheBox;
    EXPECT_EQ(lastLineAtTheBox, Log().back()) << "nothing written after the box";
    EXPECT_EQ(pageAtTheBox, Find<QWidget>("tsData"));
    EXPECT_EQ(offersAtTheBox, 0u);
    EXPECT_EQ(dialogs.fileDialogs.size(), 1u) << "the save offer after the box";
    EXPECT_EQ(CurrentPage(), Find<QWidget>("tsResult"));
  }
}

// The copy formats the found numbers with the accuracy chosen at that moment, not the one the run
// used. Three decimals come first; index 7 then gives eight from the same result, without a new
// run.
TEST_F(TunivarWindowTest, CopyWritesTheFoundSettingWithTheAccuracysDecimals) {
  Run(7);
  Find<QAction>("miCopy")->trigger();
  const looptuner::TuningTask& task = window->Task();
  EXPECT_EQ(Text("edKp").toStdString(), FormatPattern(task.KpOpt, "0.000"));
  EXPECT_EQ(Text("edTp").toStdString(), FormatPattern(task.TpOpt, "0.000"));
  // section('.', 1) is the text after the first point, so its size is the number of decimals.
  EXPECT_EQ(Text("edKp").section('.', 1).size(), 3);
  ChooseAccuracy(7);
  Find<QAction>("miCopy")->trigger();
  EXPECT_EQ(Text("edKp").section('.', 1).size(), 8);
  EXPECT_EQ(Text("edTp").toStdString(), FormatPattern(task.TpOpt, "0.00000000"));
  EXPECT_EQ(task.Kp, 5.5) << "only the texts change";
}

TEST_F(TunivarWindowTest, AMethodIndexOutsideTheListRunsTheBlindSearch) {
  ChooseMethod(-1);
  Run(3);
  const std::vector<std::string> log = Log();
  ASSERT_GT(log.size(), 6u);
  EXPECT_EQ(log[4], "");
  EXPECT_EQ(log[6].rfind("k=0:", 0), 0u) << log[6];
}

// A press of the calculate button while the trajectory is drawn at a run's
// end: the drawing stops, the run's own save offer still sees its own log,
// and the next run starts after the first has wholly ended.
TEST_F(TunivarWindowTest, APressDuringADrawingStartsTheRunAfterItNeverInsideIt) {
  Find<QAction>("miAutoSave")->trigger();
  // The trajectory is drawn at a run's end when its page is shown, so the page is opened
  // beforehand.
  ShowPage("tsGraph");
  // Every event pass checks for a drawing; the first one found gets the press.
  QTimer presser;
  presser.setInterval(0);
  bool pressedDuringDrawing = false;
  QObject::connect(&presser, &QTimer::timeout, [&] {
    if (!Graph()->Drawing()) return;
    // Stopped before the click, so that exactly one press is made even if the click lets further
    // events run.
    presser.stop();
    pressedDuringDrawing = true;
    Find<QPushButton>("btnCalc")->click();
  });
  std::vector<std::vector<std::string>> logsAtOffers;
  std::vector<bool> runningAtOffers;
  dialogs.onFileDialog = [&](const ShownFileDialog&) {
    // A real dialog runs the event loop while it is open.
    const std::vector<std::string> before = Log();
    // Two event passes give a deferred run the chance to start inside the open dialog. If it did,
    // the log would no longer equal the copy taken just before.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(Log(), before) << "no run inside the save offer";
    logsAtOffers.push_back(before);
    runningAtOffers.push_back(window->Running());
  };
  presser.start();
  Run(11);
  EXPECT_TRUE(pressedDuringDrawing);
  ASSERT_EQ(logsAtOffers.size(), 1u) << "the deferred run waits for the first to return";
  const std::vector<std::string> first = Log();
  EXPECT_EQ(logsAtOffers[0], first);
  EXPECT_FALSE(Graph()->Drawing());
  // The limit of 20 passes makes a run that never starts fail the next check instead of hanging
  // the test.
  for (int i = 0; i < 20 && logsAtOffers.size() < 2; ++i) QCoreApplication::processEvents();
  ASSERT_EQ(logsAtOffers.size(), 2u) << "then it runs, once";
  EXPECT_EQ(runningAtOffers, (std::vector<bool>{false, false}));
  EXPECT_EQ(logsAtOffers[1], Log());
  // One more pass would bring out a third run, had the single press been queued twice.
  QCoreApplication::processEvents();
  EXPECT_EQ(logsAtOffers.size(), 2u);
}

}  // namespace
}  // namespace veltrane::testing
