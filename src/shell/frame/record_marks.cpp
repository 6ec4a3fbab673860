// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/frame/record_marks.h"

namespace veltrane::frame {
namespace {

using plot::ReplayMark;

// Turns one recorded iteration into shapes for the replay to draw. MarksAt looks the iteration up
// in the record and branches on its kind; simplex and blind-search marks come from the record
// alone, while line and gradient steps also need the path's point as their start. Nothing is
// cached, so each call reads both sources again.
ReplayMark SegmentMark(search::PlanePoint from, search::PlanePoint to, QRgb colour) {
  return {ReplayMark::Shape::kSegment, from.x, from.y, to.x, to.y, colour};
}

}  // namespace

std::vector<ReplayMark> RecordMarks::MarksAt(int iteration) const {
  std::vector<ReplayMark> marks;
  if (iteration < 0 || iteration >= record_.Size()) return marks;
  const search::IterationRecord& entry = record_[iteration];
  // The path may have fewer points than the record; a step without its starting point is then left
  // out instead of being drawn from the origin.
  const bool onPath = iteration < path_.PointCount();
  const search::PlanePoint here = onPath ? search::PlanePoint{static_cast<double>(path_.Horizontal(iteration)),
                                                              static_cast<double>(path_.Vertical(iteration))}
                                         : search::PlanePoint{};
  switch (entry.kind) {
    case search::IterationKind::kSimplex:
      // The modulo closes the triangle: edges 0-1, 1-2 and 2-0.
      for (int i = 0; i < 3; ++i)
        marks.push_back(SegmentMark(entry.simplex.vertices[i], entry.simplex.vertices[(i + 1) % 3], kSimplexMark));
      break;
    case search::IterationKind::kBlindTrials:
      // Stops at the smaller of the two counts, so the read stays within the kept probes.
      for (int i = 0; i < entry.trials.rejectedKept && i < search::BlindTrials::kKeptRejected; ++i) {
        const search::PlaneProbe& probe = entry.trials.rejected[i];
        marks.push_back({ReplayMark::Shape::kProbe, probe.x, probe.y, 0, 0, kProbeMark});
      }
      if (entry.trials.accepted)
        marks.push_back({ReplayMark::Shape::kRing, entry.trials.next.x, entry.trials.next.y, 0, 0, kSimplexMark});
      break;
    case search::IterationKind::kLineStep:
      if (onPath) marks.push_back(SegmentMark(here, entry.line.point, kStepMark));
      break;
    case search::IterationKind::kGradientStep:
      // The recorded step is subtracted whole, with no further factor: from (3, 1) a step of (0.5,
      // -0.2) ends at (2.5, 1.2).
      if (onPath)
        marks.push_back(SegmentMark(here, {here.x - entry.gradient.step.x, here.y - entry.gradient.step.y}, kStepMark));
      break;
  }
  return marks;
}

}  // namespace veltrane::frame
