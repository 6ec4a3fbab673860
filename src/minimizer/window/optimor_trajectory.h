// SPDX-License-Identifier: GPL-3.0-or-later
// The plot's view of Optimor's store: x1 and x2 of the entries
// 0 .. currentIteration.
#pragma once

#include <cstddef>

#include "minimizer/optimor_run_data.h"
#include "shell/plot_math/plot_math.h"

namespace veltrane::minimizer {

class OptimorTrajectory final : public plot::TrajectorySource {
 public:
  explicit OptimorTrajectory(const RunState& state) : state_(state) {}
  int PointCount() const override { return state_.currentIteration + 1; }
  long double Horizontal(int index) const override { return Trajectory().points[static_cast<std::size_t>(index)][0]; }
  long double Vertical(int index) const override { return Trajectory().points[static_cast<std::size_t>(index)][1]; }

 private:
  const RunState& state_;
};

}  // namespace veltrane::minimizer
