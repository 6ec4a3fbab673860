// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/plot/plot_canvas_vector.h"

#include <QBrush>
#include <QPen>

namespace veltrane::plot {
namespace {

// Pixel (x, y) is the unit square from (x, y); its centre is where a line of
// the image canvas passes.
QPointF Centre(int x, int y) { return {x + 0.5, y + 0.5}; }

QPen Pen(QRgb colour) { return QPen(QColor::fromRgb(colour), 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin); }

}  // namespace

// Only what changes: every change of the painter's state opens a new group
// in an SVG file, and a path's markers would each get one.
void PlotCanvas::Vector::Use(QRgb pen, bool whiteInside) {
  const QPen wanted = Pen(pen);
  if (painter_.pen() != wanted) painter_.setPen(wanted);
  const QBrush brush = whiteInside ? QBrush(Qt::white) : QBrush(Qt::NoBrush);
  if (painter_.brush() != brush) painter_.setBrush(brush);
}

void PlotCanvas::Vector::Line(QRgb colour, int x0, int y0, int x1, int y1) {
  if (!(open_ && colour == polylineColour_ && polylineEnd_ == QPoint(x0, y0))) {
    Flush();
    open_ = true;
    polylineColour_ = colour;
    polylineX_.assign(1, x0);
    polylineY_.assign(1, y0);
    polylineEnd_ = QPoint(x0, y0);
  }
  if (x1 != x0 || y1 != y0) {
    polylineX_.push_back(x1);
    polylineY_.push_back(y1);
    polylineEnd_ = QPoint(x1, y1);
  }
}

void PlotCanvas::Vector::Rectangle(QRgb colour, int left, int top, int right, int bottom) {
  DrawOrDefer(
      {CanvasItem::Kind::kRectangle, colour, QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)), {}, {}, {}});
}

void PlotCanvas::Vector::Circle(QRgb colour, int x, int y) {
  DrawOrDefer({CanvasItem::Kind::kCircle, colour, QRect(x, y, 1, 1), {}, {}, {}});
}

void PlotCanvas::Vector::Text(const QRect& box, QPoint baseline, const QString& text, QRgb colour, const QFont& font) {
  DrawOrDefer({CanvasItem::Kind::kText, colour, box, baseline, text, font});
}

void PlotCanvas::Vector::DrawOrDefer(CanvasItem item) {
  if (open_) {
    deferred_.push_back(std::move(item));
  } else {
    Draw(item);
  }
}

void PlotCanvas::Vector::Flush() {
  std::vector<CanvasItem> deferred;
  deferred.swap(deferred_);
  // Texts under the polyline, shapes over it: a trajectory's numbers come
  // before its segments and its markers after them.
  for (const CanvasItem& h : deferred)
    if (h.kind == CanvasItem::Kind::kText) Draw(h);
  if (open_ && polylineX_.size() >= 2) {
    if (document_) {
      Hold(detail::SvgPathPart(polylineColour_, polylineX_, polylineY_));
    } else {
      QPolygonF polyline;
      polyline.reserve(static_cast<qsizetype>(polylineX_.size()));
      for (std::size_t v = 0; v < polylineX_.size(); ++v) polyline.append(Centre(polylineX_[v], polylineY_[v]));
      Use(polylineColour_, false);
      painter_.drawPolyline(polyline);
    }
  }
  open_ = false;
  polylineX_.clear();
  polylineY_.clear();
  if (document_) {
    std::vector<SvgMarker> markers;
    for (const CanvasItem& h : deferred) {
      if (h.kind == CanvasItem::Kind::kText) continue;
      const QRect& r = h.box;
      markers.push_back(
          {h.kind == CanvasItem::Kind::kCircle, h.colour, r.left(), r.top(), r.right() + 1, r.bottom() + 1});
    }
    if (!markers.empty()) Hold(detail::SvgMarkerPart(markers, *document_));
    return;
  }
  for (const CanvasItem& h : deferred)
    if (h.kind != CanvasItem::Kind::kText) Draw(h);
}

void PlotCanvas::Vector::Hold(QByteArray part) {
  if (part.isEmpty()) return;
  painter_.drawText(QPointF(0, 0), document_->Hold(std::move(part)));
}

void PlotCanvas::Vector::Draw(const CanvasItem& item) {
  switch (item.kind) {
    case CanvasItem::Kind::kRectangle: {
      // The outline through the centres of its edge pixels.
      const QRect& r = item.box;
      Use(item.colour, true);
      painter_.drawRect(QRectF(Centre(r.left(), r.top()), Centre(r.right(), r.bottom())));
      break;
    }
    case CanvasItem::Kind::kCircle:
      Use(item.colour, true);
      painter_.drawEllipse(Centre(item.box.left(), item.box.top()), 2.0, 2.0);
      break;
    case CanvasItem::Kind::kText:
      painter_.fillRect(item.box, Qt::white);
      painter_.setPen(QColor::fromRgb(item.colour));
      painter_.setFont(item.font);
      painter_.drawText(item.baseline, item.text);
      break;
  }
}

}  // namespace veltrane::plot
