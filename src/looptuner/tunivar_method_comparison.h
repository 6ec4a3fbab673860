// SPDX-License-Identifier: GPL-3.0-or-later
// Tunivar's methods side by side: a run of the input page on data of its
// own, as tunivar-cli's run makes one, and a series of such runs, one per
// method, with the comparison table of how each ended.
#pragma once

#include <functional>
#include <span>

#include "looptuner/tuning.h"
#include "looptuner/tuning_run.h"
#include "looptuner/tunivar_inputs.h"
#include "shell/compare/comparison_table.h"
#include "shell/store/iteration_csv.h"

namespace veltrane::looptuner {

// A run of the page on data of its own: a fresh task record, Tunivar's
// initial settings with the page's accuracy and the iteration limit, fresh
// run flags; the trajectory is the process's store.
class StandaloneTuning {
 public:
  StandaloneTuning(InputPage page, int maxIterations);

  // The run by `host`. A text of the page that is not a number raises its
  // conversion error before anything else happens (RunTuning).
  run::RunOutcome Run(run::RunHost& host);

  // The iterations of the run that ended as `outcome` says, as the export
  // writes them.
  store::IterationTable Iterations(const run::RunOutcome& outcome) const;

  // The task as the run left it: KpOpt and TpOpt of a run that ended at its
  // iteration checks.
  const TuningTask& Task() const { return task_; }

 private:
  InputPage page_;
  TuningTask task_;
  SearchSettings settings_;
  RunState state_;
};

// Tunivar's comparison table without rows: Kp, Tp and I, the numbers in the
// format of the page's accuracy.
compare::ComparisonTable EmptyComparison(const InputPage& page);

// Each method of `items` (kMethodList's items) in their order on the page,
// each run as a single run of it runs: its item on the page, then
// `beforeEach` (the generator's state a single run starts from), then a
// StandaloneTuning by `host`, whose log is that of the single run. A fault
// in one run is that row's verdict; a conversion error of the page is
// raised from the first run.
compare::ComparisonTable CompareMethods(const InputPage& page, std::span<const int> items, int maxIterations,
                                        const std::function<void()>& beforeEach, run::RunHost& host);

}  // namespace veltrane::looptuner
