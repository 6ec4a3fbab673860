// The pieces of the level-line pass that its parallel form shares with the
// single-threaded functions of level_lines.h. Internal to the module.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "shell/plot/level_lines.h"

namespace veltrane::plot::detail {

// F at (x, y), or NaN where it is not defined.
long double SamplePoint(LevelFunction& function, long double x, long double y);

// Defined values at an even stride through `values`, at most `sampleSize`
// of them (the quantile's sample).
std::vector<long double> GatherSample(std::span<const long double> values, int sampleSize);

// The number of levels at or below a value: a point's band. A cell whose
// corners lie in bands lo..hi is crossed by the levels lo .. hi - 1.
class LevelBands {
 public:
  static constexpr std::uint8_t kUndefined = 0xFF;
  explicit LevelBands(const std::vector<LevelLine>& levels);
  std::uint8_t Band(long double value) const {
    if (value != value) return kUndefined;
    // Binary search over levels padded with +infinity to a power of two,
    // with the same comparison (value >= level) as the cells' corners.
    int count = 0;
    for (int step = half_; step > 0; step /= 2) {
      if (value >= padded_[count + step - 1]) count += step;
    }
    return static_cast<std::uint8_t>(count);
  }

 private:
  std::vector<long double> padded_;
  int half_ = 0;
};

// Marching squares of one level at a time over one grid; one per worker.
class LevelTracer {
 public:
  explicit LevelTracer(const LevelGrid& grid);

  // Traces `line.value` through the cells it crosses, given in row-major
  // order (cell index j * (columns - 1) + i) as one or more lists; every
  // listed cell is crossed by the level and has four defined corners, and
  // no other cell qualifies. Appends the polylines to `line`.
  void Trace(std::span<const std::span<const int>> cellLists, LevelLine& line);

 private:
  struct GridPoint {
    long double column, row;
  };
  struct Cell;

  Cell Examine(int cell) const;
  GridPoint EdgePoint(int cell, int edge) const;
  // Follows the line out of `cell` through `edge` until it leaves the grid,
  // meets a skipped cell or comes back to a segment already walked; appends
  // the points beyond `edge`. True when it came back (a closed line).
  bool Walk(int cell, int edge, std::vector<GridPoint>& points);
  void Emit(std::vector<GridPoint>& backward, const std::vector<GridPoint>& forward, bool closed, LevelLine& line);

  const LevelGrid& grid_;
  int cellColumns_;
  int cellRows_;
  long double level_ = 0;
  double pixelsPerColumn_, pixelsPerRow_;
  // Per cell: which of its segments were walked, and whether the current
  // level crosses it (only listed cells are ever set, and reset after).
  std::vector<std::uint8_t> flags_;
  std::vector<GridPoint> forward_, backward_;
};

}  // namespace veltrane::plot::detail
