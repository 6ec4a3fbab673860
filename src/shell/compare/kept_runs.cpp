// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/compare/kept_runs.h"

#include <cmath>
#include <limits>
#include <utility>

namespace veltrane::compare {

// Narrows path values to float, and keeps table rows and paths in step so that one index serves
// both. Add must settle whether it restarts before Clear empties paths_. Serials run on when old
// runs drop.
float PathCoordinate(long double value) {
  constexpr long double kLargest = std::numeric_limits<float>::max();
  if (std::isnan(value)) return std::numeric_limits<float>::quiet_NaN();
  if (value > kLargest) return std::numeric_limits<float>::infinity();
  if (value < -kLargest) return -std::numeric_limits<float>::infinity();
  return static_cast<float>(value);
}

void KeptRuns::Add(std::string_view task, const ComparisonTable& empty, ComparisonRow row,
                   std::vector<PathPoint> path) {
  // Empty() matters for an empty task name, which equals the cleared task_ but still needs its
  // table copied.
  const bool anotherTask = Empty() || task != task_;
  const bool restarted = anotherTask && !Empty();
  if (anotherTask) {
    Clear();
    table_ = empty;
    table_.rows.clear();
    task_ = task;
  }
  // After a ninth run, index 0 has serial 1.
  if (paths_.size() == kMaxRuns) {
    paths_.pop_front();
    table_.rows.erase(table_.rows.begin());
  }
  table_.rows.push_back(std::move(row));
  paths_.push_back({std::move(path), taken_++});
  restarted_ = restarted;
}

void KeptRuns::Clear() {
  task_.clear();
  table_.rows.clear();
  paths_.clear();
  taken_ = 0;
  restarted_ = false;
}

}  // namespace veltrane::compare
