// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/plot/plot_levels.h"

#include <QPoint>
#include <QString>

namespace veltrane::plot {

// Draws a plot's level lines with their labels and finds places where those labels can go.
// LabelsClearOf tests candidate places against an image of what lies over the lines, using the
// same LevelLabelBox as the drawing, so with the same font the box that was tested is the box that
// gets drawn. DrawLevelLines draws onto a canvas, and MergeLevelLines sends the same drawing under
// a picture that already exists.
QRect LevelLabelBox(const QFontMetrics& metrics, const PlotAxes& axes, const LevelLabel& label) {
  const QString text = QString::fromStdString(label.text);
  const int width = metrics.horizontalAdvance(text), height = metrics.height();
  // A text 20 wide and 12 high at pixel (100, 50) starts at (90, 44); with the gap of 3 its box
  // starts at (87, 41) and is 26 by 18.
  const int x = ShiftPixel(GraphXClamped(axes, label.at.x), -(width / 2));
  const int y = ShiftPixel(GraphYClamped(axes, label.at.y), -(height / 2));
  return QRect(x, y, width, height).adjusted(-kLevelLabelGap, -kLevelLabelGap, kLevelLabelGap, kLevelLabelGap);
}

namespace {

void DrawLabels(PlotCanvas& canvas, const PlotAxes& axes, const LevelLines& lines) {
  for (const LevelLabel& label : lines.labels) {
    const QRect box = LevelLabelBox(canvas.Metrics(), axes, label);
    // The box already includes the gap, so adding it back gives the text's own corner.
    canvas.TextOut(box.left() + kLevelLabelGap, box.top() + kLevelLabelGap, QString::fromStdString(label.text),
                   kLevelLabel, kLevelLabelGap);
  }
}

}  // namespace

void DrawLevelLines(PlotCanvas& canvas, const PlotAxes& axes, const LevelLines& lines) {
  // Under a picture the labels go first: their boxes then keep the lines
  // out, as boxes drawn over the lines would cover them.
  const bool labelsFirst = canvas.DrawsUnder();
  if (labelsFirst) DrawLabels(canvas, axes, lines);
  canvas.SetPen(kLevelLine);
  std::vector<QPoint> pixels;
  for (const LevelLine& level : lines.levels) {
    pixels.resize(level.vertices.size());
    for (std::size_t v = 0; v < level.vertices.size(); ++v)
      pixels[v] = QPoint(GraphXClamped(axes, level.vertices[v].x), GraphYClamped(axes, level.vertices[v].y));
    // A polyline is a run in its level's vertex array: first 3 and count 4 move to pixel 3 and
    // draw to 4, 5 and 6. It needs at least one vertex, as the first is read unconditionally.
    for (const LevelPolyline& polyline : level.polylines) {
      const QPoint* first = pixels.data() + polyline.first;
      canvas.MoveTo(first->x(), first->y());
      for (int v = 1; v < polyline.count; ++v) canvas.LineTo(first[v].x(), first[v].y());
    }
  }
  // Over every line, also the last.
  canvas.EndPath();
  if (!labelsFirst) DrawLabels(canvas, axes, lines);
}

std::vector<LevelLabel> LabelsClearOf(const QImage& cover, const PlotAxes& axes, const LevelLines& lines,
                                      const LevelLineSettings& settings, const QFont& font) {
  const QFontMetrics metrics(font, &cover);  // as the picture's canvas measures
  // Inside the frame, which lies on the bounds' pixels.
  const QRect area = QRect(QPoint(GraphXClamped(axes, axes.minX), GraphYClamped(axes, axes.maxY)),
                           QPoint(GraphXClamped(axes, axes.maxX), GraphYClamped(axes, axes.minY)))
                         .adjusted(1, 1, -1, -1);
  return PlaceLabels(lines.grid, lines.levels, settings, [&](const LevelLabel& label) {
    const QRect box = LevelLabelBox(metrics, axes, label);
    // This comes before the pixels are read, because the box's coordinates index the cover's rows
    // directly.
    if (!area.contains(box) || !cover.rect().contains(box)) return false;
    for (int y = box.top(); y <= box.bottom(); ++y) {
      // The cast needs a cover with 32 bits a pixel.
      const auto* row = reinterpret_cast<const QRgb*>(cover.constScanLine(y));
      for (int x = box.left(); x <= box.right(); ++x) {
        if (row[x] != kWhite) return false;
      }
    }
    return true;
  });
}

QRect MergeLevelLines(QImage& picture, const PlotAxes& axes, const LevelLines& lines, const QFont& font,
                      std::vector<std::uint8_t>& keepWhite) {
  if (picture.isNull() || lines.levels.empty()) return {};
  // One byte a pixel. Only added bytes are set to 0, so marks in a mask of the right size stay.
  // The cast keeps the product out of int.
  keepWhite.resize(static_cast<std::size_t>(picture.width()) * picture.height(), 0);
  PlotCanvas canvas(picture, font);
  canvas.DrawUnder(&keepWhite);
  DrawLevelLines(canvas, axes, lines);
  return canvas.TakeDirty();
}

}  // namespace veltrane::plot
