// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/plot/path_layer.h"

namespace veltrane::plot {

void CoverPath(PlotCanvas& canvas, const PlotAxes& axes, const TrajectorySource& source, const PathStyle& style,
               PathColours colours) {
  bool anyDrawn = false;
  std::int64_t lastX = 0, lastY = 0;
  for (int i = 0; i < source.PointCount(); ++i) {
    const std::optional<std::int64_t> gx = GraphX(axes, source.Horizontal(i));
    const std::optional<std::int64_t> gy = GraphY(axes, source.Vertical(i));
    if (!gx || !gy) return;
    if (anyDrawn && *gx == lastX && *gy == lastY) continue;
    const int px = ClampPixel(*gx), py = ClampPixel(*gy);
    canvas.SetPen(colours.line);
    canvas.MoveTo(anyDrawn ? ClampPixel(lastX) : px, anyDrawn ? ClampPixel(lastY) : py);
    canvas.LineTo(px, py);
    canvas.SetPen(colours.marker);
    // The larger of the two markers.
    if (style.showPoints)
      canvas.Rectangle(ShiftPixel(px, -2), ShiftPixel(py, -2), ShiftPixel(px, 3), ShiftPixel(py, 3));
    if (style.showNumbers) {
      const int left = ShiftPixel(px, 4), top = ShiftPixel(py, -14);
      canvas.Rectangle(left, top, ShiftPixel(left, canvas.TextWidth(QString::number(i))),
                       ShiftPixel(top, canvas.TextHeight()));
    }
    lastX = *gx;
    lastY = *gy;
    anyDrawn = true;
  }
}

void PathLayer::Draw(PlotCanvas& canvas, const PictureFrame& frame, DrawingPass& pass) {
  points_ = 0;
  styles_.clear();
  // Let the picture so far show.
  pass.LetEventsRun();
  // The trajectory.
  PathStyle style = style_();
  styles_ = {{0, style}};
  int lastYield = 0;
  points_ = TrajectoryPass(canvas, frame.axes, source_, source_.PointCount(), style, {}, [&](int i) {
    // A stop request ends the pass.
    if (pass.StopRequested()) return false;
    // Events, and the options they may have changed.
    if (i - lastYield > kPointsPerEventPass) {
      pass.LetEventsRun();
      lastYield = i;
      const PathStyle now = style_();
      if (!(now == style)) {
        style = now;
        styles_.push_back({i + 1, now});
      }
    }
    return true;
  });
}

void PathLayer::Redraw(PlotCanvas& canvas, const PictureFrame& frame) const {
  if (styles_.empty()) return;  // never drawn
  PathStyle style = styles_.front().second;
  std::size_t next = 1;
  TrajectoryPass(canvas, frame.axes, source_, points_, style, {}, [&](int i) {
    if (next < styles_.size() && styles_[next].first == i + 1) style = styles_[next++].second;
    return true;
  });
}

void PathLayer::Cover(PlotCanvas& canvas, const PictureFrame& frame) const {
  CoverPath(canvas, frame.axes, source_, style_(), {});
}

}  // namespace veltrane::plot
