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

#include "shell/plot/level_lines.h"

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
// the range. The crossings are interpolated in the same map of the extended
// values (Exact), so that a float's rounding never moves them.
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
  // the mantissa's logarithm in float, a fifth of the extended logarithm's
  // cost for every point of the grid. NaN for x <= 0 or NaN.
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

// What refines the crossings: F, the settings, and the request to stop,
// which ends the refinement at once (the pass's result is then dropped).
struct CrossingRefinement {
  LevelFunction* function = nullptr;  // none: the interpolation stays
  double tolerancePixels = 0.5;
  int maxEvaluations = 8;
  const std::atomic<bool>* stop = nullptr;
};

// Marching squares of one level at a time over one grid's mapped values;
// one per worker.
class LevelTracer {
 public:
  LevelTracer(const LevelGrid& grid, const float* field, const LevelScale& scale, CrossingRefinement refinement);

  // Traces `line`'s level, whose mapped value is `level`, through the cells
  // it crosses, given by their keys in row-major order as one or more
  // lists; every listed cell is crossed by the level and has four defined
  // corners, and no other cell qualifies. Appends the polylines to `line`;
  // returns the evaluations the refinement spent.
  std::size_t Trace(std::span<const std::span<const int>> cellLists, float level, LevelLine& line);

 private:
  // A crossing: t of the way along the edge from grid point (i, j) to the
  // right (horizontal) or up.
  struct GridPoint {
    int i, j;
    double t;
    bool horizontal;
    double Column() const { return horizontal ? i + t : i; }
    double Row() const { return horizontal ? j : j + t; }
  };
  struct Cell;

  Cell Examine(int i, int j) const;
  GridPoint EdgePoint(int i, int j, int edge);
  // The crossing on the edge from grid point (i, j) right or up, as a
  // fraction of the edge: interpolated, then refined.
  double Crossing(int i, int j, bool horizontal);
  // Whether the grid values beside the edge show its interpolation to lie
  // within the tolerance: the second differences along the edge's line
  // bound how far a smooth F strays from the chord.
  bool InterpolationHolds(int i, int j, bool horizontal, long double difference) const;
  // The coordinate t of the way from at[k] to at[k + 1].
  long double EdgeCoordinate(const std::vector<long double>& at, const std::vector<long double>& steps, int k,
                             long double t) const;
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
  CrossingRefinement refinement_;
  long double exactLevel_ = 0;  // the level in the scale's map, unrounded
  std::size_t evaluations_ = 0;
  int columns_;
  int cellColumns_;
  int cellRows_;
  float level_ = 0;
  double pixelsPerColumn_, pixelsPerRow_;
  bool differencesFinite_;
  std::vector<long double> xs_, ys_;    // the grid's columns and rows
  std::vector<long double> dxs_, dys_;  // from each to the next
  // The current level's cells in row-major order, where each row's begin,
  // and which of each cell's segments were walked: a few thousand entries
  // for a level, rather than a flag for every cell of the grid.
  std::vector<int> cells_;
  std::vector<int> rowBegin_;
  std::vector<std::uint8_t> walked_;
  std::vector<GridPoint> forward_, backward_;
};

}  // namespace veltrane::plot::detail
