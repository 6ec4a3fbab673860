// SPDX-License-Identifier: GPL-3.0-or-later
#include "looptuner/tunivar_method_comparison.h"

#include <utility>

#include "looptuner/tunivar_iteration_table.h"

namespace veltrane::looptuner {

// Runs the input page on its own task, settings and run state, singly or once per method, and
// turns each end into a comparison row. The trajectory is shared: each run works on
// ProcessTrajectory(), so its iterations must be read before another run starts. The constructor
// takes the accuracy from page_, not from the moved-from parameter, which relies on page_ being
// declared before settings_.
StandaloneTuning::StandaloneTuning(InputPage page, int maxIterations)
    : page_(std::move(page)),
      settings_(run::PageSettings(TunivarSearchSettings(), kAccuracyList, page_.accuracy, maxIterations)) {}

run::RunOutcome StandaloneTuning::Run(run::RunHost& host) {
  return RunTuning({task_, settings_, state_, ProcessTrajectory()}, page_, host);
}

store::IterationTable StandaloneTuning::Iterations(const run::RunOutcome& outcome) const {
  return TunivarIterationTable(ProcessTrajectory(),
                               {task_, state_.currentIteration, outcome.methodEnd == search::MethodEnd::kFailed});
}

compare::ComparisonTable EmptyComparison(const InputPage& page) {
  return compare::EmptyTable({{"Kp", "Tp"}, "I"}, kMethodList, kAccuracyList, page.accuracy);
}

compare::ComparisonTable CompareMethods(const InputPage& page, std::span<const int> items, int maxIterations,
                                        const std::function<void()>& beforeEach, run::RunHost& host) {
  compare::ComparisonTable table = EmptyComparison(page);
  for (const int item : items) {
    InputPage itemPage = page;
    itemPage.method = item;
    if (beforeEach) beforeEach();
    StandaloneTuning single(std::move(itemPage), maxIterations);
    const run::RunOutcome outcome = single.Run(host);
    // An item outside the list runs the first method, as a single run does.
    const MethodEntry& method = MethodOfItem(item);
    // Iterations refers to the shared store, which the next item's run rewrites, so the row is
    // made within this pass.
    table.rows.push_back(
        compare::RowOfRun(method, outcome, single.Iterations(outcome), page.step, kAccuracyList, page.accuracy));
  }
  return table;
}

}  // namespace veltrane::looptuner
