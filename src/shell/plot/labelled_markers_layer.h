// SPDX-License-Identifier: GPL-3.0-or-later
// Points a program marks on its trajectory plot, each with a short label
// beside it (the settings a few textbook rules give, say): a cross in the
// point's colour and the label in a white box, over the path. A point
// outside the plot area is left out with its label; a label goes where it
// covers no label drawn before it, if any of its places allows.
#pragma once

#include <QRgb>
#include <QString>
#include <utility>
#include <vector>

#include "shell/plot/plot_layers.h"
#include "shell/plot_math/plot_math.h"

namespace veltrane::plot {

struct LabelledMarker {
  long double horizontal = 0, vertical = 0;  // in the plot's coordinates
  QString label;
  QRgb colour = kBlack;
};

class LabelledMarkersLayer final : public PlotLayer {
 public:
  // None at first: the layer draws nothing.
  void SetMarkers(std::vector<LabelledMarker> markers) { markers_ = std::move(markers); }
  const std::vector<LabelledMarker>& Markers() const { return markers_; }

  void Draw(PlotCanvas& canvas, const PictureFrame& frame, DrawingPass&) override { Redraw(canvas, frame); }
  void Redraw(PlotCanvas& canvas, const PictureFrame& frame) const override;

 private:
  std::vector<LabelledMarker> markers_;
};

// The points of `shown` and then the markers', so that fitted bounds hold
// both. Both stay the caller's.
class PointsWithMarkers final : public TrajectorySource {
 public:
  PointsWithMarkers(const TrajectorySource& shown, const std::vector<LabelledMarker>& markers)
      : shown_(shown), markers_(markers) {}
  int PointCount() const override { return shown_.PointCount() + static_cast<int>(markers_.size()); }
  long double Horizontal(int index) const override;
  long double Vertical(int index) const override;

 private:
  const TrajectorySource& shown_;
  const std::vector<LabelledMarker>& markers_;
};

}  // namespace veltrane::plot
