// SPDX-License-Identifier: GPL-3.0-or-later
// The pieces of the level-line pass that its parallel form shares with the
// single-threaded functions of level_lines.h. Internal to the module.
#pragma once

#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <utility>
#include <vector>

#include "shell/plot_math/level_lines.h"

namespace veltrane::plot::detail {

// F at (x, y), or NaN where it is not defined.
long double SamplePoint(LevelFunction& function, long double x, long double y);

// The least and the greatest of `values`, NaN left out (infinity and minus
// infinity when nothing is left).
std::pair<long double, long double> Extremes(std::span<const long double> values);

// The stride through `size` values that takes at most `sampleSize` of them
// (sampleSize > 0).
inline std::size_t SampleStride(std::size_t size, std::size_t sampleSize) {
  return (size + sampleSize - 1) / sampleSize;
}

// Defined values at an even stride through `values`, at most `sampleSize`
// of them (the quantile's sample).
std::vector<long double> GatherSample(std::span<const long double> values, int sampleSize);

// The grid's values and the levels mapped to floats by one increasing map:
// (v - min) / (max - min) over the grid's defined values for levels spaced
// in the square root, log2(v - min + offset) for levels spaced in the
// logarithm (a range of 1E100 leaves a linear map's low values all at 0, and
// a float holds only 1E38 anyway). Marching squares classify the points on
// these: a quarter of the memory of the extended values, so that a line
// wandering across rows stays in the cache, and free of overflow whatever
// the range. The crossings are interpolated in the floats too, unless
// their rounding would move one; then, and to refine a crossing, in the
// same map of the extended values (Exact).
class LevelScale {
 public:
  LevelScale(long double min, long double max, const LevelSpacing& spacing = {})
      : min_(min),
        halfMin_(min / 2),
        halfOffset_(spacing.offset / 2),
        per_(max > min ? 1 / (max - min) : 0),
        perHalf_(max > min ? 1 / (max / 2 - min / 2) : 0),
        rangeFinite_(std::isfinite(max - min)),
        logarithmic_(spacing.logarithmic) {}
  long double Exact(long double v) const {
    // Halves only where the range itself overflows; the logarithm's argument
    // in halves always (its log2 is one less, the same for every value).
    if (logarithmic_) return std::log2(v / 2 - halfMin_ + halfOffset_);
    return rangeFinite_ ? (v - min_) * per_ : (v / 2 - halfMin_) * perHalf_;
  }
  float operator()(long double v) const {
    if (logarithmic_) return FastLog2(v / 2 - halfMin_ + halfOffset_);
    return static_cast<float>(rangeFinite_ ? (v - min_) * per_ : (v / 2 - halfMin_) * perHalf_);
  }
  // The mapped value below which the map bends away from the logarithm
  // toward its floor at the offset (an excess of 4 offsets); none for a
  // linear map.
  long double BendsBelow() const {
    return logarithmic_ ? std::log2(5 * halfOffset_) : -std::numeric_limits<long double>::infinity();
  }
  void Map(const long double* values, int count, float* out) const {
    if (logarithmic_) {
      for (int i = 0; i < count; ++i) out[i] = FastLog2(values[i] / 2 - halfMin_ + halfOffset_);
    } else if (rangeFinite_) {
      for (int i = 0; i < count; ++i) out[i] = static_cast<float>((values[i] - min_) * per_);
    } else {
      for (int i = 0; i < count; ++i) out[i] = static_cast<float>((values[i] / 2 - halfMin_) * perHalf_);
    }
  }

 private:
  // log2(x) to a float's precision, increasing in x: the exponent exactly,
  // the mantissa's logarithm in float, far cheaper than the extended
  // logarithm for every point of the grid. NaN for x <= 0 or NaN.
  static float FastLog2(long double x) {
    if (!(x > 0)) return std::numeric_limits<float>::quiet_NaN();
    int exponent = 0;
    const long double mantissa = std::frexp(x, &exponent);  // [0.5, 1)
    return static_cast<float>(exponent) + std::log2(static_cast<float>(mantissa));
  }

  long double min_, halfMin_, halfOffset_, per_, perHalf_;
  bool rangeFinite_, logarithmic_;
};

using LevelField = std::vector<float, UninitializedAllocator<float>>;

// The number of levels at or below a mapped value: a point's band. A cell
// whose corners lie in bands lo..hi is crossed by the levels lo .. hi - 1.
class LevelBands {
 public:
  static constexpr std::uint8_t kUndefined = 0xFF;
  explicit LevelBands(const std::vector<float>& levels) {
    bounds_.push_back(-std::numeric_limits<float>::infinity());
    bounds_.insert(bounds_.end(), levels.begin(), levels.end());
    bounds_.push_back(std::numeric_limits<float>::infinity());
  }
  // The bands of `count` values. Neighbours mostly share a band, so each
  // search starts from the last point's band; the comparison (value >=
  // level) is the one the cells' corners are classified by.
  void Classify(const float* values, int count, std::uint8_t* bands) const {
    int band = 0;
    for (int i = 0; i < count; ++i) {
      const float v = values[i];
      if (v != v) {
        bands[i] = kUndefined;
        continue;
      }
      while (v >= bounds_[band + 1]) ++band;
      while (v < bounds_[band]) --band;
      bands[i] = static_cast<std::uint8_t>(band);
    }
  }

 private:
  std::vector<float> bounds_;  // -infinity, the levels, +infinity
};

// A cell's key: its row in the high bits, its column in the low ones, so
// that keys sort in row-major order and decode without a division. A grid
// has at most 2^16 columns of cells.
inline int CellKey(int i, int j) { return j << 16 | i; }
inline int CellColumn(int key) { return key & 0xFFFF; }
inline int CellRow(int key) { return key >> 16; }

// A crossing that the grid's values cannot place within the tolerance:
// vertex `vertex` of its level, t of the way along the edge from grid point
// (i, j) to the right (horizontal) or up, until F is evaluated there.
struct PendingCrossing {
  int vertex;
  int i, j;
  bool horizontal;
  double t;
};

// The evaluations that each of `pending` crossings may take, the n-th of
// them in order: an even part of the settings' share of the grid's
// evaluations, at most the settings' most for one crossing; where the share
// is less than one each, one each for the first ones and none after.
class CrossingBudget {
 public:
  CrossingBudget(const LevelLineSettings& settings, std::size_t gridPoints, std::size_t pending);
  int operator()(std::size_t n) const { return n < full_ ? each_ : 0; }

 private:
  int each_ = 0;
  std::size_t full_ = 0;
};

// Marching squares of one level at a time over one grid's mapped values;
// one per worker.
class LevelTracer {
 public:
  // `tolerancePixels`: how near a crossing must be placed (see the
  // settings' crossingTolerancePixels).
  LevelTracer(const LevelGrid& grid, const float* field, const LevelScale& scale, double tolerancePixels);

  // Traces `line`'s level, whose mapped value is `level`, through the cells
  // it crosses, given by their keys in row-major order as one or more
  // lists; every listed cell is crossed by the level and has four defined
  // corners, and no other cell qualifies. Appends the polylines to `line`,
  // and to `pending` (when given) the crossings that F must place; without
  // it, each stays where the grid puts it.
  void Trace(std::span<const std::span<const int>> cellLists, float level, LevelLine& line,
             std::vector<PendingCrossing>* pending);
  // Places a pending crossing of `line` by evaluating `function` on its
  // edge at most `evaluations` times, and moves its vertex there; stops at
  // once when `stop` is set. Returns the evaluations spent.
  int Refine(const PendingCrossing& crossing, LevelLine& line, LevelFunction& function, int evaluations,
             const std::atomic<bool>* stop) const;

 private:
  // A crossing: t of the way along the edge from grid point (i, j) to the
  // right (horizontal) or up; `pending` when F must place it.
  struct GridPoint {
    int i, j;
    double t;
    bool horizontal;
    bool pending;
    double Column() const { return horizontal ? i + t : i; }
    double Row() const { return horizontal ? j : j + t; }
  };
  struct Cell;

  Cell Examine(int i, int j) const;
  GridPoint EdgePoint(int i, int j, int edge) const;
  // The signed distances of the edge's ends from the level in the mapped
  // values (inside where not negative).
  std::pair<long double, long double> EndDistances(int i, int j, bool horizontal, long double exactLevel) const;
  // The crossing as the curves through the mapped values of the edge's ends
  // and of the grid points beside them on its line put it, starting from
  // the chord's crossing `t` (g0 and g1 the ends' distances from the
  // level); NaN unless they agree on it within half the tolerance.
  double CurvedCrossing(int i, int j, bool horizontal, double g0, double g1, double t) const;
  // The coordinate t of the way from at[k] to at[k + 1]: a difference of
  // neighbouring grid values cannot overflow unless the range does.
  long double EdgeCoordinate(const std::vector<long double>& at, const std::vector<long double>& steps, int k,
                             long double t) const {
    return differencesFinite_ ? at[k] + steps[k] * t : Interpolate(at[k], at[k + 1], t);
  }
  // The crossing's point in the plot's values.
  LevelPoint Vertex(int i, int j, bool horizontal, long double t) const {
    if (horizontal) return {EdgeCoordinate(xs_, dxs_, i, t), ys_[j]};
    return {xs_[i], EdgeCoordinate(ys_, dys_, j, t)};
  }
  // Follows the line out of cell (i, j) through `edge` until it leaves the
  // grid, meets a skipped cell or comes back to a segment already walked;
  // appends the points beyond `edge`. True when it came back (a closed
  // line).
  bool Walk(int i, int j, int edge, std::vector<GridPoint>& points);
  void Emit(const GridPoint* begin, const GridPoint* end, bool closed, LevelLine& line);
  // The position of cell (i, j) among the level's cells, or -1 when the
  // level does not cross it (or skips it).
  int Find(int i, int j) const;

  const float* field_;
  const long double* values_;
  LevelScale scale_;
  double tolerancePixels_;
  long double bendsBelow_;
  int columns_;
  int cellColumns_;
  int cellRows_;
  double pixelsPerColumn_, pixelsPerRow_;
  bool differencesFinite_;
  std::vector<long double> xs_, ys_;    // the grid's columns and rows
  std::vector<long double> dxs_, dys_;  // from each to the next
  // The current level: its mapped value, float and unrounded, whether its
  // crossings may wait for F, and where they go.
  float level_ = 0;
  long double exactLevel_ = 0;
  std::vector<PendingCrossing>* pending_ = nullptr;
  // The current level's cells in row-major order, where each row's begin,
  // and which of each cell's segments were walked: a few thousand entries
  // for a level, rather than a flag for every cell of the grid.
  std::vector<int> cells_;
  std::vector<int> rowBegin_;
  std::vector<std::uint8_t> walked_;
  std::vector<GridPoint> forward_, backward_;
};

}  // namespace veltrane::plot::detail
