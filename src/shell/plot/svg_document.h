// SPDX-License-Identifier: GPL-3.0-or-later
// An SVG document made by Qt's SVG generator with some parts written by the
// vector canvas itself: a long path and its markers. The generator formats
// every number through the locale and gives each marker an element of
// several numbers, some 60 bytes a point of a long path; the parts written
// here hold a path as one element of whole-pixel steps and the markers as
// <use>s of one shape, a recurring run of them as one <use> of a word that
// draws the run (some 13 bytes a point with markers, 4 without).
//
// The generator keeps the whole body until it ends, so a part cannot be
// written between its elements: the canvas draws a placeholder text in its
// place, and Splice puts the part there once the generator has ended.
#pragma once

#include <QByteArray>
#include <QRgb>
#include <QString>
#include <QSvgGenerator>
#include <vector>

namespace veltrane::plot {

class SvgDocument : public QSvgGenerator {
 public:
  // Holds `part` for the place of the next element drawn; returns the text
  // to draw there.
  QString Hold(QByteArray part);
  // The generator's document with every placeholder's element replaced by
  // its part.
  QByteArray Splice(const QByteArray& generated) const;
  // Ids of the shapes the parts define, unique in the document.
  int NextShapeId() { return shapes_++; }

 private:
  std::vector<QByteArray> parts_;
  int shapes_ = 0;
};

// A marker as the vector canvas draws it: the outline of the pixels
// [left, right) x [top, bottom), or the 5-pixel circle about pixel
// (left, top) when `circle`; white inside.
struct SvgMarker {
  bool circle = false;
  QRgb colour = 0;
  int left = 0, top = 0, right = 0, bottom = 0;
};

namespace detail {

// A polyline through the centres of the pixels (x, y) as one path: the
// first vertex absolute, each next one a whole step from the one before.
QByteArray SvgPathPart(QRgb colour, const std::vector<int>& xs, const std::vector<int>& ys);

// Which of the markers drawn in this order leave no trace: every pixel one
// could change is later painted whole and opaque by the inside or an edge of
// a later rectangle. A marker that later ones only partly cover is kept: the
// round corners of the outlines blend, so each layer changes their pixels.
std::vector<bool> HiddenMarkers(const std::vector<SvgMarker>& markers);

// The markers drawn in this order but the hidden ones, each a <use> of its
// shape's definition; a run of `wordMarkers` whose steps and shapes recur
// is instead one <use> of a word, a definition that draws the run.
QByteArray SvgMarkerPart(const std::vector<SvgMarker>& markers, SvgDocument& document, int wordMarkers = 6);

}  // namespace detail
}  // namespace veltrane::plot
