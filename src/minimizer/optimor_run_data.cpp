// SPDX-License-Identifier: GPL-3.0-or-later
#include "minimizer/optimor_run_data.h"

namespace veltrane::minimizer {
namespace {

// Zero-filled static storage: the pages are only committed when a run
// writes them.
TrajectoryStore theTrajectory{};

}  // namespace

TrajectoryStore& Trajectory() { return theTrajectory; }

SearchSettings InitialSettings() {
  SearchSettings settings;
  settings.variableCount = 0;
  settings.step = 0.2L;
  run::SetAccuracy(settings, kAccuracyList, kDefaultAccuracyItem);
  settings.maxIterations = run::kInitialIterationLimit;
  return settings;
}

std::vector<std::string> VariableNames(int count) {
  std::vector<std::string> names;
  for (int i = 1; i <= count; ++i) names.push_back("x" + std::to_string(i));
  return names;
}

}  // namespace veltrane::minimizer
