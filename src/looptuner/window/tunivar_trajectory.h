// SPDX-License-Identifier: GPL-3.0-or-later
// The plot's view of Tunivar's store: Kp and Tp of the entries
// 0 .. currentIteration.
#pragma once

#include "looptuner/tuning.h"
#include "shell/plot_math/plot_math.h"

namespace veltrane::looptuner {

class TunivarTrajectory final : public plot::TrajectorySource {
 public:
  TunivarTrajectory(const TrajectoryStore& store, const RunState& state) : store_(store), state_(state) {}
  int PointCount() const override { return state_.currentIteration + 1; }
  long double Horizontal(int index) const override { return store_.Kp(index); }
  long double Vertical(int index) const override { return store_.Tp(index); }

 private:
  const TrajectoryStore& store_;
  const RunState& state_;
};

}  // namespace veltrane::looptuner
