// SPDX-License-Identifier: GPL-3.0-or-later
// Small grids and objectives for the level-line tests.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include "shell/core/errors.h"
#include "shell/plot_math/level_lines.h"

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

// An objective whose evaluations block until `release` is set, counting
// in `entered` those begun, as a dear criterion keeps a worker busy.
inline LevelObjective BlockingObjective(std::atomic<bool>& release, std::atomic<int>& entered) {
  return FunctionObjective([&release, &entered](long double x, long double) {
    ++entered;
    while (!release) std::this_thread::yield();
    return x;
  });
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

// Lines equal to the bit: grid, levels, vertices and label places.
inline void ExpectSameLines(const LevelLines& a, const LevelLines& b) {
  ASSERT_EQ(a.status, b.status);
  ASSERT_EQ(a.grid.values.size(), b.grid.values.size());
  for (std::size_t p = 0; p < a.grid.values.size(); ++p) {
    ASSERT_EQ(std::memcmp(&a.grid.values[p], &b.grid.values[p], 10), 0) << "point " << p;
  }
  ASSERT_EQ(a.levels.size(), b.levels.size());
  for (std::size_t k = 0; k < a.levels.size(); ++k) {
    EXPECT_EQ(a.levels[k].value, b.levels[k].value);
    EXPECT_EQ(a.levels[k].vertices, b.levels[k].vertices);
    EXPECT_EQ(a.levels[k].polylines.size(), b.levels[k].polylines.size());
  }
  ASSERT_EQ(a.labels.size(), b.labels.size());
  for (std::size_t k = 0; k < a.labels.size(); ++k) EXPECT_EQ(a.labels[k].at, b.labels[k].at);
}

// Levels with a closed polyline around (x, y), by the crossing number.
inline int LevelsAround(const LevelLines& lines, long double x, long double y) {
  int around = 0;
  for (const LevelLine& line : lines.levels) {
    bool found = false;
    for (const LevelPolyline& p : line.polylines) {
      if (!p.closed || found) continue;
      bool inside = false;
      for (int v = 1; v < p.count; ++v) {
        const LevelPoint a = line.vertices[p.first + v - 1], b = line.vertices[p.first + v];
        if ((a.y > y) != (b.y > y) && x < a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y)) inside = !inside;
      }
      found = inside;
    }
    around += found ? 1 : 0;
  }
  return around;
}

// How many vertices of `lines` lie farther than `pixels` from their level:
// F at the vertex and at eight points `pixels` around it, in the pixels of
// the grid's picture, is all above or all below the level (a level within
// that distance of the vertex would cross one of them). Vertices with an
// undefined point among them are not counted in `checked`.
struct VerticesOffLevel {
  int checked = 0;
  int off = 0;
};
inline VerticesOffLevel VerticesFartherThan(const LevelLines& lines, LevelFunction& f, double pixels = 1) {
  const LevelGrid& grid = lines.grid;
  const long double unitX = (grid.maxX - grid.minX) / grid.pixelWidth * pixels;
  const long double unitY = (grid.maxY - grid.minY) / grid.pixelHeight * pixels;
  VerticesOffLevel result;
  for (const LevelLine& line : lines.levels) {
    for (const LevelPoint& p : line.vertices) {
      bool above = false, below = false, defined = true;
      for (int k = -1; k < 8 && defined; ++k) {
        const long double angle = k * M_PI / 4;
        const long double x = k < 0 ? p.x : p.x + unitX * std::cos(angle);
        const long double y = k < 0 ? p.y : p.y + unitY * std::sin(angle);
        long double v = std::numeric_limits<long double>::quiet_NaN();
        try {
          v = f.Value(x, y);
        } catch (const EAppError&) {
        }
        defined = std::isfinite(v);
        above = above || v >= line.value;
        below = below || v <= line.value;
      }
      if (!defined) continue;
      ++result.checked;
      result.off += above && below ? 0 : 1;
    }
  }
  return result;
}

}  // namespace veltrane::plot::testing
