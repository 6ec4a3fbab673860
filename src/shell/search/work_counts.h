// SPDX-License-Identifier: GPL-3.0-or-later
// The work one run of a method did, counted as SciPy's OptimizeResult counts
// it (nit, nfev, njev), so that methods can be set side by side.
#pragma once

#include <cstdint>

namespace veltrane::search {

struct WorkCounts {
  // RunState::currentIteration when the method returned: the index of its
  // final point, the last row of its iteration table. An error inside an
  // iteration leaves the index of that iteration.
  int iterations = 0;
  // Calls of the objective (F, or I: a whole loop simulation each), the one
  // that raised an error included.
  std::int64_t evaluations = 0;
  // Evaluations of derivative formulas: one partial derivative at one point
  // counts 1 (a gradient of n variables n, a value of the line search's
  // derivative 1). 0 for the zero-order methods.
  std::int64_t derivatives = 0;

  bool operator==(const WorkCounts&) const = default;
};

}  // namespace veltrane::search
