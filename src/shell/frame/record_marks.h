// SPDX-License-Identifier: GPL-3.0-or-later
// The replay's marks of a run's record: what the method did at the
// iteration shown, drawn over the path (ReplayLayer). Colours, chosen to
// read on the light blue-grey level lines and the red path:
//   simplex: its three edges, dark green (0, 128, 0);
//   blind search: the rejected probes, grey (128, 128, 128) squares, and
//     the accepted trial ringed dark green;
//   steepest descent: the segment from x(k) to the point it took, purple
//     (128, 0, 128);
//   simplest gradient: the segment from x(k) to x(k) - h grad F, purple.
#pragma once

#include <vector>

#include "shell/plot/replay_layer.h"
#include "shell/search/replay_record.h"

namespace veltrane::frame {

inline constexpr QRgb kSimplexMark = 0xFF008000u;
inline constexpr QRgb kProbeMark = 0xFF808080u;
inline constexpr QRgb kStepMark = 0xFF800080u;

class RecordMarks final : public plot::ReplayMarks {
 public:
  // `record` is the window's and outlives the marks; `path` gives x(k).
  RecordMarks(const search::ReplayRecord& record, const plot::TrajectorySource& path) : record_(record), path_(path) {}
  // None beyond the record (a run of n != 2 keeps none).
  std::vector<plot::ReplayMark> MarksAt(int iteration) const override;

 private:
  const search::ReplayRecord& record_;
  const plot::TrajectorySource& path_;
};

}  // namespace veltrane::frame
