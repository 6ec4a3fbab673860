// SPDX-License-Identifier: GPL-3.0-or-later
// The replay of a run under its plot: the path drawn up to iteration i, the
// point of i highlighted, and over it what the method did there (its
// ReplayMarks). With no iteration chosen (the slider at the end) the layer
// draws nothing and the path is whole: the picture of today.
#pragma once

#include <QRgb>
#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "shell/plot/plot_layers.h"
#include "shell/plot_math/plot_math.h"

namespace veltrane::plot {

// What the method marked at an iteration, in the plot's coordinates: a
// point ringed, a small probe square, or a segment to (toHorizontal,
// toVertical).
struct ReplayMark {
  enum class Shape : std::uint8_t { kRing, kProbe, kSegment };
  Shape shape = Shape::kRing;
  long double horizontal = 0, vertical = 0;
  long double toHorizontal = 0, toVertical = 0;
  QRgb colour = kBlack;
};

// What a method did at an iteration (simplex edges, probes, the line
// search's segment); the default marks nothing.
class ReplayMarks {
 public:
  virtual ~ReplayMarks() = default;
  virtual std::vector<ReplayMark> MarksAt(int /*iteration*/) const { return {}; }
};

// Where a replay stands.
struct ReplayPosition {
  std::optional<int> iteration;  // the entry shown last; none: the whole path
  bool highlight = true;         // the current point and the method's marks drawn
};

// The entries 0 .. iteration of `whole` (all of them with no iteration).
class ReplayedPath final : public TrajectorySource {
 public:
  ReplayedPath(const TrajectorySource& whole, const ReplayPosition& position) : whole_(whole), position_(position) {}
  int PointCount() const override {
    const int all = whole_.PointCount();
    return position_.iteration ? std::clamp(*position_.iteration + 1, 0, all) : all;
  }
  long double Horizontal(int index) const override { return whole_.Horizontal(index); }
  long double Vertical(int index) const override { return whole_.Vertical(index); }

 private:
  const TrajectorySource& whole_;
  const ReplayPosition& position_;
};

// The entry of `path` whose pixel is nearest to image pixel (x, y), at
// most `reach` pixels away each way (the later of equals); none: no such.
std::optional<int> EntryAtPixel(const TrajectorySource& path, const PlotAxes& axes, int x, int y, int reach);

// Over the path: the current point's ring and the method's marks there.
class ReplayLayer final : public PlotLayer {
 public:
  // Everything stays the caller's and outlives the layer.
  ReplayLayer(const TrajectorySource& path, const ReplayPosition& position, const ReplayMarks& marks)
      : path_(path), position_(position), marks_(marks) {}

  void Draw(PlotCanvas& canvas, const PictureFrame& frame, DrawingPass& pass) override;
  void Redraw(PlotCanvas& canvas, const PictureFrame& frame) const override;

 private:
  const TrajectorySource& path_;
  const ReplayPosition& position_;
  const ReplayMarks& marks_;
  bool drawn_ = false;  // the last Draw put something in
};

}  // namespace veltrane::plot
