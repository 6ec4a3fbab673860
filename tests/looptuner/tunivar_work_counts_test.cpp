// SPDX-License-Identifier: GPL-3.0-or-later
// The work Tunivar's methods report in a run's outcome, held against the
// loop's own count of its criterion runs (each a whole simulation).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "looptuner/toolbox.h"
#include "looptuner/tuning_run.h"
#include "shell/core/rng.h"
#include "support/iteration_lines.h"

namespace veltrane::looptuner {
namespace {

using veltrane::testing::LastIterationIndex;

// Keeps the lines; asks for the stop in the event pass after line `stopAfter`.
class StoppingHost : public run::RunHost {
 public:
  // The colon closes the number, so a stop after 3 matches "k=3:" but not "k=30:". Cases that must
  // not be stopped pass -1, which gives the prefix "k=-1:".
  StoppingHost(RunState& state, int stopAfter) : state_(state), stopPrefix_("k=" + std::to_string(stopAfter) + ":") {}
  void AppendLine(std::string_view line) override { lines.emplace_back(line); }
  void ProcessEvents() override {
    // Looks only at the newest line, so the request falls in the event pass that directly follows
    // it. The empty check comes first because back() needs at least one line.
    if (!lines.empty() && lines.back().starts_with(stopPrefix_)) state_.abortRequested = true;
  }

  std::vector<std::string> lines;

 private:
  // The same object RunTuning works on, held by reference: it must outlive the host, so the test
  // declares it first.
  RunState& state_;
  std::string stopPrefix_;
};

TEST(TuningWorkCounts, EachMethodReportsWhatTheCriterionCountedHoweverItEnds) {
  // The order matters: the first three values index the verdict and iteration tables at the end of
  // the loop.
  enum class Outcome { kReached, kLimit, kStopped, kFault };
  struct Case {
    const char* name;
    int method;
    Outcome outcome;
    const char* Kp = "5.5";
    const char* step = "10";
    const char* stopTime = "300";
  };
  // A long simulation of an unstable setting overflows: each fault case's
  // search reaches one after a few iterations.
  const Case cases[] = {
      {"blind, criterion", kBlindSearchItem, Outcome::kReached},
      {"blind, iteration limit", kBlindSearchItem, Outcome::kLimit},
      {"blind, stopped", kBlindSearchItem, Outcome::kStopped},
      {"blind, fault mid-run", kBlindSearchItem, Outcome::kFault, "1", "14", "20000"},
      {"simplex, criterion", kSimplexItem, Outcome::kReached},
      {"simplex, iteration limit", kSimplexItem, Outcome::kLimit},
      {"simplex, stopped", kSimplexItem, Outcome::kStopped},
      {"simplex, fault mid-run", kSimplexItem, Outcome::kFault, "-5", "16", "20000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Seeded anew for each case, so a case's path doesn't depend on how many random numbers the
    // earlier ones drew.
    Random::SetState(12345);
    TuningTask task;
    SearchSettings settings = TunivarSearchSettings();
    settings.maxIterations = c.outcome == Outcome::kLimit ? 5 : 10000;
    RunState state;
    auto store = std::make_unique<TrajectoryStore>();
    StoppingHost host(state, c.outcome == Outcome::kStopped ? 3 : -1);
    InputPage page;
    page.method = c.method;
    page.task.Kp = c.Kp;
    page.step = c.step;
    page.task.StopTime = c.stopTime;
    // The counter runs on across cases, so only the difference around this one RunTuning call
    // belongs to the case.
    const std::uint64_t runsBefore = CriterionRunsOnThisThread();

    const run::RunOutcome outcome = RunTuning({task, settings, state, *store}, page, host);

    // Checked before the dereference, and for fault cases too: a failed run must still report its
    // work.
    ASSERT_TRUE(outcome.work);
    const search::WorkCounts& work = *outcome.work;
    EXPECT_EQ(work.evaluations, static_cast<std::int64_t>(CriterionRunsOnThisThread() - runsBefore));
    EXPECT_EQ(work.derivatives, 0);
    EXPECT_EQ(work.iterations, state.currentIteration);
    if (c.outcome == Outcome::kFault) {
      EXPECT_EQ(outcome.methodEnd, search::MethodEnd::kFailed);
      // Four more lines follow the error text before the log ends, which puts it fifth from the
      // end.
      EXPECT_EQ(host.lines[host.lines.size() - 5], "ПОМИЛКА! Floating point overflow");
      EXPECT_GE(LastIterationIndex(host.lines), 1) << "the fault came mid-run";
      // A fault has no entry in the tables below, so its case ends here.
      continue;
    }
    EXPECT_EQ(work.iterations, LastIterationIndex(host.lines)) << "the final point is the last one logged";
    const run::Verdict verdicts[] = {run::Verdict::kCriterionReached, run::Verdict::kNotReached,
                                     run::Verdict::kAborted};
    EXPECT_EQ(outcome.verdict, verdicts[static_cast<int>(c.outcome)]);
    const int iterations[] = {-1, 5, 3};  // by outcome; -1: where the criterion held
    // The 5 is the maxIterations set for the limit case; the 3 is the line after which the host
    // asked for the stop, so no further iteration may be counted.
    if (iterations[static_cast<int>(c.outcome)] >= 0) {
      EXPECT_EQ(work.iterations, iterations[static_cast<int>(c.outcome)]);
    }
  }
}

}  // namespace
}  // namespace veltrane::looptuner
