// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/plot/path_layer.h"

#include <algorithm>

namespace veltrane::plot {

namespace {

// CoverPath with entry i's pixel from `pixelOf(i, x, y)` (false: none).
template <class PixelOf>
void CoverPathOver(PlotCanvas& canvas, int count, PixelOf&& pixelOf, const PathStyle& style, PathColours colours) {
  bool anyDrawn = false;
  std::int64_t lastX = 0, lastY = 0;
  for (int i = 0; i < count; ++i) {
    std::int64_t gx = 0, gy = 0;
    if (!pixelOf(i, gx, gy)) return;
    if (anyDrawn && gx == lastX && gy == lastY) continue;
    const int px = ClampPixel(gx), py = ClampPixel(gy);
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
    lastX = gx;
    lastY = gy;
    anyDrawn = true;
  }
}

}  // namespace

void MapPath(const PlotAxes& axes, const TrajectorySource& source, int count, std::vector<PathPixel>& pixels) {
  pixels.clear();
  pixels.reserve(static_cast<std::size_t>(std::max(count, 0)));
  PathPixel pixel;
  for (int i = 0; i < count && detail::EntryPixel(axes, source, i, pixel.x, pixel.y); ++i) pixels.push_back(pixel);
}

void CoverPath(PlotCanvas& canvas, const PlotAxes& axes, const TrajectorySource& source, const PathStyle& style,
               PathColours colours) {
  CoverPathOver(
      canvas, source.PointCount(),
      [&](int i, std::int64_t& x, std::int64_t& y) { return detail::EntryPixel(axes, source, i, x, y); }, style,
      colours);
}

void CoverPath(PlotCanvas& canvas, const std::vector<PathPixel>& pixels, const PathStyle& style, PathColours colours) {
  CoverPathOver(
      canvas, static_cast<int>(pixels.size()),
      [&](int i, std::int64_t& x, std::int64_t& y) {
        x = pixels[i].x;
        y = pixels[i].y;
        return true;
      },
      style, colours);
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
  // Mapped before the pass: level lines that come in the middle of it find
  // the whole path for their labels' cover.
  MapPath(frame.axes, source_, source_.PointCount(), pixels_);
  pixelsDrawing_ = frame.drawing;
  pixelsOf_ = source_.PointCount();
  points_ = TrajectoryPass(canvas, pixels_, style, {}, [&](int i) {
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
  // Before this drawing's path (lines at hand go in first) the pixels are
  // an older drawing's, whose path may have been another.
  if (pixelsOf_ == source_.PointCount() && pixelsDrawing_ == frame.drawing) {
    CoverPath(canvas, pixels_, style_(), {});
  } else {
    CoverPath(canvas, frame.axes, source_, style_(), {});
  }
}

}  // namespace veltrane::plot
