// SPDX-License-Identifier: GPL-3.0-or-later
// One run of either program, from the moment its inputs were read to its
// time line: the steps of the calculate button around the method, in their
// order, with the program's part of each step left to its RunHost.
//
//   1. host.BeginRun()
//   2. host.ClearLog(); the header lines.
//   3. abortRequested := false, running := true, criterionReached := false;
//      host.AfterHeader().
//   4. host.LetEventsRun(): pending events run once.
//   5. iterationsAtLastTick := 0, startTicks := host.Ticks(),
//      variableCount := n; host.BeforeMethod().
//   6. The method; host.MethodReturned(how it ended). The work it reported
//      goes into the outcome.
//   7. running := false; host.EndRun().
//   8. An empty line, the verdict, an empty line; host.AfterVerdict().
//   9. The time line: the program's prefix + milliseconds + " мсек.", the
//      milliseconds also into the outcome.
//
// `running` is cleared whatever ends the run, an exception from a hook too.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "shell/run/run_host.h"
#include "shell/search/search_settings.h"
#include "shell/search/zero_order.h"

namespace veltrane::run {

enum class Verdict { kAborted, kCriterionReached, kNotReached };

// A program's own lines of the run's end.
struct RunTexts {
  std::string_view aborted;     // the stop request
  std::string_view reached;     // the method's criterion
  std::string_view notReached;  // anything else: the limit, an error, no method
  std::string_view timePrefix;  // before the milliseconds
};

// How a run ended.
struct RunOutcome {
  Verdict verdict = Verdict::kNotReached;
  std::optional<search::MethodEnd> methodEnd;  // none when no method ran
  std::optional<search::WorkCounts> work;      // what the method reported; none when no method ran
  std::uint32_t milliseconds = 0;              // the run time of the time line

  // A method ran and no error ended it.
  bool EndedWithoutError() const { return methodEnd && *methodEnd != search::MethodEnd::kFailed; }
};

// The verdict, in this order: a stop request wins over everything, then the
// criterion of a method that did not fail.
Verdict ChooseVerdict(const search::RunState& state, std::optional<search::MethodEnd> methodEnd);

struct RunPlan {
  std::span<const std::string> header;  // step 2's lines
  int variableCount = 0;                // step 5's n
  // Step 6: runs the chosen method; nothing when no method runs.
  std::function<std::optional<search::MethodEnd>()> method;
};

RunOutcome RunSequence(const RunPlan& plan, const RunTexts& texts, search::SearchSettings& settings,
                       search::RunState& state, RunHost& host);

}  // namespace veltrane::run
