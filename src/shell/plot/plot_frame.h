// SPDX-License-Identifier: GPL-3.0-or-later
// The parts of a plot picture around its data: grid lines with their ticks,
// the frame of the plot area, the axes through the origin with their
// arrowheads, and the number labels. The trajectory plot draws all of them
// from its axes; the transient plot draws them at its own tick values (its
// time axis has only the upward passes).
#pragma once

#include <QString>

#include "shell/plot/plot_canvas.h"
#include "shell/plot_math/plot_math.h"

namespace veltrane::plot {

// A lime line across the plot area at horizontal value t, then a black tick
// of 3 pixels each side of the horizontal axis.
void DrawVerticalGridLine(PlotCanvas& canvas, const PlotAxes& axes, long double t);
// The same across the area at vertical value t, the tick on the vertical axis.
void DrawHorizontalGridLine(PlotCanvas& canvas, const PlotAxes& axes, long double t);
// The teal outline of the plot area.
void DrawFrame(PlotCanvas& canvas, const PlotAxes& axes);
// Both axes through the origin, wherever it maps, with open arrowheads 16
// pixels beyond the far bounds.
void DrawAxes(PlotCanvas& canvas, const PlotAxes& axes);
// The general number text of t centred under the frame at its column.
void DrawHorizontalLabel(PlotCanvas& canvas, const PlotAxes& axes, long double t);
// The general number text of t right-aligned 4 pixels left of the frame,
// centred on its row.
void DrawVerticalLabel(PlotCanvas& canvas, const PlotAxes& axes, long double t);

// Everything above for the axes of a picture: both grids, the frame, the
// axes, both label passes; `rangeX`, `rangeY` are |max - min| and `epsilon`
// the overshoot the labels allow at the far ends.
void DrawPlotBackground(PlotCanvas& canvas, const PlotAxes& axes, long double rangeX, long double rangeY,
                        long double epsilon);
// The same at tick values a plot computed itself: the grid lines, the
// frame, the axes, then the labels.
void DrawPlotBackground(PlotCanvas& canvas, const PlotAxes& axes, const PlotTicks& ticks);

}  // namespace veltrane::plot
