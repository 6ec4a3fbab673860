// PathLayer: the path of a search in a plot's picture, red segments from
// point to point with a blue marker and the number of each point as its
// style says; points on the pixel of the one before are drawn once. A long
// path lets events run before it starts and then every kPointsPerEventPass
// drawn points, reads its style again after each such pass, and ends early
// on a stop request; the vector picture gets the same points in the same
// styles.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "shell/plot/plot_layers.h"
#include "shell/plot_math/plot_math.h"

namespace veltrane::plot {

// Points drawn between two event passes of a path: a pass runs at a drawn
// point whose number exceeds the last pass's by more than this.
inline constexpr int kPointsPerEventPass = 200;

// How a path is drawn.
struct PathStyle {
  bool showPoints = false;   // markers (cbShowPoints)
  bool showNumbers = false;  // point numbers (cbShowPoints and cbShowNumbers)
  bool bigPoints = false;    // circles instead of squares (miBigPoints)
  friend bool operator==(const PathStyle&, const PathStyle&) = default;
};

class PathLayer final : public PlotLayer {
 public:
  // `source` stays the caller's and outlives the layer; `style` is read at
  // the start of a drawing and after each of its event passes.
  PathLayer(const TrajectorySource& source, std::function<PathStyle()> style)
      : source_(source), style_(std::move(style)) {}

  void Draw(PlotCanvas& canvas, const PictureFrame& frame, DrawingPass& pass) override;
  void Redraw(PlotCanvas& canvas, const PictureFrame& frame) const override;
  // The whole path in the style of now, its markers and numbers as the
  // outlines of their boxes (the larger marker's).
  void Cover(PlotCanvas& canvas, const PictureFrame& frame) const override;

  // How far the last drawing went: entries 0 .. DrawnPoints() - 1.
  int DrawnPoints() const { return points_; }

 private:
  const TrajectorySource& source_;
  std::function<PathStyle()> style_;
  int points_ = 0;
  std::vector<std::pair<int, PathStyle>> styles_;  // the style from each entry on, the first from 0
};

}  // namespace veltrane::plot
