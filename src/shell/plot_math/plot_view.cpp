// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/plot_math/plot_view.h"

#include <algorithm>
#include <cmath>

#include "shell/core/errors.h"
#include "shell/core/fpfault.h"

namespace veltrane::plot {

// Computes a plot's bounds, grid steps and scales, and converts pixels back to values. Frame sets
// bounds and steps, then ScaleTo derives pixels per unit from them; Pan, Band and ValueAt divide
// by those scales, so they need both calls first. Band and the zooms only return bounds, which
// change the view once given to Frame.
PlotBounds FittedBounds(const TrajectorySource& source) {
  PlotAxes axes;
  FitBounds(source, axes);
  return {axes.minX, axes.maxX, axes.minY, axes.maxY};
}

void PlotView::Frame(const PlotBounds& bounds, bool fitted) {
  // Work on a copy, so a throw below leaves axes_ untouched.
  PlotAxes axes = axes_;
  axes.minX = bounds.minX;
  axes.maxX = bounds.maxX;
  axes.minY = bounds.minY;
  axes.maxY = bounds.maxY;
  ClearFpFaults();
  // Grid steps from these bounds.
  axes.stepX = GridStep(axes.minX, axes.maxX);
  axes.stepY = GridStep(axes.minY, axes.maxY);
  // Fitted bounds rounded on a grid ten times finer than the steps'.
  if (fitted) {
    // The steps are already taken from the unrounded bounds: 0.12 to 9.87 gives step 1, then
    // becomes 0.1 to 9.9.
    RoundFittedPair(axes.minX, axes.maxX);
    RoundFittedPair(axes.minY, axes.maxY);
  }
  // A trajectory value that is not a number, or bounds whose range
  // overflows, would make every later step meaningless.
  CheckFpFaults();
  // A quiet NaN or an infinity can pass through arithmetic without raising a fault, so the results
  // are tested too.
  for (const long double v : {axes.minX, axes.maxX, axes.minY, axes.maxY, axes.stepX, axes.stepY})
    if (!std::isfinite(v)) throw EInvalidOp();
  axes_ = axes;
}

long double PlotView::RangeX() const { return std::fabs(axes_.maxX - axes_.minX); }

long double PlotView::RangeY() const { return std::fabs(axes_.maxY - axes_.minY); }

void PlotView::ScaleTo(int width, int height) {
  const long double rangeX = RangeX(), rangeY = RangeY();
  ClearFpFaults();
  const long double scaleX = (width - kMarginLeft - kMarginRight) / rangeX;
  const long double scaleY = (height - kMarginTop - kMarginBottom) / rangeY;
  CheckFpFaults();
  // Stored only after the check, so a zero range cannot replace the old scales.
  axes_.scaleX = scaleX;
  axes_.scaleY = scaleY;
}

// At 50 pixels per unit, dx = 100 moves bounds 0 to 10 to 2 to 12. The range stays the same, so
// the scales still fit.
void PlotView::Pan(int dx, int dy) {
  const long double shiftX = dx / axes_.scaleX;
  const long double shiftY = dy / axes_.scaleY;
  axes_.minX += shiftX;
  axes_.maxX += shiftX;
  axes_.minY += shiftY;
  axes_.maxY += shiftY;
}

std::optional<PlotBounds> PlotView::Band(int x0, int y0, int x1, int y1, long double epsilon) const {
  const long double left = std::min(x0, x1) / axes_.scaleX;
  const long double right = std::max(x0, x1) / axes_.scaleX;
  const long double bottom = std::min(y0, y1) / axes_.scaleY;
  const long double top = std::max(y0, y1) / axes_.scaleY;
  // Written as a negation so that NaN, as from 0 / 0 with an unset scale, also gives no band.
  if (!(right - left > epsilon && top - bottom > epsilon)) return std::nullopt;
  return PlotBounds{axes_.minX + left, axes_.minX + right, axes_.minY + bottom, axes_.minY + top};
}

// Bounds 11 to 22 become 10 to 20, so a view away from the origin also shifts towards it.
PlotBounds PlotView::ZoomedIn() const {
  return {axes_.minX / 1.1L, axes_.maxX / 1.1L, axes_.minY / 1.1L, axes_.maxY / 1.1L};
}

PlotBounds PlotView::ZoomedOut() const {
  return {axes_.minX * 1.1L, axes_.maxX * 1.1L, axes_.minY * 1.1L, axes_.maxY * 1.1L};
}

std::pair<long double, long double> PlotView::ValueAt(int x, int y, int imageHeight) const {
  return {(x - kMarginLeft) / axes_.scaleX + axes_.minX, (imageHeight - y - kMarginBottom) / axes_.scaleY + axes_.minY};
}

}  // namespace veltrane::plot
