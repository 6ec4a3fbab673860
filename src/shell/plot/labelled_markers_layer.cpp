// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/plot/labelled_markers_layer.h"

#include <QPoint>
#include <QRect>
#include <algorithm>
#include <array>
#include <optional>

namespace veltrane::plot {
namespace {

// The cross reaches this far from its centre each way.
constexpr int kArm = 4;
// Between the cross and its label.
constexpr int kLabelGap = 3;

// The plot area's pixels, its frame's included.
QRect PlotArea(const PlotCanvas& canvas) {
  return QRect(QPoint(kMarginLeft, kMarginTop), QPoint(canvas.Width() - kMarginRight, canvas.Height() - kMarginBottom));
}

std::optional<QPoint> MarkerPixel(const PlotAxes& axes, const QRect& area, const LabelledMarker& marker) {
  const std::optional<std::int64_t> x = GraphX(axes, marker.horizontal);
  const std::optional<std::int64_t> y = GraphY(axes, marker.vertical);
  if (!x || !y) return std::nullopt;
  const QPoint pixel(ClampPixel(*x), ClampPixel(*y));
  if (!area.contains(pixel)) return std::nullopt;
  return pixel;
}

// Two diagonals through the centre, each two pixels wide, so that the
// cross stands out from the path's thin lines.
void Cross(PlotCanvas& canvas, QPoint centre, QRgb colour) {
  canvas.SetPen(colour);
  for (int shift = 0; shift <= 1; ++shift) {
    canvas.MoveTo(centre.x() - kArm + shift, centre.y() - kArm);
    canvas.LineTo(centre.x() + kArm + 1 + shift, centre.y() + kArm + 1);
    canvas.MoveTo(centre.x() + kArm + shift, centre.y() - kArm);
    canvas.LineTo(centre.x() - kArm - 1 + shift, centre.y() + kArm + 1);
  }
}

// The label's box: right of the cross, left of it, above or below it, the
// first that lies in the plot area and clear of the labels placed before;
// failing that the first in the area, failing that the right one moved
// into the area (a cross in a corner).
QRect LabelBox(const PlotCanvas& canvas, const QRect& area, QPoint centre, const QString& label,
               const std::vector<QRect>& placed) {
  const int width = canvas.TextInkWidth(label), height = canvas.TextHeight();
  const int reach = kArm + 1 + kLabelGap;
  const std::array<QRect, 4> places = {QRect(centre.x() + reach, centre.y() - height / 2, width, height),
                                       QRect(centre.x() - reach - width, centre.y() - height / 2, width, height),
                                       QRect(centre.x() - width / 2, centre.y() - reach - height, width, height),
                                       QRect(centre.x() - width / 2, centre.y() + reach, width, height)};
  auto clear = [&placed](const QRect& box) {
    for (const QRect& other : placed) {
      if (other.intersects(box)) return false;
    }
    return true;
  };
  for (const QRect& box : places) {
    if (area.contains(box) && clear(box)) return box;
  }
  for (const QRect& box : places) {
    if (area.contains(box)) return box;
  }
  QRect box = places.front();
  box.moveRight(std::min(box.right(), area.right()));
  box.moveLeft(std::max(box.left(), area.left()));
  box.moveBottom(std::min(box.bottom(), area.bottom()));
  box.moveTop(std::max(box.top(), area.top()));
  return box;
}

}  // namespace

void LabelledMarkersLayer::Redraw(PlotCanvas& canvas, const PictureFrame& frame) const {
  const QRect area = PlotArea(canvas);
  // The crosses first, then the labels, which cover no cross but their own
  // only where there was no other place.
  std::vector<std::pair<QPoint, const LabelledMarker*>> shown;
  for (const LabelledMarker& marker : markers_) {
    const std::optional<QPoint> pixel = MarkerPixel(frame.axes, area, marker);
    if (!pixel) continue;
    Cross(canvas, *pixel, marker.colour);
    shown.emplace_back(*pixel, &marker);
  }
  std::vector<QRect> placed;
  for (const auto& [pixel, marker] : shown) {
    const QRect box = LabelBox(canvas, area, pixel, marker->label, placed);
    canvas.TextOut(box.left(), box.top(), marker->label, marker->colour);
    placed.push_back(box);
  }
}

long double PointsWithMarkers::Horizontal(int index) const {
  const int shown = shown_.PointCount();
  return index < shown ? shown_.Horizontal(index) : markers_[static_cast<std::size_t>(index - shown)].horizontal;
}

long double PointsWithMarkers::Vertical(int index) const {
  const int shown = shown_.PointCount();
  return index < shown ? shown_.Vertical(index) : markers_[static_cast<std::size_t>(index - shown)].vertical;
}

}  // namespace veltrane::plot
