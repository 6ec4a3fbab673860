// SPDX-License-Identifier: GPL-3.0-or-later
// Optimor's run data: the point type, the trajectory store of a run and the
// settings' initial values.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "minimizer/optimor_inputs.h"
#include "shell/search/search_settings.h"

namespace veltrane::minimizer {

using search::RunState;
using search::SearchSettings;

// One search point: x1..x8. A run uses the first variableCount values, but
// the evaluator always receives all eight.
using PointVector = std::array<long double, kMaxVariables>;

// The history of a run: entry 0 is the start point, entry k the point after
// iteration k. Zero at program start and never cleared, so entries beyond a
// run's last index keep an earlier run's data.
struct TrajectoryStore {
  static constexpr int kEntries = search::kStoreEntries;  // indices 0..250 001
  std::array<PointVector, kEntries> points;               // every method
  std::array<PointVector, kEntries> gradients;            // the gradient methods: the gradient at points[k]
  std::array<long double, kEntries> values;               // the zero-order methods: the objective at points[k]
};

// The process-wide store, allocated once (zero-filled, about 68 MB).
TrajectoryStore& Trajectory();

// The settings at program start: step 0.2, accuracy 1.0E-6 with
// "0.000000", limit 10 000, no variables yet.
SearchSettings InitialSettings();

// "x1".."xn", the evaluator's variable list for n variables.
std::vector<std::string> VariableNames(int count);

}  // namespace veltrane::minimizer
