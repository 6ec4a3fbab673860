// SPDX-License-Identifier: GPL-3.0-or-later
// The runs of one task that a window keeps to compare them: for each its
// row of the comparison table and its path as the plot draws it, the oldest
// first, at most kMaxRuns of them. A run of another task (another
// objective: paths over another landscape cannot be set side by side)
// starts the comparison anew.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "shell/compare/comparison_table.h"

namespace veltrane::compare {

// A point of a kept path: what drawing it needs and no more, 8 bytes.
struct PathPoint {
  float x = 0;
  float y = 0;
};

// A value as a kept path holds it: beyond the float range it is an infinity
// of its sign (which no pixel maps, as with the path it came from), without
// raising a floating-point fault.
float PathCoordinate(long double value);

class KeptRuns {
 public:
  static constexpr std::size_t kMaxRuns = 8;

  // The run of `task`, its row and its path, as the newest. A run of
  // another task than the kept runs' drops them first, the comparison then
  // taking the columns and number format of `empty` (a table without rows
  // for the task); a run beyond kMaxRuns drops the oldest.
  void Add(std::string_view task, const ComparisonTable& empty, ComparisonRow row, std::vector<PathPoint> path);
  void Clear();

  bool Empty() const { return paths_.empty(); }
  std::size_t Count() const { return paths_.size(); }
  // The kept rows, the oldest first; the columns of the comparison's task.
  const ComparisonTable& Table() const { return table_; }
  // The path of row `index`.
  const std::vector<PathPoint>& Path(std::size_t index) const { return paths_[index].points; }
  // The number of row `index`'s run among all that this comparison has
  // taken, from 0: a run keeps it while it is kept (its colour, say).
  std::size_t Serial(std::size_t index) const { return paths_[index].serial; }
  const std::string& Task() const { return task_; }
  // The last Add dropped the runs of another task.
  bool Restarted() const { return restarted_; }

 private:
  struct KeptPath {
    std::vector<PathPoint> points;
    std::size_t serial;
  };
  std::string task_;
  ComparisonTable table_;
  std::deque<KeptPath> paths_;
  std::size_t taken_ = 0;
  bool restarted_ = false;
};

}  // namespace veltrane::compare
