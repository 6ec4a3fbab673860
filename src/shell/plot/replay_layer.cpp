// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/plot/replay_layer.h"

#include <QPoint>

namespace veltrane::plot {
namespace {

// The pixel of a point; none where the drawing has no pixel for it.
std::optional<QPoint> PixelOf(const PlotAxes& axes, long double horizontal, long double vertical) {
  const std::optional<std::int64_t> gx = GraphX(axes, horizontal);
  const std::optional<std::int64_t> gy = GraphY(axes, vertical);
  if (!gx || !gy) return std::nullopt;
  return QPoint(ClampPixel(*gx), ClampPixel(*gy));
}

// A square outline of half-width `half` around the point, white inside.
void Square(PlotCanvas& canvas, const PlotAxes& axes, long double horizontal, long double vertical, int half) {
  const std::optional<QPoint> p = PixelOf(axes, horizontal, vertical);
  if (!p) return;
  canvas.Rectangle(ShiftPixel(p->x(), -half), ShiftPixel(p->y(), -half), ShiftPixel(p->x(), half + 1),
                   ShiftPixel(p->y(), half + 1));
}

// A marked point: a ring of the larger marker's size and a square inside.
void Ring(PlotCanvas& canvas, const PlotAxes& axes, long double horizontal, long double vertical, QRgb colour) {
  canvas.SetPen(colour);
  Square(canvas, axes, horizontal, vertical, 4);
  Square(canvas, axes, horizontal, vertical, 3);
}

// Both ends drawn: LineTo leaves its last pixel out.
void Segment(PlotCanvas& canvas, const PlotAxes& axes, const ReplayMark& mark) {
  const std::optional<QPoint> from = PixelOf(axes, mark.horizontal, mark.vertical);
  const std::optional<QPoint> to = PixelOf(axes, mark.toHorizontal, mark.toVertical);
  if (!from || !to) return;
  canvas.SetPen(mark.colour);
  canvas.MoveTo(from->x(), from->y());
  canvas.LineTo(to->x(), to->y());
  canvas.LineTo(ShiftPixel(to->x(), 1), to->y());
}

void Mark(PlotCanvas& canvas, const PlotAxes& axes, const ReplayMark& mark) {
  switch (mark.shape) {
    case ReplayMark::Shape::kRing:
      Ring(canvas, axes, mark.horizontal, mark.vertical, mark.colour);
      break;
    case ReplayMark::Shape::kProbe:  // a rejected trial: smaller than the path's markers
      canvas.SetPen(mark.colour);
      Square(canvas, axes, mark.horizontal, mark.vertical, 2);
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
