// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/plot/plot_frame.h"

#include <cstdint>

#include "shell/core/numtext.h"

namespace veltrane::plot {
namespace {

// Moves the pen first, so a line still being continued elsewhere has no effect on this one. The
// pen stays at (x1, y1), which DrawAxes relies on to go straight on into an arrowhead.
void Segment(PlotCanvas& canvas, int x0, int y0, int x1, int y1) {
  canvas.MoveTo(x0, y0);
  canvas.LineTo(x1, y1);
}

QString LabelText(long double t) { return QString::fromStdString(FormatGeneral(t)); }

// A label whose rows lie wholly above or below the picture paints nothing;
// the bounded label passes can visit a thousand such values, and laying out
// their texts would cost more than the rest of the picture.
bool RowsOutside(const PlotCanvas& canvas, int top) {
  // The sum is taken in 64 bits so that a top near the largest int cannot overflow. With texts 15
  // pixels high, a top of -15 covers rows -15 to -1 and is outside, while -14 still reaches row 0.
  // Columns are not tested.
  return std::int64_t{top} + canvas.TextHeight() <= 0 || top >= canvas.Height();
}

}  // namespace

void DrawVerticalGridLine(PlotCanvas& canvas, const PlotAxes& axes, long double t) {
  const int x = GraphXClamped(axes, t);
  canvas.SetPen(kLime);
  // Runs upward from the minY row and leaves out the pixel at maxY, which DrawFrame paints later
  // with its top edge.
  Segment(canvas, x, GraphYClamped(axes, axes.minY), x, GraphYClamped(axes, axes.maxY));
  const int axisY = GraphYClamped(axes, 0);
  canvas.SetPen(kBlack);
  // Must follow the lime line, which shares column x and would cover the tick. LineTo leaves out
  // its end, so for axisY 100 the image gets rows 97 to 102.
  Segment(canvas, x, ShiftPixel(axisY, -3), x, ShiftPixel(axisY, 3));
}

void DrawHorizontalGridLine(PlotCanvas& canvas, const PlotAxes& axes, long double t) {
  const int y = GraphYClamped(axes, t);
  canvas.SetPen(kLime);
  Segment(canvas, GraphXClamped(axes, axes.minX), y, GraphXClamped(axes, axes.maxX), y);
  // The column of value 0, the same one DrawAxes uses, so the ticks stay on the axis wherever it
  // maps.
  const int axisX = GraphXClamped(axes, 0);
  canvas.SetPen(kBlack);
  Segment(canvas, ShiftPixel(axisX, -3), y, ShiftPixel(axisX, 3), y);
}

void DrawFrame(PlotCanvas& canvas, const PlotAxes& axes) {
  const int left = GraphXClamped(axes, axes.minX), right = GraphXClamped(axes, axes.maxX);
  const int top = GraphYClamped(axes, axes.maxY), bottom = GraphYClamped(axes, axes.minY);
  canvas.SetPen(kTeal);
  canvas.MoveTo(left, top);
  canvas.LineTo(right, top);
  canvas.LineTo(right, bottom);
  canvas.LineTo(left, bottom);
  // Returning to the start closes the outline: each edge leaves out its last pixel and the next
  // edge begins with it.
  canvas.LineTo(left, top);
}

void DrawAxes(PlotCanvas& canvas, const PlotAxes& axes) {
  canvas.SetPen(kBlack);
  const int originX = GraphXClamped(axes, 0), originY = GraphYClamped(axes, 0);
  // Horizontal axis and its arrowhead.
  const int right = GraphXClamped(axes, axes.maxX);
  const int tipX = ShiftPixel(right, 16);
  Segment(canvas, GraphXClamped(axes, axes.minX), originY, tipX, originY);
  // Continues from the tip where Segment left the pen. With right 500 and originY 200, the
  // arrowhead runs from (516, 200) to (504, 197), (504, 203) and back.
  canvas.LineTo(ShiftPixel(right, 4), ShiftPixel(originY, -3));
  canvas.LineTo(ShiftPixel(right, 4), ShiftPixel(originY, 3));
  canvas.LineTo(tipX, originY);
  // Vertical axis and its arrowhead.
  const int top = GraphYClamped(axes, axes.maxY);
  const int tipY = ShiftPixel(top, -16);
  Segment(canvas, originX, GraphYClamped(axes, axes.minY), originX, tipY);
  canvas.LineTo(ShiftPixel(originX, -3), ShiftPixel(top, -4));
  canvas.LineTo(ShiftPixel(originX, 3), ShiftPixel(top, -4));
  canvas.LineTo(originX, tipY);
}

void DrawHorizontalLabel(PlotCanvas& canvas, const PlotAxes& axes, long double t) {
  const int top = ShiftPixel(GraphYClamped(axes, axes.minY), 5);
  // Tested before the number is formatted and measured, the costly part for a label that would not
  // show.
  if (RowsOutside(canvas, top)) return;
  const QString text = LabelText(t);
  // div truncates toward zero, as C++ integer division does.
  canvas.TextOut(ShiftPixel(GraphXClamped(axes, t), -(canvas.TextWidth(text) / 2)), top, text);
}

void DrawVerticalLabel(PlotCanvas& canvas, const PlotAxes& axes, long double t) {
  const int top = ShiftPixel(GraphYClamped(axes, t), -(canvas.TextHeight() / 2));
  if (RowsOutside(canvas, top)) return;
  const QString text = LabelText(t);
  // With the frame at column 60 and a text 30 wide, it starts at 26 and fills columns 26 to 55,
  // leaving 56 to 59 free.
  canvas.TextOut(ShiftPixel(GraphXClamped(axes, axes.minX), -canvas.TextWidth(text) - 4), top, text);
}

void DrawPlotBackground(PlotCanvas& canvas, const PlotAxes& axes, long double rangeX, long double rangeY,
                        long double epsilon) {
  PlotTicks ticks;
  ticks.gridX = GridTicks(axes.minX, axes.maxX, rangeX, axes.stepX);
  ticks.gridY = GridTicks(axes.minY, axes.maxY, rangeY, axes.stepY);
  ticks.labelsX = LabelTicks(axes.minX, axes.maxX, rangeX, axes.stepX, epsilon, true);
  ticks.labelsY = LabelTicks(axes.minY, axes.maxY, rangeY, axes.stepY, epsilon, false);
  DrawPlotBackground(canvas, axes, ticks);
}

// On the image later calls paint over earlier ones, so the frame and axes cover the grid, and the
// labels' white boxes come last to keep the numbers readable.
void DrawPlotBackground(PlotCanvas& canvas, const PlotAxes& axes, const PlotTicks& ticks) {
  for (const long double t : ticks.gridX) DrawVerticalGridLine(canvas, axes, t);
  for (const long double t : ticks.gridY) DrawHorizontalGridLine(canvas, axes, t);
  DrawFrame(canvas, axes);
  DrawAxes(canvas, axes);
  for (const long double t : ticks.labelsX) DrawHorizontalLabel(canvas, axes, t);
  for (const long double t : ticks.labelsY) DrawVerticalLabel(canvas, axes, t);
}

}  // namespace veltrane::plot
