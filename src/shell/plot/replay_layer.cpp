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

// A rejected trial: a small square, lighter than the path's markers.
void Probe(PlotCanvas& canvas, const PlotAxes& axes, long double horizontal, long double vertical, QRgb colour) {
  const std::optional<std::int64_t> gx = GraphX(axes, horizontal);
  const std::optional<std::int64_t> gy = GraphY(axes, vertical);
  if (!gx || !gy) return;
  const int px = ClampPixel(*gx), py = ClampPixel(*gy);
  canvas.SetPen(colour);
  canvas.Rectangle(ShiftPixel(px, -2), ShiftPixel(py, -2), ShiftPixel(px, 3), ShiftPixel(py, 3));
}

// Both ends drawn: LineTo leaves its last pixel out.
void Segment(PlotCanvas& canvas, const PlotAxes& axes, const ReplayMark& mark) {
  const std::optional<std::int64_t> x0 = GraphX(axes, mark.horizontal), y0 = GraphY(axes, mark.vertical);
  const std::optional<std::int64_t> x1 = GraphX(axes, mark.toHorizontal), y1 = GraphY(axes, mark.toVertical);
  if (!x0 || !y0 || !x1 || !y1) return;
  canvas.SetPen(mark.colour);
  canvas.MoveTo(ClampPixel(*x0), ClampPixel(*y0));
  canvas.LineTo(ClampPixel(*x1), ClampPixel(*y1));
  canvas.LineTo(ShiftPixel(ClampPixel(*x1), 1), ClampPixel(*y1));
}

void Mark(PlotCanvas& canvas, const PlotAxes& axes, const ReplayMark& mark) {
  switch (mark.shape) {
    case ReplayMark::Shape::kRing:
      Ring(canvas, axes, mark.horizontal, mark.vertical, mark.colour);
      break;
    case ReplayMark::Shape::kProbe:
      Probe(canvas, axes, mark.horizontal, mark.vertical, mark.colour);
      break;
    case ReplayMark::Shape::kSegment:
      Segment(canvas, axes, mark);
      break;
  }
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
  // The ring first: its white inside must not hide the marks near the point.
  Ring(canvas, frame.axes, path_.Horizontal(current), path_.Vertical(current), kMaroon);
  for (const ReplayMark& mark : marks_.MarksAt(current)) Mark(canvas, frame.axes, mark);
}

}  // namespace veltrane::plot
