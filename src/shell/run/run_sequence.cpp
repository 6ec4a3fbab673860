// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/run/run_sequence.h"

#include <cstdint>

namespace veltrane::run {
namespace {

// Clears `running` however the run ends.
class RunningFlag {
 public:
  explicit RunningFlag(search::RunState& state) : state_(state) { state_.running = true; }
  ~RunningFlag() { state_.running = false; }
  // A copy's destructor would clear `running` while the run is still going on.
  RunningFlag(const RunningFlag&) = delete;
  RunningFlag& operator=(const RunningFlag&) = delete;

 private:
  search::RunState& state_;
};

}  // namespace

Verdict ChooseVerdict(const search::RunState& state, std::optional<search::MethodEnd> methodEnd) {
  if (state.abortRequested) return Verdict::kAborted;
  // A method can set criterionReached and still fail afterwards, so the flag alone does not
  // decide. With no method, `failed` is false and the verdict rests on the flags.
  const bool failed = methodEnd && *methodEnd == search::MethodEnd::kFailed;
  if (state.criterionReached && !failed) return Verdict::kCriterionReached;
  return Verdict::kNotReached;
}

RunOutcome RunSequence(const RunPlan& plan, const RunTexts& texts, search::SearchSettings& settings,
                       search::RunState& state, RunHost& host) {
  RunOutcome outcome;
  // 1.
  host.BeginRun();
  // 2.
  host.ClearLog();
  for (const std::string& line : plan.header) host.AppendLine(line);
  // 3.
  state.abortRequested = false;
  // Both flags are cleared before step 4, so a stop requested during its event pass survives and
  // gives kAborted.
  state.criterionReached = false;
  {
    // The block closes before step 7, so the destructor has already cleared `running` when EndRun
    // is called.
    RunningFlag running(state);
    host.AfterHeader();
    // 4.
    host.LetEventsRun();
    // 5.
    state.iterationsAtLastTick = 0;
    // Taken after the event pass, so the time measured runs from here through AfterVerdict.
    state.startTicks = host.Ticks();
    settings.variableCount = plan.variableCount;
    host.BeforeMethod();
    // 6.
    (void)host.TakeWork();  // a report from before this run is not its own
    if (plan.method) outcome.methodEnd = plan.method();
    outcome.work = host.TakeWork();
    host.MethodReturned(outcome.methodEnd);
  }
  // 7.
  host.EndRun();
  // 8.
  outcome.verdict = ChooseVerdict(state, outcome.methodEnd);
  host.AppendLine("");
  host.AppendLine(outcome.verdict == Verdict::kAborted            ? texts.aborted
                  : outcome.verdict == Verdict::kCriterionReached ? texts.reached
                                                                  : texts.notReached);
  host.AppendLine("");
  host.AfterVerdict();
  // 9. The tick count wraps: the difference is taken modulo 2^32.
  const std::uint32_t elapsed = host.Ticks() - state.startTicks;
  outcome.milliseconds = elapsed;
  host.AppendLine(std::string(texts.timePrefix) + std::to_string(elapsed) + " мсек.");
  return outcome;
}

}  // namespace veltrane::run
