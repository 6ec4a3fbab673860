// SPDX-License-Identifier: GPL-3.0-or-later
// Tunivar's iteration table: the store's settings of the last run with the
// criterion at each, as the CSV export writes them (k, Kp, Tp, I).
#pragma once

#include "looptuner/tuning.h"
#include "shell/store/iteration_csv.h"

namespace veltrane::looptuner {

// What the table needs of a run besides the store, taken when its method
// returns: the task's fields change as the user edits them afterwards.
struct RunSummary {
  TuningTask task;      // the task the run tuned
  int lastRow = 0;      // currentIteration after the run
  bool failed = false;  // an error ended the method
};

// Rows 0..lastRow: the setting and the criterion the run stored for it.
// After a failed run the last row is the setting the failure left, whose
// criterion the store may not hold: it is evaluated afresh for the run's
// task (one simulation), and left empty when it faults there too.
store::IterationTable TunivarIterationTable(const TrajectoryStore& store, const RunSummary& run);

}  // namespace veltrane::looptuner
