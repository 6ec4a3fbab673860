// Small grids and objectives for the level-line tests.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "shell/plot/level_lines.h"

namespace veltrane::plot::testing {

// An objective whose every worker calls a copy of `f`.
template <class F>
LevelObjective FunctionObjective(F f) {
  class Function final : public LevelFunction {
   public:
    explicit Function(F f) : f_(std::move(f)) {}
    long double Value(long double x, long double y) override { return f_(x, y); }

   private:
    F f_;
  };
  return [f] { return std::make_unique<Function>(f); };
}

// A grid of the given values, row by row from minY.
inline LevelGrid GridOf(int columns, int rows, std::vector<long double> values, long double minX, long double maxX,
                        long double minY, long double maxY) {
  LevelGrid grid;
  grid.minX = minX;
  grid.maxX = maxX;
  grid.minY = minY;
  grid.maxY = maxY;
  grid.columns = columns;
  grid.rows = rows;
  grid.values.assign(values.begin(), values.end());
  return grid;
}

// F sampled on columns x rows points, for a picture of 200 pixels per unit.
template <class F>
LevelGrid Sampled(int columns, int rows, long double minX, long double maxX, long double minY, long double maxY, F f) {
  LevelGrid grid = GridOf(columns, rows, {}, minX, maxX, minY, maxY);
  grid.pixelWidth = static_cast<int>((maxX - minX) * 200);
  grid.pixelHeight = static_cast<int>((maxY - minY) * 200);
  for (int j = 0; j < rows; ++j) {
    for (int i = 0; i < columns; ++i) grid.values.push_back(f(grid.X(i), grid.Y(j)));
  }
  return grid;
}

}  // namespace veltrane::plot::testing
