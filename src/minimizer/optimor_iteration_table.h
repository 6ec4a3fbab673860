// SPDX-License-Identifier: GPL-3.0-or-later
// Optimor's iteration table: the store's points of the last run with the
// objective at each, as the CSV export writes them (k, x1..xn, F).
#pragma once

#include <string>
#include <vector>

#include "minimizer/optimor_run_data.h"
#include "shell/store/iteration_csv.h"

namespace veltrane::minimizer {

// What the table needs of a run besides the store, taken when its method
// returns: the formula and the variable list may change afterwards.
struct RunSummary {
  std::string formula;                 // the formula the run minimised
  std::vector<std::string> variables;  // its variable list, "x1".."xn"
  int lastRow = 0;                     // currentIteration after the run
};

// Rows 0..lastRow: the point's x1..xn and F evaluated afresh at it with the
// run's formula. The gradient methods store no values, and the zero-order
// methods' values are these same evaluations, so every method gets its F
// the same way; after a failed run it also covers the point the failure
// left without one. A point where F is undefined or faults gets an empty
// field, and the fault goes no further.
store::IterationTable OptimorIterationTable(const TrajectoryStore& store, const RunSummary& run);

}  // namespace veltrane::minimizer
