// SPDX-License-Identifier: GPL-3.0-or-later
// The vector canvas behind PlotCanvas's painter constructor: the picture's
// lines, shapes and texts through a QPainter, each at the pixel centres the
// image canvas paints, so that the two pictures agree within a pixel.
#pragma once

#include <QFont>
#include <QPainter>
#include <QPoint>
#include <QPolygonF>
#include <QRect>
#include <QString>
#include <vector>

#include "shell/plot/plot_canvas.h"
#include "shell/plot/svg_document.h"

namespace veltrane::plot {

class PlotCanvas::Vector {
 public:
  // On an SvgDocument, the polylines and the markers drawn over them are
  // parts written here; on any other device the painter draws everything.
  explicit Vector(QPainter& painter) : painter_(painter), document_(dynamic_cast<SvgDocument*>(painter.device())) {}

  // A line from (x0, y0) to (x1, y1). One that starts where the open
  // polyline ends, in its colour, continues it; any other begins a new one.
  void Line(QRgb colour, int x0, int y0, int x1, int y1);
  // The outline of the pixels [left, right) x [top, bottom), white inside.
  void Rectangle(QRgb colour, int left, int top, int right, int bottom);
  // The 5-pixel circle around pixel (x, y), white inside.
  void Circle(QRgb colour, int x, int y);
  // `text` on a white `box`, starting at `baseline`.
  void Text(const QRect& box, QPoint baseline, const QString& text, QRgb colour, const QFont& font);
  // Draws the texts held back while the polyline was open, the polyline,
  // then the shapes held back.
  void Flush();

 private:
  struct CanvasItem {
    enum class Kind { kRectangle, kCircle, kText } kind;
    QRgb colour;
    QRect box;        // the rectangle's pixels, the circle's centre pixel, the text's box
    QPoint baseline;  // the text's
    QString text;
    QFont font;
  };
  // Held back while a polyline is open (drawn by Flush), else drawn now.
  void DrawOrDefer(CanvasItem item);
  void Draw(const CanvasItem& item);
  // The painter's pen in `pen`, one pixel wide; its brush white or none.
  void Use(QRgb pen, bool whiteInside);
  // A part of the document written here, in the place of what is drawn
  // next.
  void Hold(QByteArray part);

  QPainter& painter_;
  SvgDocument* document_;
  bool open_ = false;
  QRgb polylineColour_ = 0;
  QPoint polylineEnd_;
  std::vector<int> polylineX_, polylineY_;  // its vertices' pixels
  std::vector<CanvasItem> deferred_;
};

}  // namespace veltrane::plot
