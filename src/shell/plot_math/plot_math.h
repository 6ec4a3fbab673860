// SPDX-License-Identifier: GPL-3.0-or-later
// The arithmetic of the plots, free of any widget: readable bounds, pixel
// mapping, the fit of a trajectory, grid steps and the tick passes.
//
// The trajectory plots and the programs' own plots (a transient response) use it, so
// everything here works on plain numbers and a small source interface.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

namespace veltrane::plot {

// The plot area's inset from the image edges, in pixels.
inline constexpr int kMarginLeft = 60;
inline constexpr int kMarginRight = 20;
inline constexpr int kMarginTop = 20;
inline constexpr int kMarginBottom = 20;

// A tick pass visits at most this many values. A normal picture needs about
// a dozen; bounds in the wrong order or a step far below the accuracy would
// otherwise walk forever (or for billions of steps) toward a far end that
// the step never reaches. Beyond the first few the labels lie outside the
// image anyway.
inline constexpr int kMaxTicksPerPass = 1000;

// The path of the last search as the plot reads it: nothing of either
// program's store beyond the two plotted coordinates of each entry.
class TrajectorySource {
 public:
  virtual ~TrajectorySource() = default;
  // Entries 0 .. currentIteration: currentIteration + 1.
  virtual int PointCount() const = 0;
  virtual long double Horizontal(int index) const = 0;
  virtual long double Vertical(int index) const = 0;
};

// Bounds, scales and grid steps of a picture: everything the pixel mapping
// and the tick passes read.
struct PlotAxes {
  long double minX = 0, maxX = 0;      // horizontal bounds
  long double minY = 0, maxY = 0;      // vertical bounds
  long double scaleX = 0, scaleY = 0;  // pixels per unit; 0 until a picture exists
  long double stepX = 0, stepY = 0;    // distance between grid lines
};

// Where a trajectory plot's drawing stands.
struct DrawingFlags {
  bool drawing = false;          // a drawing is in progress
  bool abortDrawing = false;     // stop after the current trajectory point
  bool closing = false;          // the main window is closing; never cleared
  bool runAfterDrawing = false;  // a run pressed for during the drawing waits for its end
};

// The trajectory plot's state: the last picture's axes and the drawing flags.
struct GraphView : PlotAxes, DrawingFlags {};

// A rectangle of image pixels from (left, top) to (right, bottom), right
// and bottom exclusive as a focus rectangle takes them.
struct PixelRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// The mouse interaction's state.
struct GraphDrag {
  bool panning = false;    // a left press on the image
  bool zooming = false;    // a right press on the image
  bool rightHeld = false;  // the right button was down at the last move
  // The last press or pan position in plot coordinates: column - 60, and
  // rows counted upward from the bottom margin (height - row - 20).
  int anchorX = 0, anchorY = 0;
  PixelRect bandRect;  // the rubber band last shown
  // No rubber band is shown. The band is an overlay, never part of the
  // picture, so "hidden" is simply true at start and after every release.
  bool bandHidden = true;
};

// `value` rounded down (direction -1) or up (+1) to a multiple of 5*10^-k,
// where 10^k brings |range| into [10, 100); a zero range counts as 0.01.
// Extended arithmetic by repeated multiplication and division by 10, with
// the scale and direction tests blind to the last-place error of decimal
// values (0.02 is on the grid of 0.005).
long double RoundBound(int direction, long double value, long double range);

// Nearest integer, halves to even (the FPU's default rounding). rint may
// raise the inexact flag, which is no fault here, and so compiles to the
// one instruction frndint; nearbyint, its plain form, must keep the flags
// and saves and restores the whole FPU environment for it, which costs
// twenty times more, once per trajectory point.
inline long double RoundHalfEven(long double v) { return std::rint(v); }

namespace detail {
// RoundHalfEven's plain form, for its differential test.
inline long double RoundHalfEvenPlainly(long double v) { return std::nearbyint(v); }
}  // namespace detail

// RoundHalfEven as a 64-bit pixel coordinate; nothing when `v` is not a
// number or its rounding lies beyond the 64-bit range.
inline std::optional<std::int64_t> RoundPixel(long double v) {
  const long double r = RoundHalfEven(v);
  // 2^63 is exact in extended; NaN fails both comparisons.
  constexpr long double kLimit = 9223372036854775808.0L;
  if (!(r >= -kLimit && r < kLimit)) return std::nullopt;
#if defined(__x86_64__) || defined(__i386__)
  // r is whole, so the FPU's own store gives it exactly in any rounding
  // mode; a cast would truncate, which loads the control word twice per
  // point, a stall that made a long path's loops slow or fast by where the
  // linker happened to place them.
  std::int64_t n;
  __asm__("fistpll %0" : "=m"(n) : "t"(r) : "st");
  return n;
#else
  return std::llrint(r);
#endif
}

// round((x - minX) * scaleX) + 60 and round((maxY - y) * scaleY) + 20;
// nothing beyond the 64-bit range.
inline std::optional<std::int64_t> GraphX(const PlotAxes& axes, long double x) {
  const std::optional<std::int64_t> v = RoundPixel((x - axes.minX) * axes.scaleX);
  if (!v || *v > INT64_MAX - kMarginLeft) return std::nullopt;
  return *v + kMarginLeft;
}
inline std::optional<std::int64_t> GraphY(const PlotAxes& axes, long double y) {
  const std::optional<std::int64_t> v = RoundPixel((axes.maxY - y) * axes.scaleY);
  if (!v || *v > INT64_MAX - kMarginTop) return std::nullopt;
  return *v + kMarginTop;
}

// A 64-bit coordinate brought into the 32-bit range that drawing takes. The
// loss of direction only affects points billions of pixels away.
// Inline: a long path calls both several times per point.
inline int ClampPixel(std::int64_t v) {
  if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}
// v + delta, saturated to the 32-bit range.
inline int ShiftPixel(int v, int delta) { return ClampPixel(std::int64_t{v} + delta); }
// GraphX / GraphY for grid, frame and axes: saturated, never overflowed.
int GraphXClamped(const PlotAxes& axes, long double x);
int GraphYClamped(const PlotAxes& axes, long double y);

// The degenerate fix of one bound pair whose bounds are equal; `otherMin`,
// `otherMax` are the other pair as it stands (fixed already, for the
// vertical pair).
void FixDegenerate(long double& min, long double& max, long double otherMin, long double otherMax);

// The extremes of entries 0 .. PointCount()-1 with the degenerate fixes,
// first the horizontal pair, then the vertical one; `axes` keeps its scales
// and steps. An empty source counts as one point at the origin.
void FitBounds(const TrajectorySource& source, PlotAxes& axes);

// (RoundBound(+1, max, max - min) - RoundBound(-1, min, max - min)) / 10.
long double GridStep(long double min, long double max);

// A fitted pair rounded outward on a grid ten times finer than the one the
// steps come from: r = (max - min) / 10 is taken before either bound moves.
void RoundFittedPair(long double& min, long double& max);

// The values where grid lines are drawn, upward pass then downward pass:
// multiples of `step` when the range holds 0, otherwise steps from the
// rounded near bound. `range` is |max - min|.
std::vector<long double> GridTicks(long double min, long double max, long double range, long double step);

// The values that get a label, upward pass then downward pass; like the grid
// but 0 is labelled and the far end may be overshot by `epsilon`. The upward
// pass starts at the rounded minimum when min > 0, or also when min = 0 with
// `fromMinAtZero` (the horizontal labels), otherwise at 0.
std::vector<long double> LabelTicks(long double min, long double max, long double range, long double step,
                                    long double epsilon, bool fromMinAtZero);

// One upward pass alone: start, start + step, ... while t <= last, keeping
// the t >= from; at most kMaxTicksPerPass visits. A time axis, which has no
// negative side, is drawn with it.
std::vector<long double> UpwardTicks(long double start, long double step, long double last, long double from);

// The values a picture's grid lines and labels are drawn at, in drawing
// order: each plot computes its own passes, the drawing is shared.
struct PlotTicks {
  std::vector<long double> gridX;    // vertical grid lines, at horizontal values
  std::vector<long double> gridY;    // horizontal grid lines, at vertical values
  std::vector<long double> labelsX;  // labels under the frame
  std::vector<long double> labelsY;  // labels left of the frame
};

}  // namespace veltrane::plot
