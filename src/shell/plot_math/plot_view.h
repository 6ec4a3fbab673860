// SPDX-License-Identifier: GPL-3.0-or-later
// PlotView: the view state of a trajectory plot, the bounds, grid steps
// and scales of its picture, and the arithmetic that moves them: the bounds
// a drawing takes (fitted or typed), the scales of its image, a pan, a zoom
// to a rubber band, the keyboard zoom about the origin and the values under
// the cursor. Plain numbers, no widget: the plot's controls read and write
// the bounds as text, and the drawing maps with the axes.
#pragma once

#include <optional>
#include <utility>

#include "shell/plot_math/plot_math.h"

namespace veltrane::plot {

// The four bounds of a picture.
struct PlotBounds {
  long double minX = 0, maxX = 0;  // horizontal
  long double minY = 0, maxY = 0;  // vertical
  friend bool operator==(const PlotBounds&, const PlotBounds&) = default;
};

// The bounds that FitBounds gives for `source`, before their rounding.
PlotBounds FittedBounds(const TrajectorySource& source);

class PlotView {
 public:
  const PlotAxes& Axes() const { return axes_; }
  PlotBounds Bounds() const { return {axes_.minX, axes_.maxX, axes_.minY, axes_.maxY}; }
  // Both scales are set: a picture has been drawn, so that a pan, a zoom and
  // the read-out have something to work on.
  bool Scaled() const { return axes_.scaleX != 0 && axes_.scaleY != 0; }

  // A drawing's frame: the view takes `bounds` with the grid steps
  // they give; `fitted` bounds are then rounded outward on a grid ten times
  // finer than the steps'. All or nothing: a floating-point fault, or a
  // bound or step that is not a finite number (a trajectory value that is
  // none, a range that overflows), throws and leaves the view as it was.
  // The scales stay those of the last picture.
  void Frame(const PlotBounds& bounds, bool fitted);
  // |max - min| of each pair; a picture needs both non-zero.
  long double RangeX() const;
  long double RangeY() const;
  // The scales that map both ranges onto an image of `width` x
  // `height` pixels inside its margins; a floating-point fault throws.
  void ScaleTo(int width, int height);

  // A pan by (`dx`, `dy`) pixels of plot coordinates (columns to the right,
  // rows upward): the bounds move by as many units of the scales, so that
  // the picture follows a cursor moved by (-dx, -dy).
  void Pan(int dx, int dy);
  // The bounds of the band between two points in plot coordinates (column -
  // kMarginLeft, rows upward from the bottom margin); none when it is not
  // wider than `epsilon` in units on either axis.
  std::optional<PlotBounds> Band(int x0, int y0, int x1, int y1, long double epsilon) const;
  // The keyboard zoom about the origin: every bound divided (in) or
  // multiplied (out) by 1.1.
  PlotBounds ZoomedIn() const;
  PlotBounds ZoomedOut() const;
  // The values at pixel (x, y) of an image `imageHeight` rows high, also
  // over the margins (outside the bounds there).
  std::pair<long double, long double> ValueAt(int x, int y, int imageHeight) const;

 private:
  PlotAxes axes_;
};

}  // namespace veltrane::plot
