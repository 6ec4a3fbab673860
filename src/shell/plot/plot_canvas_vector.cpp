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
    polyline_ = QPolygonF{Centre(x0, y0)};
    polylineEnd_ = QPoint(x0, y0);
  }
  if (x1 != x0 || y1 != y0) {
    polyline_.append(Centre(x1, y1));
    polylineEnd_ = QPoint(x1, y1);
  }
}

void PlotCanvas::Vector::Rectangle(QRgb colour, int left, int top, int right, int bottom) {
  Hold({Held::Kind::kRectangle, colour, QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)), {}, {}, {}});
}

void PlotCanvas::Vector::Circle(QRgb colour, int x, int y) {
  Hold({Held::Kind::kCircle, colour, QRect(x, y, 1, 1), {}, {}, {}});
}

void PlotCanvas::Vector::Text(const QRect& box, QPoint baseline, const QString& text, QRgb colour, const QFont& font) {
  Hold({Held::Kind::kText, colour, box, baseline, text, font});
}

void PlotCanvas::Vector::Hold(Held held) {
  if (open_) {
    held_.push_back(std::move(held));
  } else {
    Draw(held);
  }
}

void PlotCanvas::Vector::Flush() {
  std::vector<Held> held;
  held.swap(held_);
  // Texts under the polyline, shapes over it: a trajectory's numbers come
  // before its segments and its markers after them.
  for (const Held& h : held)
    if (h.kind == Held::Kind::kText) Draw(h);
  if (open_ && polyline_.size() >= 2) {
    Use(polylineColour_, false);
    painter_.drawPolyline(polyline_);
  }
  open_ = false;
  polyline_.clear();
  for (const Held& h : held)
    if (h.kind != Held::Kind::kText) Draw(h);
}

void PlotCanvas::Vector::Draw(const Held& held) {
  switch (held.kind) {
    case Held::Kind::kRectangle: {
      // The outline through the centres of its edge pixels.
      const QRect& r = held.box;
      Use(held.colour, true);
      painter_.drawRect(QRectF(Centre(r.left(), r.top()), Centre(r.right(), r.bottom())));
      break;
    }
    case Held::Kind::kCircle:
      Use(held.colour, true);
      painter_.drawEllipse(Centre(held.box.left(), held.box.top()), 2.0, 2.0);
      break;
    case Held::Kind::kText:
      painter_.fillRect(held.box, Qt::white);
      painter_.setPen(QColor::fromRgb(held.colour));
      painter_.setFont(held.font);
      painter_.drawText(held.baseline, held.text);
      break;
  }
}

}  // namespace veltrane::plot
