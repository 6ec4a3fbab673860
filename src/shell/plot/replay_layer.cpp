#include "shell/plot/replay_layer.h"

namespace veltrane::plot {
namespace {

// A marked point: a ring of the larger marker's size and a square inside.
void Ring(PlotCanvas& canvas, const PlotAxes& axes, long double horizontal, long double vertical, QRgb colour) {
  const std::optional<std::int64_t> gx = GraphX(axes, horizontal);
  const std::optional<std::int64_t> gy = GraphY(axes, vertical);
  if (!gx || !gy) return;
  const int px = ClampPixel(*gx), py = ClampPixel(*gy);
  canvas.SetPen(colour);
  canvas.Rectangle(ShiftPixel(px, -4), ShiftPixel(py, -4), ShiftPixel(px, 5), ShiftPixel(py, 5));
  canvas.Rectangle(ShiftPixel(px, -3), ShiftPixel(py, -3), ShiftPixel(px, 4), ShiftPixel(py, 4));
}

}  // namespace

std::optional<int> EntryAtPixel(const TrajectorySource& path, const PlotAxes& axes, int x, int y, int reach) {
  std::optional<int> nearest;
  std::int64_t best = 0;
  for (int i = 0; i < path.PointCount(); ++i) {
    const std::optional<std::int64_t> gx = GraphX(axes, path.Horizontal(i));
    const std::optional<std::int64_t> gy = GraphY(axes, path.Vertical(i));
    if (!gx || !gy) break;  // where the drawing ends too
    const std::int64_t dx = *gx - x, dy = *gy - y;
    if (dx < -reach || dx > reach || dy < -reach || dy > reach) continue;
    const std::int64_t distance = dx * dx + dy * dy;
    if (!nearest || distance <= best) {
      nearest = i;
      best = distance;
    }
  }
  return nearest;
}

void ReplayLayer::Draw(PlotCanvas& canvas, const PictureFrame& frame, DrawingPass&) {
  drawn_ = position_.iteration.has_value() && position_.highlight && path_.PointCount() > 0;
  Redraw(canvas, frame);
}

void ReplayLayer::Redraw(PlotCanvas& canvas, const PictureFrame& frame) const {
  if (!drawn_) return;
  const int current = path_.PointCount() - 1;
  for (const ReplayMark& mark : marks_.MarksAt(current))
    Ring(canvas, frame.axes, mark.horizontal, mark.vertical, mark.colour);
  Ring(canvas, frame.axes, path_.Horizontal(current), path_.Vertical(current), kMaroon);
}

}  // namespace veltrane::plot
