// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/run/run_sequence.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace veltrane::run {
namespace {

using search::MethodEnd;

// Drives RunSequence with a scripted host and checks the order of its steps, the verdict, the
// reported work and the timing. The fixture owns the header, settings, flags and host, and the
// host reads the same flags by reference, so each recorded hook shows whether the run counted as
// running at that moment. Lines and hooks share one list, which lets a single comparison prove
// their relative order.
constexpr RunTexts kTexts{"stopped", "reached", "not reached", "time: "};

// Records every line and hook in one list, with the run flags a hook sees.
class RecordingHost : public RunHost {
 public:
  explicit RecordingHost(const search::RunState& state) : state_(state) {}
  void AppendLine(std::string_view line) override { events.push_back("line " + std::string(line)); }
  void ProcessEvents() override { events.push_back("events"); }
  void BeginRun() override { Hook("begin"); }
  void ClearLog() override { Hook("clear"); }
  void AfterHeader() override { Hook("header"); }
  void LetEventsRun() override { Hook("events once"); }
  void BeforeMethod() override { Hook("method"); }
  // An empty optional compares unequal to the enum value, so no end at all and a failed end both
  // record plain "returned"; the exact value is kept in `returned`.
  void MethodReturned(std::optional<MethodEnd> end) override {
    returned = end;
    Hook(end == MethodEnd::kByIterationChecks ? "returned by its checks" : "returned");
  }
  void EndRun() override { Hook("end"); }
  // Records before throwing, so a failing hook still leaves "verdict" as the last event.
  void AfterVerdict() override {
    Hook("verdict");
    if (failAfterVerdict) throw std::runtime_error("drawing failed");
  }
  // Alternates 1000 and 1250, so a run that reads the clock twice lasts 250 ms and leaves the next
  // run starting at 1000 again. An extra read would shift every later run in the same test.
  std::uint32_t Ticks() override { return ticks[tick++ % 2]; }

  std::vector<std::string> events;
  std::uint32_t ticks[2] = {1000, 1250};
  int tick = 0;
  bool failAfterVerdict = false;
  std::optional<MethodEnd> returned;  // what MethodReturned heard last

 private:
  void Hook(const char* name) { events.push_back(std::string(name) + (state_.running ? " (running)" : "")); }
  const search::RunState& state_;
};

class RunSequenceTest : public ::testing::Test {
 protected:
  RunOutcome Run(std::function<std::optional<MethodEnd>()> method) {
    const RunPlan plan{header, 3, std::move(method)};
    return RunSequence(plan, kTexts, settings, state, host);
  }

  std::vector<std::string> header{"first", ""};
  search::SearchSettings settings;
  search::RunState state;
  // Declared after `state`, because it keeps a reference to it for its whole life.
  RecordingHost host{state};
};

TEST_F(RunSequenceTest, TheStepsComeInTheirOrder) {
  state.abortRequested = state.criterionReached = true;  // left from the last run
  const RunOutcome outcome = Run([this] {
    host.events.push_back("the method");
    EXPECT_TRUE(state.running);
    EXPECT_FALSE(state.abortRequested);
    EXPECT_FALSE(state.criterionReached);
    EXPECT_EQ(settings.variableCount, 3);
    EXPECT_EQ(state.startTicks, 1000u);
    EXPECT_EQ(state.iterationsAtLastTick, 0);
    return MethodEnd::kByIterationChecks;
  });
  // The header lines come before the running flag is set, and the flag is already cleared when
  // EndRun is called. The first "line " is the header's own empty string; the other two surround
  // the verdict. The time is 1250 - 1000 = 250.
  EXPECT_EQ(host.events, (std::vector<std::string>{"begin", "clear", "line first", "line ", "header (running)",
                                                   "events once (running)", "method (running)", "the method",
                                                   "returned by its checks (running)", "end", "line ",
                                                   "line not reached", "line ", "verdict", "line time: 250 мсек."}));
  EXPECT_EQ(outcome.verdict, Verdict::kNotReached);
  EXPECT_EQ(outcome.methodEnd, MethodEnd::kByIterationChecks);
  EXPECT_TRUE(outcome.EndedWithoutError());
  EXPECT_FALSE(state.running);
}

TEST_F(RunSequenceTest, TheOneEventPassIsTheHostsOwnByDefault) {
  search::BufferHost buffer;
  WindowlessHost windowless(buffer);
  const RunPlan plan{header, 2, {}};
  RunSequence(plan, kTexts, settings, state, windowless);
  EXPECT_EQ(buffer.eventPasses, 1);
  // The four lines beyond the header are a blank, the verdict, a blank and the time.
  EXPECT_EQ(buffer.lines.size(), header.size() + 4);
}

TEST_F(RunSequenceTest, TheVerdictFollowsTheFlagsAndTheMethodsEnd) {
  struct Case {
    bool abort, criterion;
    std::optional<MethodEnd> end;
    Verdict verdict;
    const char* line;
  };
  // An abort wins over both the criterion and a failure. The criterion flag counts only if the
  // method did not fail, so {false, true, kFailed} gives kNotReached.
  const Case cases[] = {
      {true, true, MethodEnd::kByIterationChecks, Verdict::kAborted, "stopped"},
      {true, false, MethodEnd::kFailed, Verdict::kAborted, "stopped"},
      {false, true, MethodEnd::kByIterationChecks, Verdict::kCriterionReached, "reached"},
      {false, true, MethodEnd::kFailed, Verdict::kNotReached, "not reached"},
      {false, false, MethodEnd::kByIterationChecks, Verdict::kNotReached, "not reached"},
      {false, false, MethodEnd::kBeforeIterations, Verdict::kNotReached, "not reached"},
      {false, false, std::nullopt, Verdict::kNotReached, "not reached"},
  };
  for (const Case& c : cases) {
    host.events.clear();
    // The flags are set inside the method because the run clears them before calling it; values
    // set earlier would be lost.
    const RunOutcome outcome = Run([&] {
      state.abortRequested = c.abort;
      state.criterionReached = c.criterion;
      return c.end;
    });
    EXPECT_EQ(outcome.verdict, c.verdict) << c.line;
    // Counted from the back, the last four events are the verdict line, a blank line, the
    // "verdict" hook and the time line.
    EXPECT_EQ(host.events[host.events.size() - 4], "line " + std::string(c.line));
    EXPECT_EQ(outcome.EndedWithoutError(), c.end && *c.end != MethodEnd::kFailed);
    EXPECT_EQ(host.returned, c.end) << "the host hears how the method ended";
  }
}

// The unsigned difference wraps modulo 2^32: 0x100 - 0xFFFFFF00 = 0x200, which is 512. Widening
// the ticks before subtracting would give a negative time.
TEST_F(RunSequenceTest, TheTimeLineSurvivesTheTickWrap) {
  host.ticks[0] = 0xFFFFFF00u;
  host.ticks[1] = 0x100u;
  Run({});
  EXPECT_EQ(host.events.back(), "line time: 512 мсек.");
}

TEST_F(RunSequenceTest, TheOutcomeCarriesTheMethodsReportAndTheRunTime) {
  const search::WorkCounts counted{3, 40, 500};
  struct Case {
    const char* name;
    bool ranMethod;
    bool reported;
  };
  const Case cases[] = {
      {"a method that reported", true, true},
      {"a method that did not", true, false},
      {"no method", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Stale counts must not leak into a run that reports nothing, so the outcome is expected to be
    // empty there rather than {9, 9, 9}.
    host.WorkDone({9, 9, 9});  // left from an earlier run
    std::function<std::optional<MethodEnd>()> method;
    if (c.ranMethod) {
      method = [&]() -> std::optional<MethodEnd> {
        if (c.reported) host.WorkDone(counted);
        // Even a failed method's reported counts must reach the outcome.
        return MethodEnd::kFailed;
      };
    }
    const RunOutcome outcome = Run(method);
    EXPECT_EQ(outcome.work, c.reported ? std::optional(counted) : std::nullopt);
    EXPECT_EQ(outcome.milliseconds, 250u);
  }
}

// Covers two places to throw: inside the method, while the run is marked running, and in the hook
// after the verdict. Both exceptions must reach the caller.
TEST_F(RunSequenceTest, AnExceptionEndsTheRunWithRunningCleared) {
  EXPECT_THROW(Run([]() -> std::optional<MethodEnd> { throw std::runtime_error("lost"); }), std::runtime_error);
  EXPECT_FALSE(state.running);
  host.failAfterVerdict = true;
  host.events.clear();
  EXPECT_THROW(Run({}), std::runtime_error);
  EXPECT_EQ(host.events.back(), "verdict") << "no time line after a failed hook";
  EXPECT_FALSE(state.running);
}

}  // namespace
}  // namespace veltrane::run
