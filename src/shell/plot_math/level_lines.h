// SPDX-License-Identifier: GPL-3.0-or-later
// Level lines of an objective F(x, y) behind the trajectory: values on a grid
// over the plot's bounds, levels chosen so that a valley shows, marching
// squares joined into polylines, and places for a few labels. Plain C++.
//
// A pass runs on worker threads of its own, each with its own evaluation
// function made by the objective's factory (evaluators and loop objects are
// not shared; the floating-point status flags are per thread, so each
// worker's fault detection stays exact). The user-interface thread starts a
// pass, may cancel it at any time, and learns of its end from a callback or
// by polling; two passes may overlap while the older one winds down.
//
// Coordinates: the grid's point (i, j) lies at X(i), Y(j), column 0 at minX,
// row 0 at minY. Polylines are in the plot's values, for the plot's own
// pixel mapping.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace veltrane::plot {

// One evaluation function: F at (x, y). A floating-point fault or any other
// EAppError, or a result that is not finite, means that F is not defined
// there; such a point is left out of the lines, never reported. Any other
// exception is a failure of the pass (kFailed, with its message).
class LevelFunction {
 public:
  virtual ~LevelFunction() = default;
  virtual long double Value(long double x, long double y) = 0;
};

// Makes one independent LevelFunction. Called once on each worker's thread,
// possibly on several at the same time, so it may only read what it holds.
using LevelObjective = std::function<std::unique_ptr<LevelFunction>()>;

struct LevelLineSettings {
  // --- The grid -----------------------------------------------------------
  // Side of a grid cell, in pixels of the picture, at the finest and the
  // coarsest resolution. A pass first samples the coarsest grid, which also
  // times the objective, then refines it by halving the cell while the whole
  // grid's evaluations stay within the budget below. The lines are linear
  // between samples, so cells of 2 pixels already look smooth.
  double minCellPixels = 2;
  double maxCellPixels = 32;
  // Processor time that the grid's evaluations may take, summed over all
  // workers, in seconds. At 800 x 600 a formula of ~25 ns gets the finest
  // grid (about 0.005 s); a loop simulation (~15 us) gets cells of 8
  // pixels (about 0.1 s, some 15 ms on 8 workers), a longer simulation
  // coarser ones.
  double gridCpuSeconds = 0.2;
  // At most this many grid points, whatever the budget (16 bytes each).
  int maxGridPoints = 1 << 20;
  // Worker threads; 0 takes one per processor the process may run on, less
  // the one that the thread starting the pass keeps (it draws meanwhile),
  // at least 1, at most 8.
  int workerCount = 0;

  // --- The levels -----------------------------------------------------------
  // Number of level lines. They are evenly spaced in sqrt(F - Fmin) from the
  // grid's minimum up to the quantile below: the square root of a
  // quadratic's excess over its minimum is a distance, so near any quadratic
  // minimum the lines are evenly spaced circles or ellipses, and the floor of
  // a narrow valley gets the first lines. At most 250.
  int levelCount = 12;
  // The highest level is this quantile of the grid's defined values: the
  // steep rim of a picture, where a few values are huge, gets no lines of
  // its own and does not squeeze the others into the minimum.
  double levelQuantile = 0.9;
  // Values spanning decades (a criterion that explodes toward an unstable
  // loop, an exponential) would pile up below the first square-root level:
  // when the excess of the highest level over Fmin is more than
  // 10^logSpacingDecades times the excess of the low quantile below, the
  // levels are spaced evenly in log(F - Fmin + offset) instead, from the low
  // quantile up to the highest level. Polynomial valleys stay below it
  // (Rosenbrock's about 10^2.8 on its usual window, a paraboloid 10^1.7).
  double logSpacingDecades = 3;
  double logLowQuantile = 0.02;
  // The offset is this share of the low quantile's excess: log(F - Fmin +
  // offset) is then defined at the minimum itself, whatever its sign, and a
  // share of the whole range would flatten everything below it on a range
  // of 1E100.
  double logOffsetShare = 0.1;
  // The quantiles are estimated from at most this many grid values, taken
  // at an even stride through the grid.
  int quantileSampleSize = 1024;

  // --- The crossings --------------------------------------------------------
  // A crossing of a level with a cell's edge is first interpolated between
  // the edge's ends in the mapped values (linear in F, or in log(F - Fmin +
  // offset)), then bent by the cubic through the grid's points beside the
  // edge. Where the bend moves it by more than half this many pixels, F is
  // evaluated on the edge (regula falsi, safeguarded by bisection) until
  // the part of the edge known to hold the crossing is at most this long;
  // its error is less.
  double crossingTolerancePixels = 0.5;
  // At most this many evaluations refine one crossing ...
  int maxCrossingEvaluations = 12;
  // ... and all crossings together at most this share of the grid's
  // evaluations, each level its part by the cells it crosses: the bare
  // grid stays the pass's main cost even for an objective so dear that its
  // grid is coarse (crossings past their level's part keep their estimate).
  double crossingEvaluationShare = 0.5;

  // --- The labels -----------------------------------------------------------
  // Number of levels that get a label, spread evenly over the levels.
  int labelledLevelCount = 4;
  // Least distance between two labels' centres, in pixels.
  double labelSpacingPixels = 120;
  // A label goes only on a polyline at least this long, in pixels.
  double labelMinPolylinePixels = 80;
  // Least distance of a label's centre from the edge of the plot area, in
  // pixels: no text of a label fits nearer (a picture checks the text's own
  // box).
  double labelBorderPixels = 16;
};

// What a pass covers: the plot's bounds and the size of the area they fill
// in the picture (W - 80 by H - 40 pixels for a picture of W by H).
struct LevelRequest {
  long double minX = 0, maxX = 0;
  long double minY = 0, maxY = 0;
  int pixelWidth = 0, pixelHeight = 0;
  friend bool operator==(const LevelRequest&, const LevelRequest&) = default;
};

// The value at `fraction` of the way from `min` to `max`, exact at both ends
// and free of overflow for any finite bounds.
long double Interpolate(long double min, long double max, long double fraction);

// Storage whose resize leaves new values uninitialised: the workers write
// every value of a grid, each touching the memory of its own rows first.
template <class T>
struct UninitializedAllocator : std::allocator<T> {
  template <class U>
  struct rebind {
    using other = UninitializedAllocator<U>;
  };
  UninitializedAllocator() = default;
  template <class U>
  UninitializedAllocator(const UninitializedAllocator<U>&) noexcept {}
  template <class U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;
  }
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
};
using LevelValues = std::vector<long double, UninitializedAllocator<long double>>;

// Values of F on a regular grid of columns x rows points.
struct LevelGrid {
  long double minX = 0, maxX = 0;
  long double minY = 0, maxY = 0;
  int columns = 0, rows = 0;
  // The size in pixels of the picture area the grid covers (0 when it is
  // not for a picture): the unit of the polylines' lengths and the labels'
  // distances.
  int pixelWidth = 0, pixelHeight = 0;
  // Row by row from minY, each row from minX; NaN where F is not defined.
  LevelValues values;

  long double X(long double column) const { return Interpolate(minX, maxX, column / (columns - 1)); }
  long double Y(long double row) const { return Interpolate(minY, maxY, row / (rows - 1)); }
  long double At(int i, int j) const { return values[static_cast<std::size_t>(j) * columns + i]; }
};

struct LevelPoint {
  long double x = 0, y = 0;
  friend bool operator==(const LevelPoint&, const LevelPoint&) = default;
};

// One polyline: vertices first .. first + count - 1 of its level's vertices.
// A closed one repeats its first vertex at the end.
struct LevelPolyline {
  int first = 0;
  int count = 0;
  bool closed = false;
  double pixelLength = 0;  // in pixels of the grid's picture area
};

// Everything drawn for one level.
struct LevelLine {
  long double value = 0;
  std::vector<LevelPoint> vertices;
  std::vector<LevelPolyline> polylines;
};

// A label: the level's value in the general number form, to be drawn
// centred on `at`, which lies on one of the level's polylines.
struct LevelLabel {
  int level = 0;  // index into LevelLines::levels
  std::string text;
  LevelPoint at;
};

// How the levels are spaced, and so how the values are mapped for marching
// squares: evenly in sqrt(F - Fmin), the values mapped linearly, or evenly
// in log(F - Fmin + offset), the values mapped by that logarithm (an
// exponential is then a polynomial between the grid's points).
struct LevelSpacing {
  bool logarithmic = false;
  long double offset = 0;  // > 0 when logarithmic
  friend bool operator==(const LevelSpacing&, const LevelSpacing&) = default;
};

struct LevelLines {
  enum class Status { kComplete, kCancelled, kFailed };
  Status status = Status::kComplete;
  std::string error;              // what failed, with kFailed (never a point of F)
  LevelGrid grid;                 // the values sampled (empty unless complete)
  double cellPixels = 0;          // side of a grid cell in pixels, horizontally
  std::vector<LevelLine> levels;  // ascending; empty for a constant or undefined F
  LevelSpacing spacing;           // of the levels
  std::vector<LevelLabel> labels;
  std::size_t crossingEvaluations = 0;  // evaluations that refined crossings
};

// --- The steps of a pass, each usable alone --------------------------------

// Levels and their spacing.
struct LevelSet {
  std::vector<long double> values;
  LevelSpacing spacing;
};

// The levels for a set of values (NaN ignored): levelCount values evenly
// spaced in sqrt(F - min), or in log(F - min + offset) for values spanning
// decades, up to the quantile, each rounded to a short decimal a small
// fraction of its distance to the level below. None for a constant F or no
// defined value.
std::vector<long double> ChooseLevels(std::span<const long double> values, const LevelLineSettings& settings);
// The same from the extremes already known, with the spacing; `sample`
// holds defined values and is reordered.
LevelSet ChooseLevelSet(long double min, long double max, std::span<long double> sample,
                        const LevelLineSettings& settings);
std::vector<long double> ChooseLevels(long double min, long double max, std::span<long double> sample,
                                      const LevelLineSettings& settings);

// Marching squares for one level: a corner is inside when its value is at
// least the level; a saddle cell is resolved by its centre value, the mean
// of its four corners; a cell with an undefined corner is skipped. The
// segments are joined into polylines, appended to `line`. The corners are
// classified as floats mapped from the grid's range by `spacing`, far finer
// than a pixel; each crossing is interpolated in the mapped values and,
// with a `function` (F itself), refined by evaluating it on the edge as the
// settings say. A grid has at most 32768 columns and rows (larger ones get
// no lines). Returns the evaluations spent.
std::size_t TraceLevel(const LevelGrid& grid, LevelLine& line, const LevelSpacing& spacing = {},
                       LevelFunction* function = nullptr, const LevelLineSettings& settings = {});

// Whether a label has room where it is proposed: a picture knows its text's
// size and what it draws over the lines.
using LabelRoom = std::function<bool(const LevelLabel&)>;

// Places for labels on the levels' longest polylines, away from each other
// and from the plot area's edges, and only where `room` (when given) says
// the label has room; a level whose lines have no room gets no label.
std::vector<LevelLabel> PlaceLabels(const LevelGrid& grid, const std::vector<LevelLine>& levels,
                                    const LevelLineSettings& settings, const LabelRoom& room = {});

// The number of workers the settings ask for.
int WorkerCount(const LevelLineSettings& settings);

// The grid's bare evaluations spread over `workers` threads, each with its
// own function: what a pass computes before it draws a single line.
// Made on `workers` new threads, into a new grid.
LevelGrid SampleGrid(const LevelRequest& request, const LevelObjective& objective, int columns, int rows, int workers);
class LevelWorkers;
// Made on threads alive already, into `grid`'s storage.
void SampleGrid(const LevelRequest& request, const LevelObjective& objective, int columns, int rows,
                LevelWorkers& workers, LevelGrid& grid);

// --- The pass ----------------------------------------------------------------

// One level-line pass on `workers` (threads of its own when none are given,
// as many as the settings ask for; their count otherwise), after what they
// were given before. `onFinished` runs once, on a worker thread, when the
// result is final (complete, cancelled or failed), or before the
// constructor returns if there is no worker; it must only signal (post an
// event, wake a thread) and never destroy the pass.
class LevelPass {
 public:
  LevelPass(const LevelRequest& request, LevelObjective objective, const LevelLineSettings& settings = {},
            std::function<void()> onFinished = {}, std::shared_ptr<LevelWorkers> workers = {});
  // Cancels the pass and waits for its workers, which stop within one
  // evaluation each; the grid's storage that the result does not hold goes
  // back to the workers.
  ~LevelPass();
  LevelPass(const LevelPass&) = delete;
  LevelPass& operator=(const LevelPass&) = delete;

  // Asks the workers to stop; returns at once. The result then reports
  // kCancelled, unless it was already final.
  void Cancel();
  bool Finished() const;
  void Wait() const;
  // The result, once final (waits for it).
  const LevelLines& Result() const;
  LevelLines TakeResult();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// A pass run to its end on the calling thread's behalf.
LevelLines ComputeLevelLines(const LevelRequest& request, const LevelObjective& objective,
                             const LevelLineSettings& settings = {}, std::shared_ptr<LevelWorkers> workers = {});

}  // namespace veltrane::plot
