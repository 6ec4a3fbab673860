#include "shell/plot/path_layer.h"

#include <QString>
#include <cstdint>
#include <optional>

namespace veltrane::plot {
namespace {

// The trajectory pass over entries 0 .. count - 1, drawn in `style`: each
// point's number, the segment to it and its marker. After each drawn point
// `afterPoint(i)` runs: false ends the pass; it may change the style.
// Returns how many entries the pass went through.
template <class AfterPoint>
int TrajectoryPass(PlotCanvas& canvas, const PlotAxes& axes, const TrajectorySource& source, int count,
                   const PathStyle& style, AfterPoint&& afterPoint) {
  bool anyDrawn = false;  // the last drawn pixel starts where no point maps
  std::int64_t lastX = 0, lastY = 0;
  for (int i = 0; i < count; ++i) {
    // A value beyond the 64-bit pixel range ends the pass.
    const std::optional<std::int64_t> gx = GraphX(axes, source.Horizontal(i));
    const std::optional<std::int64_t> gy = GraphY(axes, source.Vertical(i));
    if (!gx || !gy) return i;
    // Same pixel as the last drawn point: nothing at all.
    if (anyDrawn && *gx == lastX && *gy == lastY) continue;
    const int px = ClampPixel(*gx), py = ClampPixel(*gy);
    // The number.
    if (style.showNumbers) canvas.TextOut(ShiftPixel(px, 4), ShiftPixel(py, -14), QString::number(i));
    // The segment from the previous point (none for the first).
    canvas.MoveTo(anyDrawn ? ClampPixel(lastX) : px, anyDrawn ? ClampPixel(lastY) : py);
    canvas.SetPen(kRed);
    canvas.LineTo(px, py);
    // The marker.
    if (style.showPoints) {
      canvas.SetPen(kBlue);
      if (style.bigPoints) {
        canvas.SmallCircle(px, py);
      } else {
        canvas.Rectangle(ShiftPixel(px, -1), ShiftPixel(py, -1), ShiftPixel(px, 2), ShiftPixel(py, 2));
      }
    }
    if (!afterPoint(i)) return i + 1;
    // The next segment starts here.
    lastX = *gx;
    lastY = *gy;
    anyDrawn = true;
  }
  return count;
}

}  // namespace

void PathLayer::Draw(PlotCanvas& canvas, const PictureFrame& frame, DrawingPass& pass) {
  points_ = 0;
  styles_.clear();
  // Let the picture so far show.
  pass.LetEventsRun();
  // The trajectory.
  PathStyle style = style_();
  styles_ = {{0, style}};
  int lastYield = 0;
  points_ = TrajectoryPass(canvas, frame.axes, source_, source_.PointCount(), style, [&](int i) {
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
  TrajectoryPass(canvas, frame.axes, source_, points_, style, [&](int i) {
    if (next < styles_.size() && styles_[next].first == i + 1) style = styles_[next++].second;
    return true;
  });
}

// Its segments, and the boxes of its markers and numbers as outlines (a
// label that overlaps a box reaches its outline, being the larger). The
// same pixels as the trajectory pass in that style, and all of them: a
// drawing may not have reached them yet.
void PathLayer::Cover(PlotCanvas& canvas, const PictureFrame& frame) const {
  const PathStyle style = style_();
  const PlotAxes& axes = frame.axes;
  bool anyDrawn = false;
  std::int64_t lastX = 0, lastY = 0;
  for (int i = 0; i < source_.PointCount(); ++i) {
    const std::optional<std::int64_t> gx = GraphX(axes, source_.Horizontal(i));
    const std::optional<std::int64_t> gy = GraphY(axes, source_.Vertical(i));
    if (!gx || !gy) return;
    if (anyDrawn && *gx == lastX && *gy == lastY) continue;
    const int px = ClampPixel(*gx), py = ClampPixel(*gy);
    canvas.SetPen(kRed);
    canvas.MoveTo(anyDrawn ? ClampPixel(lastX) : px, anyDrawn ? ClampPixel(lastY) : py);
    canvas.LineTo(px, py);
    canvas.SetPen(kBlue);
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

}  // namespace veltrane::plot
