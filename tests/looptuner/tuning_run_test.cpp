// SPDX-License-Identifier: GPL-3.0-or-later
#include "looptuner/tuning_run.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "looptuner/toolbox.h"
#include "shell/core/errors.h"
#include "shell/core/numtext.h"
#include "shell/core/rng.h"

namespace veltrane::looptuner {
namespace {

// Runs RunTuning end to end with a recording host in place of the window and checks what a user
// would find afterwards. The fixture fixes the generator state and owns the task, settings, run
// state, store and input page. A test changes texts or limits, calls Run, and then reads the log
// lines, the hook order, the stored trajectory and the task's KpOpt and TpOpt. The host's
// callbacks let a test act in the middle of a run: request a stop, throw after the verdict, or
// disturb the shared simulation settings.
class RecordingHost : public run::RunHost {
 public:
  std::vector<std::string> lines;
  std::vector<std::string> hooks;
  std::function<void(RecordingHost&)> onProcessEvents;
  std::function<void()> afterVerdict;
  // Two readings make a run last 1250 - 1000 = 250 ms. A test that runs again and compares the
  // time line must refill this list.
  std::vector<std::uint32_t> ticks{1000, 1250};
  RunState* state = nullptr;

  void AppendLine(std::string_view line) override { lines.emplace_back(line); }
  void ProcessEvents() override {
    if (onProcessEvents) onProcessEvents(*this);
  }
  void BeginRun() override { hooks.push_back("begin"); }
  void ClearLog() override {
    hooks.push_back("clear");
    lines.clear();
  }
  void AfterHeader() override { hooks.push_back("header"); }
  void BeforeMethod() override { hooks.push_back("method"); }
  // Records whether state.running was still set when the hook came. The plain "end" that the tests
  // expect means the run clears the flag before it calls EndRun.
  void EndRun() override { hooks.push_back(state && state->running ? "end while running" : "end"); }
  void AfterVerdict() override {
    hooks.push_back("verdict");
    if (afterVerdict) afterVerdict();
  }
  std::uint32_t Ticks() override {
    const std::uint32_t t = ticks.front();
    // The last reading is never removed, so front() stays valid however often it is called. A
    // second run on the same host reads 1250 both times and logs 0 ms.
    if (ticks.size() > 1) ticks.erase(ticks.begin());
    return t;
  }
};

class TuningRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Random::SetState(12345);
    host.state = &state;
  }
  TuningRunData Data() { return {task, settings, state, *store}; }
  run::Verdict Run() { return RunTuning(Data(), inputs, host).verdict; }
  // The log after the header (six lines) and before the verdict block.
  std::vector<std::string> IterationLines() const {
    // The four lines cut from the end are a blank, the verdict, a blank and the time. The log must
    // hold at least ten lines, or the two iterators cross. After a failed run the slice also holds
    // the blank and the error line.
    return std::vector<std::string>(host.lines.begin() + 6, host.lines.end() - 4);
  }
  // Takes the plant, period and exponent from task, which the run fills from the input texts, so
  // call it only after Run.
  std::string I(double Kp, double Tp) const {
    return FormatPattern(QualityCriterion(task.Kobj, task.Tobj, task.Delay, Kp, Tp, task.StopTime, task.Z, task.V,
                                          LoopSettings{task.dT, task.Alfa}),
                         settings.numberFormat);
  }

  TuningTask task;
  SearchSettings settings = TunivarSearchSettings();
  RunState state;
  std::unique_ptr<TrajectoryStore> store = std::make_unique<TrajectoryStore>();
  RecordingHost host;
  InputPage inputs;
};

// --- the run sequence ---------------------------------------------------

TEST_F(TuningRunTest, HeaderCopiesTheTextsAsTypedAndTheRunEndsWithItsTime) {
  inputs.task.Kobj = "1.230";
  inputs.method = 1;
  settings.maxIterations = 2;
  EXPECT_EQ(Run(), run::Verdict::kNotReached);
  const std::vector<std::string> head(host.lines.begin(), host.lines.begin() + 6);
  EXPECT_EQ(head, (std::vector<std::string>{"Коб=1.230", "Tоб=145", "Запізнювання=15", "",
                                            "Симплексний метод оптимізації", ""}));
  EXPECT_EQ(host.lines[1].substr(0, 1), "T") << "a Latin T";
  const std::vector<std::string> tail(host.lines.end() - 4, host.lines.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"", std::string(kRunTexts.notReached), "", "Час виконання: 250 мсек."}));
  EXPECT_EQ(host.hooks, (std::vector<std::string>{"begin", "clear", "header", "method", "end", "verdict"}));
  EXPECT_EQ(IterationLines().size(), 2u);
  // TunivarSearchSettings leaves this count at 0; the run sets it to the two variables Kp and Tp.
  EXPECT_EQ(settings.variableCount, 2);
  EXPECT_FALSE(state.running);
}

TEST_F(TuningRunTest, MethodItemsOtherThanTheSimplexRunTheBlindSearch) {
  // With a limit of 0 the blind search logs its start as k=0 and stops, which gives exactly one
  // line to look at.
  settings.maxIterations = 0;
  for (int item : {0, -1, 2, 7}) {
    inputs.method = item;
    Run();
    ASSERT_EQ(IterationLines().size(), 1u) << item;
    EXPECT_NE(IterationLines()[0].find(";   h="), std::string::npos) << "the blind search's line has the step";
    // An item outside the list leaves the caption line empty but does not remove it, so the header
    // stays six lines long.
    EXPECT_EQ(host.lines[4], item == 0 ? "Метод сліпого пошуку" : "") << item;
  }
}

TEST_F(TuningRunTest, ABadTextEndsTheRunBeforeAnythingChanges) {
  // ClearLog would remove this line, so finding it afterwards shows that the texts were converted
  // before the log was touched.
  host.lines = {"old log"};
  inputs.task.Tp = "abc";
  try {
    Run();
    ADD_FAILURE() << "no conversion error";
  } catch (const EConvertError& e) {
    EXPECT_STREQ(e.what(), "'abc' is not a valid floating point value");
  }
  inputs = InputPage{};
  // The second character is the letter O. All the task texts are good here, so the error can only
  // come from the step.
  inputs.step = "1O";
  EXPECT_THROW(Run(), EConvertError);
  EXPECT_EQ(host.lines, std::vector<std::string>{"old log"});
  EXPECT_TRUE(host.hooks.empty());
  EXPECT_FALSE(state.running);
}

TEST_F(TuningRunTest, TheTimeLineSurvivesTheTickWrap) {
  // The unsigned difference 0x100 - 0xFFFFFF00 wraps modulo 2^32 to 0x200, which is 512.
  host.ticks = {0xFFFFFF00u, 0x100u};
  settings.maxIterations = 0;
  Run();
  EXPECT_EQ(host.lines.back(), "Час виконання: 512 мсек.");
}

TEST_F(TuningRunTest, AFailingDrawingLeavesOutTheTimeLine) {
  settings.maxIterations = 0;
  host.afterVerdict = [] { throw EZeroDivide(); };
  EXPECT_THROW(Run(), EZeroDivide);
  // The time line is written after AfterVerdict returns, so the exception leaves the blank line
  // after the verdict as the last one.
  EXPECT_EQ(host.lines.back(), "");
  EXPECT_EQ(host.lines[host.lines.size() - 2], kRunTexts.notReached);
  EXPECT_FALSE(state.running);
}

TEST_F(TuningRunTest, AStopRequestEndsAfterTheCurrentLine) {
  for (int method : {0, 1}) {
    SCOPED_TRACE(method);
    inputs.method = method;
    int passes = 0;
    host.onProcessEvents = [&](RecordingHost&) {
      // The first pass is the driver's own, before the method starts.
      if (++passes == 4) state.abortRequested = true;
    };
    EXPECT_EQ(Run(), run::Verdict::kAborted);
    const std::vector<std::string> lines = IterationLines();
    // The second method also gets its three lines, although the first run left abortRequested set:
    // a new run has to clear the flag.
    ASSERT_EQ(lines.size(), 3u);
    // Passes 2, 3 and 4 each follow one logged line. The blind search numbers from 0 and so stops
    // at k=2, the simplex numbers from 1 and stops at k=3.
    EXPECT_EQ(lines.back().substr(0, 3), method == 0 ? "k=2" : "k=3");
    EXPECT_EQ(host.lines[host.lines.size() - 3], kRunTexts.aborted);
    const int k = state.currentIteration;
    EXPECT_EQ(task.KpOpt, static_cast<double>(store->Kp(k)));
    EXPECT_EQ(task.TpOpt, static_cast<double>(store->Tp(k)));
  }
}

// The entry's needs say what the method reads: its iterations change with
// the step or the generator's state exactly when its entry says so.
TEST_F(TuningRunTest, EachMethodReadsWhatItsEntryNeeds) {
  settings.maxIterations = 30;
  for (std::size_t item = 0; item < kMethodList.size(); ++item) {
    const MethodEntry& entry = kMethodList[item];
    inputs.method = static_cast<int>(item);
    // Sets both the step and the generator state before each run, so two results can differ only
    // through the argument that was changed.
    const auto iterations = [this](const char* step, std::uint32_t generatorState) {
      inputs.step = step;
      Random::SetState(generatorState);
      Run();
      return IterationLines();
    };
    SCOPED_TRACE(entry.caption);
    const std::vector<std::string> plain = iterations("10", 12345);
    // Comparing the inequality with the flag tests both directions: a method that reads the step
    // without declaring it fails just as one that declares it and ignores it.
    EXPECT_EQ(iterations("5", 12345) != plain, entry.needs.step) << "another step";
    EXPECT_EQ(iterations("10", 54321) != plain, entry.needs.seed) << "another generator state";
  }
}

// --- errors ---------------------------------------------------------------

TEST_F(TuningRunTest, AnErrorIsLoggedAndKeepsTheLastResult) {
  struct Case {
    const char* name;
    std::string TaskTexts::*field;
    const char* text;
    const char* line;
  };
  // A period of 0.001 up to time 300 needs 300 / 0.001 + 1 = 300001 steps, more than the 250001
  // the model holds. The zeros fail as divisions instead.
  const Case cases[] = {
      {"Tp 0", &TaskTexts::Tp, "0", "ПОМИЛКА! Floating point division by zero"},
      {"dT 0", &TaskTexts::dT, "0", "ПОМИЛКА! Floating point division by zero"},
      {"too many steps", &TaskTexts::dT, "0.001",
       "ПОМИЛКА! Перевищено ємність моделі об'єкта: симуляція до часу 300 з періодом квантування 0.001 "
       "потребує 300001 кроків, а модель вміщує не більше 250001. Зменшіть час симуляції або збільшіть "
       "період квантування."},
  };
  for (int method : {0, 1}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (method == 0 ? " blind" : " simplex"));
      inputs = InputPage{};
      inputs.method = method;
      inputs.task.*c.field = c.text;
      // Values no run here would produce, so a result stored by a failing run would show.
      task.KpOpt = 7;
      task.TpOpt = 8;
      EXPECT_EQ(Run(), run::Verdict::kNotReached);
      // Header, the empty line and the error line, then the verdict block.
      ASSERT_EQ(host.lines.size(), 12u);
      EXPECT_EQ(host.lines[6], "");
      EXPECT_EQ(host.lines[7], c.line);
      EXPECT_EQ(host.lines[9], kRunTexts.notReached);
      EXPECT_EQ(task.KpOpt, 7);
      EXPECT_EQ(task.TpOpt, 8);
    }
  }
}

TEST_F(TuningRunTest, ATrialAtTpZeroEndsTheRunWithTheErrorLine) {
  // A generator state whose next draw is 500 makes the first direction
  // (0, +-1) exactly, so a start 10 away from Tp = 0 steps right onto it.
  std::uint32_t inverse = 134775813u;
  // Newton's iteration for the inverse of an odd number modulo 2^32. The number itself is a
  // correct start in the lowest 3 bits, and each round doubles that: 6, 12, 24, 48. Unsigned
  // wrap-around does the modulo.
  for (int i = 0; i < 5; ++i) inverse *= 2u - 134775813u * inverse;
  // Solves the generator's step, multiply by 134775813 and add 1, backwards. The next state
  // becomes 0x80000000 + 1000000, just over half of the 32-bit range, which a draw below 1000
  // scales to 500.
  const std::uint32_t seed = (0x80000000u + 1000000u - 1u) * inverse;
  Random::SetState(seed);
  ASSERT_EQ(Random::Next(1000), 500u);
  const int r2 = 500 - static_cast<int>(Random::Next(1000));
  ASSERT_NE(r2, 0);
  // The first component is 500 - 500 = 0, so the move is along Tp alone and its sign is that of
  // r2. A positive r2 goes from -10 up to 0, a negative one from 10 down to 0.
  inputs.task.Tp = r2 > 0 ? "-10" : "10";
  task.KpOpt = 3;
  // The two draws above advanced the generator, so the state has to be set again for the run to
  // repeat them.
  Random::SetState(seed);
  Run();
  // Six header lines, the k=0 line, a blank, the error line and the four closing lines make 13.
  ASSERT_EQ(host.lines.size(), 13u);
  EXPECT_EQ(host.lines[6].substr(0, 20), "k=0:     Kp=5.500;  ");
  EXPECT_EQ(host.lines[7], "");
  EXPECT_EQ(host.lines[8], "ПОМИЛКА! Floating point division by zero");
  // The trial's setting is stored before its criterion is computed, so it is in the store although
  // the evaluation failed.
  EXPECT_EQ(store->Tp(1), 0);
  EXPECT_EQ(task.KpOpt, 3);
}

// --- the methods on the loop's criterion ----------------------------------

TEST_F(TuningRunTest, BlindSearchLogLinesToTheCharacter) {
  settings.maxIterations = 3;
  Run();
  const std::vector<std::string> lines = IterationLines();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "k=0:     Kp=5.500;   Tp=100.000;   h=10.000;   I=" + I(5.5, 100));
  for (int k = 1; k <= 3; ++k) {
    const std::string Kp = FormatPattern(store->Kp(k), "0.000");
    const std::string Tp = FormatPattern(store->Tp(k), "0.000");
    // The expected text uses the step left at the end of the run for all three lines, so the seed
    // must be one where no halving falls between them.
    EXPECT_EQ(lines[k], "k=" + std::to_string(k) + ":     Kp=" + Kp + ";   Tp=" + Tp +
                            ";   h=" + FormatPattern(settings.step, "0.000") +
                            ";   I=" + I(static_cast<double>(store->Kp(k)), static_cast<double>(store->Tp(k))));
  }
  EXPECT_EQ(task.KpOpt, static_cast<double>(store->Kp(3)));
}

TEST_F(TuningRunTest, BlindSearchOnAFlatCriterionCountsFailuresByTheRule) {
  // With no plant gain the output stays 0: every trial is equal, so it fails.
  inputs.task.Kobj = "0";
  Random::SetState(777);
  EXPECT_EQ(Run(), run::Verdict::kCriterionReached);
  // Halvings at the 20th failure and every 19th after it; once the step is
  // below twice the accuracy the next halving takes 199 more: 20 + 12*19 + 199.
  const int trials = 447;
  Random::SetState(777);
  long double r1 = 0, r2 = 0;
  for (int t = 0; t < trials; ++t) {
    // Repeats the method's draws: a pair of zeros has no direction and is drawn again. After the
    // loop r1 and r2 hold the last trial's pair, which the expected second line is built from.
    do {
      r1 = 500 - static_cast<int>(Random::Next(1000));
      r2 = 500 - static_cast<int>(Random::Next(1000));
    } while (r1 == 0 && r2 == 0);
  }
  const std::uint32_t expectedState = Random::State();
  // One halving at failure 20, twelve more at every 19th and one after the last 199 make 14, and
  // 2^14 is 16384. The result, about 0.0006, is the first step below the accuracy 0.001.
  EXPECT_EQ(settings.step, 10.0L / 16384);
  const std::vector<std::string> lines = IterationLines();
  ASSERT_EQ(lines.size(), 2u);
  // An equal last trial is kept: the second line is that trial, made with the
  // step of before the last halving.
  const long double length = std::sqrt(r1 * r1 + r2 * r2);
  const long double h = 10.0L / 8192;
  const long double Kp = 5.5L + h * (r1 / length);
  const long double Tp = 100.0L + h * (r2 / length);
  // The criterion is that of the start because a plant without gain gives the same value for every
  // setting. The step 10/8192, about 0.00122, prints as 0.001.
  EXPECT_EQ(lines[1], "k=1:     Kp=" + FormatPattern(Kp, "0.000") + ";   Tp=" + FormatPattern(Tp, "0.000") +
                          ";   h=0.001;   I=" + I(5.5, 100));
  Random::SetState(777);
  // The first run left settings.step at 10/16384. Equal draws show that the run takes the step
  // from the input text again.
  Run();
  EXPECT_EQ(Random::State(), expectedState) << "draws of a second identical run";
  EXPECT_EQ(task.KpOpt, static_cast<double>(Kp));
}

TEST_F(TuningRunTest, IterationLimitsAtAndBelowZero) {
  struct Case {
    int method, limit;
    std::size_t lines;
  };
  // The blind search logs k=0 before it counts, so limit 0 still gives a line and only a negative
  // limit gives none. The simplex starts at k=1 and logs nothing for a limit of 0 or less.
  const Case cases[] = {{0, -1, 0}, {0, 0, 1}, {1, 0, 0}, {1, -5, 0}, {1, 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.method) + " limit " + std::to_string(c.limit));
    inputs.method = c.method;
    settings.maxIterations = c.limit;
    task.KpOpt = 9;
    EXPECT_EQ(Run(), run::Verdict::kNotReached);
    EXPECT_EQ(IterationLines().size(), c.lines);
    // Only an end through the iteration checks stores the result.
    EXPECT_EQ(task.KpOpt, c.lines == 0 ? 9 : static_cast<double>(store->Kp(state.currentIteration)));
  }
}

TEST_F(TuningRunTest, SimplexWithStepZeroEndsAfterOneLine) {
  inputs.method = 1;
  inputs.step = "0";
  EXPECT_EQ(Run(), run::Verdict::kCriterionReached);
  // With a step of 0 the start simplex has no extent, so the accuracy is met at the first check
  // and the start is the result.
  EXPECT_EQ(IterationLines(), std::vector<std::string>{"k=1:     Kp=5.500;   Tp=100.000;   I=" + I(5.5, 100)});
  EXPECT_EQ(task.KpOpt, 5.5);
  EXPECT_EQ(task.TpOpt, 100);
}

TEST_F(TuningRunTest, DefaultRunsConvergeAndReportTheirLastSetting) {
  for (int method : {0, 1}) {
    SCOPED_TRACE(method);
    inputs.method = method;
    EXPECT_EQ(Run(), run::Verdict::kCriterionReached);
    const std::vector<std::string> lines = IterationLines();
    const int k = state.currentIteration;
    // The blind search also logs k=0, so it has one line more than its last index.
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(method == 0 ? k + 1 : k));
    EXPECT_EQ(task.KpOpt, static_cast<double>(store->Kp(k)));
    EXPECT_EQ(task.TpOpt, static_cast<double>(store->Tp(k)));
    // The tuned loop is better than the start.
    EXPECT_LT(store->Value(k), store->Value(0));
    EXPECT_EQ(lines.back().substr(0, 2 + std::to_string(k).size()), "k=" + std::to_string(k));
  }
}

TEST_F(TuningRunTest, MethodsUseTheTaskPeriodWhateverIsDrawnMeanwhile) {
  for (int method : {0, 1}) {
    SCOPED_TRACE(method);
    inputs.method = method;
    inputs.task.dT = "0.1";
    inputs.task.Alfa = "2";
    settings.maxIterations = 30;
    Random::SetState(99);
    host.ticks = {1000, 1250};
    Run();
    const std::vector<std::string> quiet = host.lines;
    EXPECT_EQ(SimulationSettings().period, 0.1);
    EXPECT_EQ(SimulationSettings().exponent, 2);
    // A drawing between iterations builds loops with its own period.
    host.onProcessEvents = [](RecordingHost&) {
      // With this period the delay of 15 is 15 * 504 / 300 = 25.2 periods, held as 25; the task's
      // own 0.1 would make it 150. A method that read the shared period at each evaluation would
      // log other values.
      SimulationSettings().period = 300.0 / 504;
      TObj plant(1.23, 145, 15);
      EXPECT_EQ(plant.D(), 25);
    };
    Random::SetState(99);
    // The first run used up the reading 1000. Without a refill the time lines would differ and the
    // comparison would fail for that reason alone.
    host.ticks = {1000, 1250};
    Run();
    EXPECT_EQ(host.lines, quiet);
    host.onProcessEvents = nullptr;
  }
  // These settings are shared by the whole process and both runs changed them; later tests expect
  // the defaults.
  SimulationSettings() = LoopSettings{};
}

}  // namespace
}  // namespace veltrane::looptuner
