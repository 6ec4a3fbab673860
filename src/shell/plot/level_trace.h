// The pieces of the level-line pass that its parallel form shares with the
// single-threaded functions of level_lines.h. Internal to the module.
#pragma once

#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include "shell/plot/level_lines.h"

namespace veltrane::plot::detail {

// F at (x, y), or NaN where it is not defined.
long double SamplePoint(LevelFunction& function, long double x, long double y);

// Defined values at an even stride through `values`, at most `sampleSize`
// of them (the quantile's sample).
std::vector<long double> GatherSample(std::span<const long double> values, int sampleSize);

// The grid's values and the levels mapped into [0, 1] as floats by one
// increasing map, (v - min) / (max - min) over the grid's defined values.
// Marching squares run on these: a quarter of the memory of the extended
// values, so that a line wandering across rows stays in the cache, and free
// of overflow whatever the range. A float's precision lies far below what a
// pixel shows; both the classification of points and the crossings use the
// mapped values, so they always agree.
class LevelScale {
 public:
  LevelScale(long double min, long double max) : halfMin_(min / 2), per_(max > min ? 1 / (max / 2 - min / 2) : 0) {}
  float operator()(long double v) const { return static_cast<float>((v / 2 - halfMin_) * per_); }
  void Map(const long double* values, int count, float* out) const {
    for (int i = 0; i < count; ++i) out[i] = (*this)(values[i]);
  }

 private:
  long double halfMin_, per_;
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

// Marching squares of one level at a time over one grid's mapped values;
// one per worker.
class LevelTracer {
 public:
  LevelTracer(const LevelGrid& grid, const float* field);

  // Traces the level whose mapped value is `level` through the cells it
  // crosses, given in row-major order (cell index j * (columns - 1) + i) as
  // one or more lists; every listed cell is crossed by the level and has four
  // defined corners, and no other cell qualifies. Appends the polylines to
  // `line`.
  void Trace(std::span<const std::span<const int>> cellLists, float level, LevelLine& line);

 private:
  struct GridPoint {
    double column, row;
  };
  struct Cell;

  Cell Examine(int i, int j) const;
  GridPoint EdgePoint(int i, int j, int edge) const;
  // Follows the line out of cell (i, j) through `edge` until it leaves the
  // grid, meets a skipped cell or comes back to a segment already walked;
  // appends the points beyond `edge`. True when it came back (a closed line).
  bool Walk(int i, int j, int edge, std::vector<GridPoint>& points);
  void Emit(std::vector<GridPoint>& backward, const std::vector<GridPoint>& forward, bool closed, LevelLine& line);
  // The position of cell (i, j) among the level's cells, or -1 when the
  // level does not cross it (or skips it).
  int Find(int i, int j) const;

  const LevelGrid& grid_;
  const float* field_;
  int columns_;
  int cellColumns_;
  int cellRows_;
  float level_ = 0;
  long double perColumn_, perRow_;  // 1 / intervals: grid position to fraction
  double pixelsPerColumn_, pixelsPerRow_;
  // The current level's cells in row-major order, where each row's begin,
  // and which of each cell's segments were walked: a few thousand entries
  // for a level, rather than a flag for every cell of the grid.
  std::vector<int> cells_;
  std::vector<int> rowBegin_;
  std::vector<std::uint8_t> walked_;
  std::vector<GridPoint> forward_, backward_;
};

}  // namespace veltrane::plot::detail
