/*
 * Draws level polylines and their labels either straight onto a canvas or beneath a finished
 * image. DrawLevelLines serves both cases and asks the canvas which of the two it is.
 * MergeLevelLines sets up an under-drawing canvas on the image and its mask, then runs the same
 * drawing.
 */
#include "shell/plot/plot_levels.h"

#include <QPoint>
#include <QString>

namespace veltrane::plot {

namespace {

void DrawLabels(PlotCanvas& canvas, const PlotAxes& axes, const LevelLines& lines) {
  for (const LevelLabel& label : lines.labels) {
    const QString text = QString::fromStdString(label.text);
    const int x = ShiftPixel(GraphXClamped(axes, label.at.x), -(canvas.TextWidth(text) / 2));
    const int y = ShiftPixel(GraphYClamped(axes, label.at.y), -(canvas.TextHeight() / 2));
    canvas.TextOut(x, y, text, kLevelLine);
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
    for (const LevelPolyline& polyline : level.polylines) {
      // Indexes the level's mapped vertices: first 4 and count 3 join pixels 4, 5 and 6. The count
      // must be at least 1, as the start is read before the loop.
      const QPoint* first = pixels.data() + polyline.first;
      canvas.MoveTo(first->x(), first->y());
      for (int v = 1; v < polyline.count; ++v) canvas.LineTo(first[v].x(), first[v].y());
    }
  }
  // Over every line, also the last.
  canvas.EndPath();
  if (!labelsFirst) DrawLabels(canvas, axes, lines);
}

QRect MergeLevelLines(QImage& picture, const PlotAxes& axes, const LevelLines& lines, const QFont& font,
                      std::vector<std::uint8_t>& keepWhite) {
  if (picture.isNull() || lines.levels.empty()) return {};
  // One byte per pixel: entries already in the mask keep their values, added ones become 0. The
  // cast comes first so that the product is not computed in int.
  keepWhite.resize(static_cast<std::size_t>(picture.width()) * picture.height(), 0);
  PlotCanvas canvas(picture, font);
  canvas.DrawUnder(&keepWhite);
  DrawLevelLines(canvas, axes, lines);
  return canvas.TakeDirty();
}

}  // namespace veltrane::plot
