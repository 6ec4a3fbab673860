// SPDX-License-Identifier: GPL-3.0-or-later
#include "minimizer/minimization_run.h"

#include <gtest/gtest.h>

#include <functional>

#include "minimizer_fixture.h"

namespace veltrane::minimizer::testing {
namespace {

using run::Verdict;

// Drives RunMinimization without a window and checks the log, verdict and flags it leaves behind.
// The fixture owns the evaluators, settings, state, store and buffer host; Run lends them to one
// run, so a test prepares them first and reads the results from the same objects afterwards. A log
// is a header, the method's own lines and a four-line verdict block, and the fixed offsets in the
// tests rest on that layout. Tests that run more than once clear the log between runs, because the
// buffer belongs to the fixture.
class RunSequence : public MinimizerTest {
 protected:
  // The two texts differ on purpose: "1.0" must come back in the header as typed, not as a
  // reformatted number. The evaluator gets its formula separately from the page, whose text serves
  // the header, so a test that changes only one of them runs one formula and prints another.
  RunSequence() {
    page.startValues = {"1", "1.0"};
    SetObjective(page.formula);
  }
  RunResult Run() {
    run::WindowlessHost runHost(host);
    return RunMinimization({function, function2, differentiator, settings, state, *store}, page, runHost);
  }
  // The log lines between the header and the verdict block.
  std::vector<std::string> Tail(std::size_t count) const {
    // Counts from the end, so it works for a method log of whatever length. The last four lines
    // are blank, verdict, blank, time: Tail(4)[1] and Tail(3)[0] are both the verdict. The count
    // must not exceed the number of logged lines, or the first iterator falls before the buffer.
    return {host.lines.end() - static_cast<std::ptrdiff_t>(count), host.lines.end()};
  }

  InputPage page;
};

TEST_F(RunSequence, HeaderVerdictAndTime) {
  const RunResult result = Run();
  EXPECT_FALSE(result.inputError);
  EXPECT_TRUE(result.outcome.EndedWithoutError());
  EXPECT_EQ(result.outcome.verdict, Verdict::kCriterionReached);
  // Two variables make seven header lines: method, equation, x1, x2, step, accuracy and a blank.
  // The method's first line is therefore at index 7.
  const std::vector<std::string> header(host.lines.begin(), host.lines.begin() + 7);
  EXPECT_EQ(header, (std::vector<std::string>{"Простейший градиентный метод", "Уравнение: F(x)=x1^2+x2^2", "x1=1",
                                              "x2=1.0", "Шаг поиска: 0.1", "Точность: 1.0E-6", ""}));
  EXPECT_EQ(host.lines[7], "k=0:     X=(1.000000, 1.000000);   grad=(2.000000, 2.000000);   F=2.000000");
  const std::vector<std::string> tail = Tail(4);
  EXPECT_EQ(tail[0], "");
  EXPECT_EQ(tail[1], "Критерий останова достигнут.");
  EXPECT_EQ(tail[2], "");
  const std::string prefix = "Время выполнения: ", suffix = " мсек.";
  // This has to be an assertion that stops the test: the substr below subtracts both lengths, and
  // without the prefix and suffix the unsigned difference could wrap.
  ASSERT_TRUE(tail[3].starts_with(prefix) && tail[3].ends_with(suffix)) << tail[3];
  const std::string ms = tail[3].substr(prefix.size(), tail[3].size() - prefix.size() - suffix.size());
  EXPECT_FALSE(ms.empty());
  EXPECT_EQ(ms.find_first_not_of("0123456789"), std::string::npos) << ms;
  // A step of 0.1 on x1^2+x2^2 multiplies each coordinate by 1 - 0.1*2 = 0.8. The gradient's
  // length 2.83*0.8^k is about 1.14e-6 at k=66 and 9.1e-7 at k=67, the first below 1e-6, so k=0 to
  // 67 gives 68 lines.
  EXPECT_EQ(host.lines.size(), 7u + 68 + 4);
  EXPECT_FALSE(state.running);
  EXPECT_EQ(settings.variableCount, 2);
  EXPECT_EQ(settings.step, 0.1L);
}

TEST_F(RunSequence, VerdictFollowsTheFlags) {
  struct Case {
    const char* name;
    int method;
    const char* formula;
    int maxIterations;
    int stopAfterLine;  // -1: no stop request
    Verdict verdict;
    std::string_view line;
  };
  const Case cases[] = {
      {"limit", 1, "x1^2+x2^2", 10, -1, Verdict::kNotReached, kRunTexts.notReached},
      {"criterion", 1, "x1^2+x2^2", 10000, -1, Verdict::kCriterionReached, kRunTexts.reached},
      {"stop", 1, "x1^2+x2^2", 10000, 5, Verdict::kAborted, kRunTexts.aborted},
      // A constant objective meets the simplex criterion in iteration 1; a
      // stop requested after that line still wins.
      {"stop with criterion", 5, "2", 10000, 1, Verdict::kAborted, kRunTexts.aborted},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host.lines.clear();
    // Drops the stop hook of the previous case. It must happen before StopAfterLine installs a new
    // one, or a case without a stop request would inherit the old one.
    host.onProcessEvents = nullptr;
    SetObjective(c.formula);
    page.method = c.method;
    settings.maxIterations = c.maxIterations;
    if (c.stopAfterLine >= 0) StopAfterLine(c.stopAfterLine);
    const RunResult result = Run();
    EXPECT_EQ(result.outcome.verdict, c.verdict);
    EXPECT_EQ(Tail(3)[0], c.line);
  }
  // Still set by the last case, which proves that its kAborted verdict came from the stop request
  // taking precedence and not from a missed criterion.
  EXPECT_TRUE(state.criterionReached);
}

TEST_F(RunSequence, GroupHeadersRunNothing) {
  // 0 and 3 are captions inside the method list, while -1 and 6 lie outside it and give an empty
  // caption line. None of them sets methodEnd, which tells "nothing ran" apart from a method that
  // failed.
  for (int item : {0, 3, -1, 6}) {
    host.lines.clear();
    page.method = item;
    const RunResult result = Run();
    EXPECT_FALSE(result.outcome.methodEnd);
    EXPECT_FALSE(result.outcome.EndedWithoutError());
    EXPECT_EQ(result.outcome.verdict, Verdict::kNotReached);
    ASSERT_EQ(host.lines.size(), 7u + 4) << "header, verdict and time only";
    EXPECT_EQ(host.lines[0], item == 0 || item == 3 ? kMethodItems[static_cast<std::size_t>(item)] : "");
    EXPECT_EQ(host.lines[8], kRunTexts.notReached);
  }
}

TEST_F(RunSequence, AFailedMethodEndsWithAnError) {
  // SetObjective asserts that the formula parses, so the error arises while the method works and
  // not from rejected input. That is why methodEnd holds kFailed here instead of being empty.
  SetObjective("x1^x2");
  page.formula = "x1^x2";
  const RunResult result = Run();
  EXPECT_EQ(result.outcome.methodEnd, search::MethodEnd::kFailed);
  EXPECT_FALSE(result.outcome.EndedWithoutError());
  EXPECT_EQ(result.outcome.verdict, Verdict::kNotReached);
  EXPECT_EQ(host.lines[7], "");
  EXPECT_EQ(host.lines[8], "ОШИБКА! Error in formula.");
}

TEST_F(RunSequence, BadStartValueStopsBeforeAnythingChanges) {
  // Values are read in order: "2.5" is stored before the comma in "1,5" is refused.
  page.startValues = {"2.5", "1,5"};
  // A marker: a run that got as far as resetting its flags would clear it, so finding it still
  // true below shows that the run stopped earlier.
  state.criterionReached = true;
  const RunResult result = Run();
  ASSERT_TRUE(result.inputError);
  EXPECT_EQ(*result.inputError, "Ошибка! Вы ввели недопустимое значение переменной \"x2\"");
  EXPECT_EQ(store->points[0][0], 2.5L) << "earlier rows are stored";
  EXPECT_TRUE(host.lines.empty());
  EXPECT_TRUE(state.criterionReached);
  EXPECT_FALSE(state.running);
}

TEST_F(RunSequence, BadStepStopsBeforeAnythingChanges) {
  page.step = "0,1";
  const long double before = settings.step;
  const RunResult result = Run();
  ASSERT_TRUE(result.inputError);
  EXPECT_EQ(*result.inputError, "'0,1' is not a valid floating point value");
  EXPECT_TRUE(host.lines.empty());
  EXPECT_FALSE(state.running);
  EXPECT_EQ(settings.step, before);
}

TEST_F(RunSequence, MethodItemsRunTheirMethods) {
  struct Case {
    int item;
    const char* firstLine;
  };
  const Case cases[] = {
      {2, "k=0:     X=(1.000000, 1.000000);   grad=(2.000000, 2.000000);   h=0.000000;   F=2.000000"},
      {4, "k=0:     X=(1.000000, 1.000000);   h=0.100000;   F=2.000000"},
      {5, "Точки начального симплекса:"},
  };
  // Index 7 is the first line the method itself writes, and its shape differs between these
  // methods, so it shows which one really ran and not just which caption was printed.
  for (const Case& c : cases) {
    host.lines.clear();
    page.method = c.item;
    Run();
    EXPECT_EQ(host.lines[0], kMethodItems[static_cast<std::size_t>(c.item)]);
    EXPECT_EQ(host.lines[7], c.firstLine);
  }
}

// The window enables the step box and the criterion from an entry's needs,
// so the needs must be what the method reads: its iterations change with the
// step, the criterion or the generator's state exactly when its entry says so.
TEST_F(RunSequence, EachMethodReadsWhatItsEntryNeeds) {
  // Curvatures 2 and 8 keep steepest descent going for several iterations, so a change of
  // criterion can show in where it stops. On circular level lines its first exact step would land
  // on the minimum.
  page.formula = "(x1-1)^2+4*(x2-1)^2";
  page.startValues = {"0", "0"};
  SetObjective(page.formula);
  struct Variation {
    const char* input;
    // A pointer to member lets the loop below pick the flag that belongs to the varied input.
    bool run::MethodNeeds::*need;
    std::function<void()> vary;
  };
  const Variation variations[] = {
      {"step", &run::MethodNeeds::step, [this] { page.step = "0.05"; }},
      {"criterion", &run::MethodNeeds::gradient, [this] { host.pointChange = true; }},
      {"generator state", &run::MethodNeeds::seed, [] { Random::SetState(54321); }},
  };
  // The lines between the header and the verdict block.
  const auto iterations = [this](const Variation* varied) {
    // Restores the whole baseline before varying one input, since the previous call may have left
    // its change behind. The generator is reseeded too; otherwise a random method would differ
    // from its plain run even with nothing varied.
    page.step = "0.1";
    host.pointChange = false;
    Random::SetState(12345);
    if (varied != nullptr) varied->vary();
    host.lines.clear();
    Run();
    // The header has to go because it prints the step, which would make every method seem to
    // depend on it; the last four lines go because the measured time changes from run to run.
    return std::vector<std::string>(host.lines.begin() + 7, host.lines.end() - 4);
  };
  for (std::size_t item = 0; item < kMethodList.size(); ++item) {
    const MethodEntry& entry = kMethodList[item];
    if (entry.IsGroupHeader()) continue;
    page.method = static_cast<int>(item);
    const std::vector<std::string> plain = iterations(nullptr);
    for (const Variation& variation : variations) {
      SCOPED_TRACE(std::string(entry.caption) + ", another " + variation.input);
      // Checks both directions: an input that is needed must change the lines, and one that is not
      // needed must leave them identical.
      EXPECT_EQ(iterations(&variation) != plain, entry.needs.*variation.need)
          << (entry.needs.*variation.need ? "the entry needs what the method does not read"
                                          : "the method reads what its entry does not need");
    }
  }
}

TEST(RunData, AccuracyItems) {
  SearchSettings settings = InitialSettings();
  EXPECT_EQ(settings.accuracy, 1e-6L);
  EXPECT_EQ(settings.numberFormat, "0.000000");
  EXPECT_EQ(settings.step, 0.2L);
  EXPECT_EQ(settings.maxIterations, 10000);
  struct Case {
    int item;
    long double accuracy;
    const char* format;
    const char* text;
  };
  // Item i stands for 10^-(i+1) with i+1 decimals, so item 2 gives 0.001 and "0.000". Items
  // outside the list fall back to 1e-6 and have no text. The settings carry over between cases, so
  // item 12 coming after item 11 shows that the fallback is assigned and not merely left in place.
  const Case cases[] = {{0, 0.1L, "0.0", "1.0E-1"},
                        {2, 0.001L, "0.000", "1.0E-3"},
                        {11, 1e-12L, "0.000000000000", "1.0E-12"},
                        {12, 1e-6L, "0.000000", ""},
                        {-1, 1e-6L, "0.000000", ""}};
  for (const Case& c : cases) {
    run::SetAccuracy(settings, kAccuracyList, c.item);
    EXPECT_EQ(settings.accuracy, c.accuracy) << c.item;
    EXPECT_EQ(settings.numberFormat, c.format) << c.item;
    EXPECT_EQ(run::ItemText(kAccuracyItems, c.item), c.text) << c.item;
  }
}

TEST(RunData, StoreIsAllocatedOnceAndZero) {
  // The fixture allocates its own stores, so the runs above leave this shared one zero. A test
  // that ran a search on Trajectory() could break the zero checks.
  TrajectoryStore& store = Trajectory();
  EXPECT_EQ(&store, &Trajectory());
  EXPECT_EQ(store.points[TrajectoryStore::kEntries - 1][7], 0);
  EXPECT_EQ(store.values[0], 0);
}

}  // namespace
}  // namespace veltrane::minimizer::testing
