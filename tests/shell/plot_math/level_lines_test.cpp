// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/plot_math/level_lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <thread>
#include <utility>
#include <vector>

#include "level_fixture.h"
#include "shell/core/errors.h"
#include "shell/core/numtext.h"

namespace veltrane::plot {
namespace {

using testing::FunctionObjective;
using testing::GridOf;

// Checks the level-line code from the bottom up: hand-built grids go straight to TraceLevel, lists
// of values go to the level choosers, and whole objectives go through ComputeLevelLines or a
// LevelPass running on its own workers. Expected results are worked out beside the code under
// test, by interpolating along cell edges, by closed formulas for circles and parabolas, or by
// comparing two runs bit by bit. Objectives are factories, so a lambda that counts or signals must
// capture shared state by reference, and that state must outlive the pass. An undefined point is a
// NaN in the grid, whether the test puts it there or the objective raises.
constexpr long double kNaN = std::numeric_limits<long double>::quiet_NaN();

// --- Marching squares on one cell ----------------------------------------------

// Edges of a cell: 0 bottom, 1 right, 2 top, 3 left; corners 0 (0, 0),
// 1 (1, 0), 2 (1, 1), 3 (0, 1).
LevelPoint CrossingOnEdge(const long double corner[4], long double level, int edge) {
  // Each edge runs from its left or lower end to its right or upper one, which is why the top is
  // {3, 2} and the left side {0, 3}.
  static const int ends[4][2] = {{0, 1}, {1, 2}, {3, 2}, {0, 3}};
  static const LevelPoint at[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  const int p = ends[edge][0], q = ends[edge][1];
  // Only meant for an edge the level crosses, as equal corners would divide by zero. Case 5 at
  // level 0.6, edge 0: corners 1 and 0 give t = (0.6 - 1) / (0 - 1) = 0.4, the point (0.4, 0).
  const long double t = (level - corner[p]) / (corner[q] - corner[p]);
  return {at[p].x + t * (at[q].x - at[p].x), at[p].y + t * (at[q].y - at[p].y)};
}

struct CellCase {
  // Case 5 is binary 0101, so corners 0 and 2 are inside; case 10 is 1010, corners 1 and 3. These
  // two are the saddles and appear once for each resolution.
  int kase;                                   // bit c set: corner c inside
  long double level;                          // corners are 1 (inside) and 0; the centre is 0.5
  std::vector<std::pair<int, int>> segments;  // edges joined, in any order
};

TEST(MarchingSquares, EverySixteenCasesAndBothSaddleResolutions) {
  const CellCase cases[] = {
      {0, 0.5L, {}},
      {1, 0.5L, {{3, 0}}},
      {2, 0.5L, {{0, 1}}},
      {3, 0.5L, {{1, 3}}},
      {4, 0.5L, {{1, 2}}},
      // Saddle, centre inside (0.5 >= 0.5): corners 0 and 2 join through the
      // middle, the outside corners 1 and 3 are cut off.
      {5, 0.5L, {{0, 1}, {2, 3}}},
      {6, 0.5L, {{0, 2}}},
      {7, 0.5L, {{2, 3}}},
      {8, 0.5L, {{2, 3}}},
      {9, 0.5L, {{0, 2}}},
      {10, 0.5L, {{3, 0}, {1, 2}}},
      {11, 0.5L, {{1, 2}}},
      {12, 0.5L, {{1, 3}}},
      {13, 0.5L, {{0, 1}}},
      {14, 0.5L, {{3, 0}}},
      {15, 0.5L, {}},
      // Saddles with the centre outside (0.5 < 0.6): the inside corners are
      // cut off instead.
      {5, 0.6L, {{3, 0}, {1, 2}}},
      {10, 0.6L, {{0, 1}, {2, 3}}},
  };
  // The level matters as well as the case: at 0.5 a crossing falls in the middle of its edge, at
  // 0.6 it lies nearer the inside corner.
  for (const CellCase& c : cases) {
    long double corner[4];
    for (int k = 0; k < 4; ++k) corner[k] = (c.kase >> k) & 1 ? 1 : 0;
    // Corner 3 goes before corner 2 because the grid is stored row by row from the bottom, left to
    // right, while corners are numbered around the cell.
    const LevelGrid grid = GridOf(2, 2, {corner[0], corner[1], corner[3], corner[2]}, 0, 1, 0, 1);
    // Only the level is given; TraceLevel fills in the vertices and polylines.
    LevelLine line{c.level, {}, {}};
    TraceLevel(grid, line);
    SCOPED_TRACE("case " + std::to_string(c.kase) + " at level " + FormatGeneral(c.level));
    // Counted before the sets are compared, since a set would silently swallow a segment traced
    // twice.
    ASSERT_EQ(line.polylines.size(), c.segments.size());
    // The lines run on floats: a crossing is where it should be to 1E-6.
    using Key = std::pair<std::pair<long long, long long>, std::pair<long long, long long>>;
    // Turns a segment into whole millionths with its smaller end first, so neither float rounding
    // nor the direction of tracing matters. The crossings lie at 0, 0.4, 0.5, 0.6 or 1, far from a
    // rounding boundary: 0.6 as a float still gives 600000.
    auto key = [](LevelPoint a, LevelPoint b) {
      auto pa = std::make_pair(std::llround(a.x * 1e6L), std::llround(a.y * 1e6L));
      auto pb = std::make_pair(std::llround(b.x * 1e6L), std::llround(b.y * 1e6L));
      return pa < pb ? Key(pa, pb) : Key(pb, pa);
    };
    std::set<Key> expected, found;
    for (const auto& [e1, e2] : c.segments) {
      expected.insert(key(CrossingOnEdge(corner, c.level, e1), CrossingOnEdge(corner, c.level, e2)));
    }
    for (const LevelPolyline& p : line.polylines) {
      // One cell yields bare segments of two vertices; even the two segments of a saddle must stay
      // separate and open.
      ASSERT_EQ(p.count, 2);
      EXPECT_FALSE(p.closed);
      found.insert(key(line.vertices[p.first], line.vertices[p.first + 1]));
    }
    EXPECT_EQ(found, expected);
  }
}

// --- Undefined corners --------------------------------------------------------

struct UndefinedCase {
  // A column and row of -1 match no point, so that case is the complete grid.
  int column, row;  // the undefined point, or -1
  // In the order they are traced, though each may run either way; no case here expects more than
  // one.
  std::vector<std::vector<LevelPoint>> polylines;
};

TEST(MarchingSquares, CellsWithAnUndefinedCornerAreSkipped) {
  // F = x on 3 x 3 points over 0..2: the level 1.5 runs up the right cells.
  const UndefinedCase cases[] = {
      {-1, -1, {{{1.5L, 0}, {1.5L, 1}, {1.5L, 2}}}},
      {2, 2, {{{1.5L, 0}, {1.5L, 1}}}},             // top right: the upper cell goes
      {2, 0, {{{1.5L, 1}, {1.5L, 2}}}},             // bottom right: the lower cell goes
      {1, 1, {}},                                   // the middle: every cell goes
      {0, 1, {{{1.5L, 0}, {1.5L, 1}, {1.5L, 2}}}},  // only cells the line misses
  };
  for (const UndefinedCase& c : cases) {
    std::vector<long double> values;
    for (int j = 0; j < 3; ++j) {
      // Three points over 0..2 are one unit apart, so the column index is itself the value of x.
      for (int i = 0; i < 3; ++i) values.push_back(i == c.column && j == c.row ? kNaN : i);
    }
    const LevelGrid grid = GridOf(3, 3, values, 0, 2, 0, 2);
    LevelLine line{1.5L, {}, {}};
    TraceLevel(grid, line);
    SCOPED_TRACE("undefined at (" + std::to_string(c.column) + ", " + std::to_string(c.row) + ")");
    // The centre point is a corner of all four cells, so losing it leaves no line, while losing
    // (0, 1) only removes cells of the left column, which x = 1.5 does not enter.
    ASSERT_EQ(line.polylines.size(), c.polylines.size());
    for (std::size_t k = 0; k < c.polylines.size(); ++k) {
      const LevelPolyline& p = line.polylines[k];
      std::vector<LevelPoint> got(line.vertices.begin() + p.first, line.vertices.begin() + p.first + p.count);
      std::vector<LevelPoint> reversed(got.rbegin(), got.rend());
      // Compared without a tolerance: 1.5 and the whole numbers are exact in binary, and the
      // crossing is halfway between 1 and 2.
      EXPECT_TRUE(got == c.polylines[k] || reversed == c.polylines[k]);
    }
  }
}

// --- Joining --------------------------------------------------------------------

TEST(MarchingSquares, CircleIsOneClosedPolyline) {
  // The points are 0.05 apart, so the circle of radius 0.5 is ten cells in radius and passes
  // exactly through grid points such as (0.5, 0), where joining is most delicate.
  const LevelGrid grid =
      testing::Sampled(41, 41, -1, 1, -1, 1, [](long double x, long double y) { return x * x + y * y; });
  // The level is the squared radius: 0.25 for a radius of 0.5.
  LevelLine line{0.25L, {}, {}};
  TraceLevel(grid, line);
  ASSERT_EQ(line.polylines.size(), 1u);
  const LevelPolyline& p = line.polylines[0];
  EXPECT_TRUE(p.closed);
  // A closed polyline repeats its first vertex as its last, so its count is one more than its
  // distinct vertices.
  EXPECT_EQ(line.vertices[p.first], line.vertices[p.first + p.count - 1]);
  // About 4 crossings per row the circle spans, fewer where it passes
  // through grid points.
  EXPECT_GT(p.count, 60);
  for (int v = 0; v < p.count; ++v) {
    const LevelPoint q = line.vertices[p.first + v];
    // Interpolating a square linearly over a step of 0.05 errs by at most 0.025^2 = 0.000625, and
    // F rises by 1 per unit of radius at 0.5, so the radius errs by about as much, well under
    // 0.003.
    EXPECT_NEAR(static_cast<double>(std::hypot(q.x, q.y)), 0.5, 0.003);
  }
  // 400 x 400 pixels over 2 x 2 units: a circle of radius 100 pixels.
  EXPECT_NEAR(p.pixelLength, 2 * M_PI * 100, 1.5);
}

// On a random grid with holes every crossed edge of a cell that is not
// skipped is a vertex exactly once, consecutive vertices share a cell, and
// lines end only on the border or beside a skipped cell.
TEST(MarchingSquares, RandomGridsJoinEverySegmentExactlyOnce) {
  // A fixed seed lets a failure be repeated; the message names the round and the level.
  std::mt19937 random(20240101);
  std::uniform_real_distribution<double> value(0, 1);
  for (int round = 0; round < 20; ++round) {
    const int columns = 12, rows = 9;
    std::vector<long double> values(columns * rows);
    // About one value in 23 becomes a hole, some five in the 108 points, so that skipped cells
    // turn up inside the grid as well as on its border.
    for (long double& v : values) v = random() % 23 == 0 ? kNaN : value(random);
    // Bounds of 0..11 and 0..8 put the points one unit apart, so grid indices serve as coordinates
    // in the expected crossings.
    const LevelGrid grid = GridOf(columns, rows, values, 0, columns - 1, 0, rows - 1);
    for (const long double level : {0.3L, 0.5L, 0.7L}) {
      LevelLine line{level, {}, {}};
      TraceLevel(grid, line);
      // Expected crossings of the edges of cells that are not skipped.
      std::vector<LevelPoint> expected;
      // Takes the lower left point of a cell and reads the other three beside and above it, so i
      // and j must stop one short of the last column and row.
      auto defined = [&](int i, int j) {
        return !std::isnan(grid.At(i, j)) && !std::isnan(grid.At(i + 1, j)) && !std::isnan(grid.At(i + 1, j + 1)) &&
               !std::isnan(grid.At(i, j + 1));
      };
      // An inner edge belongs to two cells but is one vertex of the line; remembering its ends
      // keeps it from being expected twice.
      std::set<std::pair<std::pair<int, int>, std::pair<int, int>>> edgesSeen;
      for (int j = 0; j + 1 < rows; ++j) {
        for (int i = 0; i + 1 < columns; ++i) {
          if (!defined(i, j)) continue;
          const std::pair<int, int> pts[4] = {{i, j}, {i + 1, j}, {i + 1, j + 1}, {i, j + 1}};
          // Neighbouring cells must name a shared edge the same way. The top of cell (i, j), {3,
          // 2}, and the bottom of cell (i, j + 1), {0, 1}, both run from (i, j + 1) to (i + 1, j +
          // 1); reversing one would count the edge twice.
          const int edges[4][2] = {{0, 1}, {1, 2}, {3, 2}, {0, 3}};
          for (const auto& e : edges) {
            const auto [p, q] = std::make_pair(pts[e[0]], pts[e[1]]);
            const long double a = grid.At(p.first, p.second), b = grid.At(q.first, q.second);
            // A corner equal to the level counts as inside, the same rule as for the saddle's
            // centre. Passing this test also means a and b differ, so the division below is sound.
            if ((a >= level) == (b >= level) || !edgesSeen.insert({p, q}).second) continue;
            const long double t = (level - a) / (b - a);
            expected.push_back({p.first + t * (q.first - p.first), p.second + t * (q.second - p.second)});
          }
        }
      }
      // Every vertex is one of them, and each of them is one vertex.
      std::vector<int> found(expected.size(), 0);
      for (const LevelPolyline& p : line.polylines) {
        // Leaves out the repeated last vertex of a closed line, which would otherwise count as a
        // second visit to its edge.
        const int distinct = p.closed ? p.count - 1 : p.count;
        for (int v = 0; v < distinct; ++v) {
          const LevelPoint q = line.vertices[p.first + v];
          int match = -1;
          for (std::size_t e = 0; e < expected.size(); ++e) {
            // The tolerance allows for vertices held as floats, and is tiny against cells one unit
            // wide.
            if (std::fabs(expected[e].x - q.x) < 1e-5L && std::fabs(expected[e].y - q.y) < 1e-5L) match = e;
          }
          ASSERT_GE(match, 0) << "a vertex on no crossed edge";
          ++found[match];
        }
        for (int v = 1; v < p.count; ++v) {
          const LevelPoint a = line.vertices[p.first + v - 1], b = line.vertices[p.first + v];
          // Both on the border of one cell: within one cell of each other.
          EXPECT_LE(std::fabs(a.x - b.x), 1 + 1e-12L);
          EXPECT_LE(std::fabs(a.y - b.y), 1 + 1e-12L);
          // Two equal vertices in a row would be a segment of no length.
          EXPECT_FALSE(a == b);
        }
      }
      // A 0 here is a crossing the trace lost, a 2 one it visited twice.
      EXPECT_EQ(found, std::vector<int>(expected.size(), 1)) << "round " << round << ", level " << FormatGeneral(level);
    }
  }
}

// --- Levels ---------------------------------------------------------------------

// sqrt(level - min) / sqrt(top - min) should be k / n.
void ExpectSquareRootSpacing(const std::vector<long double>& levels, long double min, long double top, int n) {
  // Stops before the loop indexes levels that are not there.
  ASSERT_EQ(levels.size(), static_cast<std::size_t>(n));
  for (int k = 1; k <= n; ++k) {
    // Every term is halved before subtracting so that a range near the limits of long double
    // cannot overflow; the halves cancel in the ratio. For 0..90 and 12 levels, the sixth should
    // be 90 * (6/12)^2 = 22.5, whose ratio is sqrt(0.25) = 0.5.
    const long double ratio = std::sqrt((levels[k - 1] / 2 - min / 2) / (top / 2 - min / 2));
    // The tolerance is a hundredth of the gap between levels, as levels are rounded to short
    // decimals.
    EXPECT_NEAR(static_cast<double>(ratio), static_cast<double>(k) / n, 0.01 / n) << "level " << k;
    if (k > 1) {
      EXPECT_GT(levels[k - 1], levels[k - 2]);
    }
  }
}

TEST(ChooseLevels, EvenInTheSquareRootOfTheExcessUpToTheQuantile) {
  struct Case {
    const char* name;
    std::vector<long double> values;
    long double min, top;  // top: the 0.9 quantile, or the maximum
  };
  // Dividing by n - 1 makes the last value reach the end of the range itself: 1001 values over
  // 0..100 step by 0.1.
  auto ramp = [](long double from, long double to, int n) {
    std::vector<long double> v;
    for (int i = 0; i < n; ++i) v.push_back(from + (to - from) * i / (n - 1));
    return v;
  };
  std::vector<long double> withHoles = ramp(0, 100, 1001);
  // Drops indices 0, 3, ..., 999, which is 334 values. The smallest left is index 1, or 0.1, and
  // the 600th left is index 899, or 89.9.
  for (std::size_t i = 0; i < withHoles.size(); i += 3) withHoles[i] = kNaN;
  std::vector<long double> plateau(1000, 2);
  // Two values stand out among 998 equal ones, so the 0.9 quantile is 2, the same as the minimum,
  // and would leave no range to divide.
  plateau[10] = 5;
  plateau[500] = 9;
  // On a ramp the top lies nine tenths of the way up: -1000 + 0.9 * 100 = -910, and -1e4000 + 0.9
  // * 2e4000 = 0.8e4000.
  const Case cases[] = {
      {"ramp", ramp(0, 100, 1001), 0, 90},
      {"negative minimum", ramp(-1000, -900, 1001), -1000, -910},
      {"with holes", withHoles, 0.1L, 89.9L},  // the 600th of 667 values
      {"huge values", ramp(-1e4000L, 1e4000L, 1001), -1e4000L, 0.8e4000L},
      {"narrow range", ramp(1, 1 + 1e-12L, 1001), 1, 1 + 0.9e-12L},
      // Most values at one height: the top is the maximum.
      {"plateau", plateau, 2, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<long double> levels = ChooseLevels(c.values, LevelLineSettings());
    // The default settings ask for 12 levels.
    ExpectSquareRootSpacing(levels, c.min, c.top, 12);
    for (const long double level : levels) EXPECT_TRUE(std::isfinite(level));
  }
}

TEST(ChooseLevels, EvenInTheLogarithmWhereTheValuesSpanMoreThanThreeDecades) {
  struct Case {
    const char* name;
    long double base;  // the values are base + 10^(u * decades) - 1 for u in 0..1
    long double decades;
    bool logarithmic;
  };
  const Case cases[] = {
      {"two decades", 0, 2, false},  {"five decades", 0, 5, true},     {"minimum zero", 0, 40, true},
      {"negative", -1e6L, 12, true}, {"beyond double", 7, 4000, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<long double> sample;
    // The exponent rises evenly with i and the -1 makes the first value equal base, so the sample
    // is sorted and its ends are its extremes.
    for (int i = 0; i <= 1000; ++i) sample.push_back(c.base + std::pow(10.0L, i / 1000.0L * c.decades) - 1);
    const long double min = sample.front(), max = sample.back();
    const LevelSet set = ChooseLevelSet(min, max, sample, LevelLineSettings());
    EXPECT_EQ(set.spacing.logarithmic, c.logarithmic);
    ASSERT_EQ(set.values.size(), 12u);
    // The linear case has only its choice of spacing and its count checked here; the spacing
    // itself is tested above.
    if (!c.logarithmic) continue;
    // Without a positive offset, the minimum itself would ask for the logarithm of zero.
    EXPECT_GT(set.spacing.offset, 0);
    // Evenly spaced in log(F - min + offset), to the short decimals'
    // rounding (1/200 of a gap).
    auto log = [&](long double level) { return std::log(level / 2 - min / 2 + set.spacing.offset / 2); };
    // Twelve levels have eleven gaps between them.
    const long double step = (log(set.values.back()) - log(set.values.front())) / 11;
    EXPECT_GT(step, 0);
    for (std::size_t k = 1; k < set.values.size(); ++k) {
      EXPECT_NEAR(static_cast<double>(log(set.values[k]) - log(set.values[k - 1])), static_cast<double>(step),
                  static_cast<double>(0.01L * step + 0.01L))
          << "level " << k;
    }
  }
}

TEST(ChooseLevels, NoneWithoutTwoDifferentDefinedValues) {
  // None of these lists has a range to divide: no value at all, only undefined ones, one value, or
  // one value repeated, with and without a hole. The result is an empty list, not an error.
  const std::vector<std::vector<long double>> cases = {
      {}, {kNaN, kNaN, kNaN}, {5, 5, 5, kNaN, 5}, {-3}, {1e300L, 1e300L}};
  for (const auto& values : cases) EXPECT_TRUE(ChooseLevels(values, LevelLineSettings()).empty());
}

TEST(ChooseLevels, LabelsReadAsShortDecimals) {
  std::vector<long double> values;
  // The values run from 0.3 to about 22025.8, and the -0.7 keeps them from being round numbers to
  // begin with.
  for (int i = 0; i <= 1000; ++i) values.push_back(std::exp(i / 100.0L) - 0.7L);
  LevelLineSettings settings;
  // More levels lie closer together and need more digits to stay apart, so 40 is the hardest of
  // these counts.
  for (const int count : {5, 12, 40}) {
    settings.levelCount = count;
    for (const long double level : ChooseLevels(values, settings)) {
      const std::string text = FormatGeneral(level);
      int digits = 0;
      // Zeros are not counted, so those that only place the decimal point, as in 1200 or 0.003,
      // cost nothing here; the limit on the length of the text covers them.
      for (const char ch : text) digits += ch >= '1' && ch <= '9' ? 1 : 0;
      EXPECT_LE(text.size(), 8u) << text;
      EXPECT_LE(digits, 5) << text;
    }
  }
}

// --- The pass ----------------------------------------------------------------------

LevelRequest Picture(long double minX, long double maxX, long double minY, long double maxY, int width = 800,
                     int height = 600) {
  // The plot area is smaller than the picture by 80 pixels across and 40 down: the default 800 x
  // 600 leaves 720 x 560, on which the grid sizes expected below depend.
  return {minX, maxX, minY, maxY, width - 80, height - 40};
}

TEST(LevelPass, CirclesOfASquareAreEvenlySpacedWithinAPixel) {
  const LevelRequest request = Picture(-2, 2, -1.5L, 1.5L);
  const LevelLines lines =
      ComputeLevelLines(request, FunctionObjective([](long double x, long double y) { return x * x + y * y; }));
  ASSERT_EQ(lines.status, LevelLines::Status::kComplete);
  ASSERT_EQ(lines.levels.size(), 12u);
  // 4 units over 720 pixels, about 0.0056 units a pixel; a pixel is slightly smaller upwards, at 3
  // / 560.
  const long double unitsPerPixel = 4.0L / request.pixelWidth;
  long double spacing = 0, previous = 0;
  for (std::size_t k = 0; k < lines.levels.size(); ++k) {
    const LevelLine& line = lines.levels[k];
    ASSERT_FALSE(line.vertices.empty());
    long double sum = 0;
    for (const LevelPoint& p : line.vertices) sum += std::hypot(p.x, p.y);
    // The mean distance of the vertices from the origin stands for the ring's radius, so the
    // levels' values need not be known.
    const long double radius = sum / line.vertices.size();
    for (const LevelPoint& p : line.vertices) {
      EXPECT_NEAR(static_cast<double>(std::hypot(p.x, p.y)), static_cast<double>(radius),
                  static_cast<double>(unitsPerPixel));
    }
    // With the minimum 0 at the centre, levels even in the square root have radii proportional to
    // 1, 2, 3 and so on. The first radius is therefore also the gap between rings, and previous
    // starts at 0.
    if (k == 0) spacing = radius;
    EXPECT_NEAR(static_cast<double>(radius - previous), static_cast<double>(spacing),
                static_cast<double>(unitsPerPixel))
        << "ring " << k;
    previous = radius;
  }
  // The inner rings lie inside the picture: single closed curves.
  for (int k = 0; k < 4; ++k) {
    ASSERT_EQ(lines.levels[k].polylines.size(), 1u);
    EXPECT_TRUE(lines.levels[k].polylines[0].closed);
  }
}

// Objectives spanning up to 1E125 over the picture, with their minimum at
// zero or below: rings around the minimum, each vertex on its level.
TEST(LevelPass, ExponentialsAtAndBelowZeroGetRingsWithinAPixel) {
  struct Case {
    const char* name;
    long double r;       // the bounds +-r
    long double offset;  // F = exp(x^2 + y^2) - offset
  };
  // At the centre F is 1 - offset: 0, -999999 and about -1e40. At the corners the exponent is 2 *
  // r^2, giving about 1e125 for r = 12 and 5e21 for r = 5.
  const Case cases[] = {{"minimum zero", 12, 1}, {"negative", 5, 1e6L}, {"far below zero", 12, 1e40L}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const LevelObjective objective = FunctionObjective(
        [offset = c.offset](long double x, long double y) { return std::exp(x * x + y * y) - offset; });
    LevelLineSettings settings;
    settings.minCellPixels = settings.maxCellPixels = 4;  // no timing in the grid's choice
    const LevelLines lines = ComputeLevelLines(Picture(-c.r, c.r, -c.r, c.r), objective, settings);
    ASSERT_EQ(lines.status, LevelLines::Status::kComplete);
    EXPECT_TRUE(lines.spacing.logarithmic);
    // Only closed lines count as rings, and an outer level that leaves the picture is open, hence
    // a lower bound and not the full number of levels.
    EXPECT_GE(testing::LevelsAround(lines, 0, 0), 8);
    // The objective makes one more function for this thread, so the vertices are judged by F
    // itself and not by the sampled grid.
    const std::unique_ptr<LevelFunction> f = objective();
    const testing::VerticesOffLevel check = testing::VerticesFartherThan(lines, *f);
    // With no vertices checked, the count of those off their level would be zero as well, and the
    // next check would mean nothing.
    EXPECT_GT(check.checked, 1000);
    EXPECT_EQ(check.off, 0) << "of " << check.checked;
  }
}

TEST(LevelPass, RefiningTheCrossingsCostsAtMostHalfTheGridsEvaluations) {
  // Coarse cells, as a dear objective gets them: the crossings would want
  // far more evaluations than the grid has points; they get half as many.
  std::atomic<std::size_t> evaluations{0};
  // Each function holds its own copy of the lambda, so the counter is captured by reference, and
  // it is atomic because workers raise it at once.
  const LevelObjective objective = FunctionObjective([&](long double x, long double y) {
    ++evaluations;
    return std::exp(x * x + y * y);
  });
  const LevelRequest request = Picture(-3, 3, -3, 3);
  for (const double cell : {32.0, 2.0}) {
    SCOPED_TRACE("cells of " + std::to_string(static_cast<int>(cell)) + " pixels");
    LevelLineSettings settings;
    settings.minCellPixels = settings.maxCellPixels = cell;
    // Both cell sizes share the counter, so it starts again for each pass.
    evaluations = 0;
    const LevelLines lines = ComputeLevelLines(request, objective, settings);
    ASSERT_EQ(lines.status, LevelLines::Status::kComplete);
    // The two parts must add up to every call made: a point sampled twice, or an evaluation spent
    // elsewhere, would break the equality.
    EXPECT_EQ(evaluations, lines.grid.values.size() + lines.crossingEvaluations);
    EXPECT_LE(lines.crossingEvaluations, lines.grid.values.size() / 2);
  }
}

TEST(LevelPass, RosenbrocksFirstLevelsLieInTheValley) {
  const LevelLines lines = ComputeLevelLines(Picture(-2, 2, -1, 3), FunctionObjective([](long double x, long double y) {
                                               return 100 * (y - x * x) * (y - x * x) + (1 - x) * (1 - x);
                                             }));
  ASSERT_EQ(lines.status, LevelLines::Status::kComplete);
  ASSERT_GE(lines.levels.size(), 3u);
  for (int k = 0; k < 3; ++k) {
    const LevelLine& line = lines.levels[k];
    // Both start outside the picture's -2..2, so the first vertex replaces them; a level without
    // vertices would leave them there and fail the checks below.
    long double left = 10, right = -10;
    // A level of 4, for example, allows 2 / 10 = 0.2 above or below the parabola. The further 0.02
    // is nearly three pixels of 4 / 560 units, for the error of the crossings.
    for (const LevelPoint& p : line.vertices) {
      // F <= level puts the point within sqrt(level) / 10 of the floor.
      EXPECT_LE(std::fabs(p.y - p.x * p.x), std::sqrt(line.value) / 10 + 0.02L);
      left = std::min(left, p.x);
      right = std::max(right, p.x);
    }
    // A banana along the parabola, not a ring around (1, 1).
    EXPECT_LT(left, -0.5L) << "level " << k;
    EXPECT_GT(right, 1.4L) << "level " << k;
  }
}

TEST(LevelPass, UndefinedPointsAreLeftOutAndNeverReported) {
  // sqrt of a negative x and 1/x at 0 raise in the objective; infinities
  // and NaN results count as undefined too.
  const LevelLines lines = ComputeLevelLines(Picture(-1, 1, -1, 1), FunctionObjective([](long double x, long double y) {
                                               if (x < 0) throw EInvalidOp();
                                               if (x == 0) throw EZeroDivide();
                                               if (y > 0.9L) return std::numeric_limits<long double>::infinity();
                                               return x + y;
                                             }));
  ASSERT_EQ(lines.status, LevelLines::Status::kComplete);
  EXPECT_TRUE(lines.error.empty());
  const LevelGrid& grid = lines.grid;
  for (int j = 0; j < grid.rows; ++j) {
    for (int i = 0; i < grid.columns; ++i) {
      // Repeats the objective's own conditions at the grid's coordinates: x = 0 is undefined, so
      // the comparison is strict, while y = 0.9 is still defined.
      const bool defined = grid.X(i) > 0 && grid.Y(j) <= 0.9L;
      EXPECT_EQ(!std::isnan(grid.At(i, j)), defined) << i << ", " << j;
    }
  }
  ASSERT_FALSE(lines.levels.empty());
  for (const LevelLine& line : lines.levels) {
    // A line crosses only cells with four defined corners, so it cannot reach the column at x = 0
    // or anything left of it.
    for (const LevelPoint& p : line.vertices) EXPECT_GT(p.x, 0);
  }
}

TEST(LevelPass, OneWorkerAndEightGiveTheSameBits) {
  LevelLineSettings settings;
  settings.minCellPixels = settings.maxCellPixels = 4;  // no timing in the grid's choice
  const LevelObjective objective = FunctionObjective([](long double x, long double y) {
    // Puts holes in two corners of the picture, so the comparison also covers undefined points and
    // lines that end beside them.
    if (x * y < -0.5L) throw EInvalidOp();
    return std::sin(3 * x) * std::cos(2 * y) + 0.1L * x * x;
  });
  const LevelRequest request = Picture(-2, 2, -1.5L, 1.5L);
  settings.workerCount = 1;
  const LevelLines one = ComputeLevelLines(request, objective, settings);
  settings.workerCount = 8;
  const LevelLines eight = ComputeLevelLines(request, objective, settings);
  // 720 pixels in cells of 4 make 180 cells and 181 columns, which shows that the cell size was
  // fixed by the settings.
  ASSERT_EQ(one.grid.columns, 181);
  testing::ExpectSameLines(one, eight);
}

TEST(LevelPass, EachWorkerUsesOnlyTheFunctionItMade) {
  std::mutex mutex;
  // Maps each function, by its address, to the threads that called it.
  std::map<const void*, std::set<std::thread::id>> callers;
  class Recording final : public LevelFunction {
   public:
    Recording(std::mutex& m, std::map<const void*, std::set<std::thread::id>>& c) : mutex_(m), callers_(c) {}
    long double Value(long double x, long double y) override {
      // The map is shared by all the functions, which run on different workers, so each insertion
      // needs the lock.
      std::lock_guard lock(mutex_);
      callers_[this].insert(std::this_thread::get_id());
      return x - y;
    }

   private:
    std::mutex& mutex_;
    std::map<const void*, std::set<std::thread::id>>& callers_;
  };
  LevelLineSettings settings;
  settings.workerCount = 4;
  settings.minCellPixels = settings.maxCellPixels = 8;
  // Atomic because the factory is called on the workers.
  std::atomic<int> made{0};
  const LevelLines lines = ComputeLevelLines(
      Picture(0, 1, 0, 1),
      [&]() -> std::unique_ptr<LevelFunction> {
        ++made;
        return std::make_unique<Recording>(mutex, callers);
      },
      settings);
  EXPECT_EQ(lines.status, LevelLines::Status::kComplete);
  // A worker makes its function when it first samples; one that starts
  // after the sampling makes none.
  EXPECT_GE(made, 1);
  EXPECT_LE(made, 4);
  // A function may be made and then find no point left to sample, so fewer may be called than were
  // made.
  EXPECT_LE(static_cast<int>(callers.size()), made.load());
  std::set<std::thread::id> threads;
  for (const auto& [function, ids] : callers) {
    EXPECT_EQ(ids.size(), 1u);
    threads.insert(ids.begin(), ids.end());
  }
  // As many threads as functions means that no thread used two of them.
  EXPECT_EQ(threads.size(), callers.size());
  // The thread that asked for the lines only waits; it evaluates nothing itself.
  EXPECT_EQ(threads.count(std::this_thread::get_id()), 0u);
}

TEST(LevelPass, GridFollowsTheObjectivesCost) {
  const LevelRequest request = Picture(0, 1, 0, 1, 280, 240);  // 200 x 200 pixels
  const LevelObjective cheap = FunctionObjective([](long double x, long double y) { return x + y; });
  // Budgets far from the costs either way, so that no machine's speed or
  // load decides.
  LevelLineSettings settings;
  settings.gridCpuSeconds = 1;
  // 200 / 32 = 6.25 rounds up to 7 coarse cells, and 7 * 16 cells need 113 points.
  EXPECT_EQ(ComputeLevelLines(request, cheap, settings).grid.columns, 113);  // 7 coarse cells of 32 pixels, cut in 16
  // 2 ms a point: the coarse grid's 64 points already exceed the budget.
  settings.gridCpuSeconds = 0.05;
  // 64 points at 2 ms take at least 0.128 s against a budget of 0.05 s, so the 7 x 7 coarse cells
  // are never cut and the grid keeps 8 points a side.
  const LevelLines dear = ComputeLevelLines(request, FunctionObjective([](long double x, long double y) {
                                              std::this_thread::sleep_for(std::chrono::milliseconds(2));
                                              return x + y;
                                            }),
                                            settings);
  EXPECT_EQ(dear.grid.columns, 8);
  EXPECT_EQ(dear.grid.rows, 8);
  // The point cap bounds even the cheapest objective.
  settings.gridCpuSeconds = 1;
  // Cells cut in 4 give 29 x 29 = 841 points; cut in 8 they would give 57 x 57 = 3249, over the
  // cap.
  settings.maxGridPoints = 2000;
  const LevelLines capped = ComputeLevelLines(request, cheap, settings);
  EXPECT_LE(capped.grid.values.size(), 2000u);
  EXPECT_EQ(capped.grid.columns, 29);  // each coarse cell cut in 4
}

TEST(LevelPass, BoundsWithoutAnAreaGiveNoLines) {
  // No width, no height, an infinite bound, an undefined bound, and a picture no pixels wide. The
  // last is written out because Picture would take the margins off its size.
  const LevelRequest cases[] = {
      Picture(1, 1, 0, 1),    Picture(0, 1, 2, 2),  Picture(0, std::numeric_limits<long double>::infinity(), 0, 1),
      Picture(kNaN, 1, 0, 1), {0, 1, 0, 1, 0, 100},
  };
  for (const LevelRequest& request : cases) {
    const LevelLines lines =
        ComputeLevelLines(request, FunctionObjective([](long double x, long double) { return x; }));
    // Having nothing to draw is a finished pass with an empty result, not a failure.
    EXPECT_EQ(lines.status, LevelLines::Status::kComplete);
    EXPECT_TRUE(lines.levels.empty());
    EXPECT_TRUE(lines.grid.values.empty());
  }
}

TEST(LevelPass, HugeRangesAndConstantObjectives) {
  const LevelLines huge =
      ComputeLevelLines(Picture(-1e300L, 1e300L, -1e300L, 1e300L), FunctionObjective([](long double x, long double y) {
                          return x * x + y * y;  // up to 2E600, beyond double
                        }));
  ASSERT_EQ(huge.levels.size(), 12u);
  ASSERT_EQ(huge.levels[0].polylines.size(), 1u);
  EXPECT_TRUE(huge.levels[0].polylines[0].closed);
  // Also fails for an infinite or undefined coordinate, which arithmetic in double on such values
  // would give.
  for (const LevelPoint& p : huge.levels[0].vertices) EXPECT_LT(std::fabs(p.x), 1e300L);
  const LevelLines flat =
      ComputeLevelLines(Picture(-1, 1, -1, 1), FunctionObjective([](long double, long double) { return -4.0L; }));
  EXPECT_EQ(flat.status, LevelLines::Status::kComplete);
  EXPECT_TRUE(flat.levels.empty());
  const LevelLines nowhere = ComputeLevelLines(Picture(-1, 1, -1, 1), FunctionObjective([](long double, long double) {
                                                 throw EOverflow();
                                                 // Not reached, but it gives the lambda its long
                                                 // double return type; with the throw alone it would
                                                 // return void and could not serve as an objective.
                                                 return 0.0L;
                                               }));
  EXPECT_EQ(nowhere.status, LevelLines::Status::kComplete);
  EXPECT_TRUE(nowhere.levels.empty());
}

TEST(LevelPass, LabelsSitOnTheirLevelsApartAndInside) {
  const LevelRequest request = Picture(-2, 2, -1.5L, 1.5L);
  const LevelLineSettings settings;
  const LevelLines lines = ComputeLevelLines(
      request, FunctionObjective([](long double x, long double y) { return x * x + 2 * y * y; }), settings);
  ASSERT_EQ(lines.labels.size(), 4u);
  // Pixels per unit: 720 / 4 = 180 across and 560 / 3, about 186.7, upwards.
  const long double sx = request.pixelWidth / 4.0L, sy = request.pixelHeight / 3.0L;
  for (std::size_t a = 0; a < lines.labels.size(); ++a) {
    const LevelLabel& label = lines.labels[a];
    const LevelLine& line = lines.levels[label.level];
    EXPECT_EQ(label.text, FormatGeneral(line.value));
    // Compared exactly: a label sits on a vertex of its own level, not merely near the line.
    EXPECT_NE(std::find(line.vertices.begin(), line.vertices.end(), label.at), line.vertices.end());
    // Moves the origin to the lower left corner of the bounds, so x = -2 is pixel 0 and x = 2 is
    // pixel 720.
    const long double px = (label.at.x + 2) * sx, py = (label.at.y + 1.5L) * sy;
    EXPECT_GE(px, settings.labelBorderPixels);
    EXPECT_LE(px, request.pixelWidth - settings.labelBorderPixels);
    EXPECT_GE(py, settings.labelBorderPixels);
    EXPECT_LE(py, request.pixelHeight - settings.labelBorderPixels);
    // Comparing only with earlier labels covers each pair once.
    for (std::size_t b = 0; b < a; ++b) {
      const LevelLabel& other = lines.labels[b];
      const double d = std::hypot(static_cast<double>((label.at.x - other.at.x) * sx),
                                  static_cast<double>((label.at.y - other.at.y) * sy));
      EXPECT_GE(d, settings.labelSpacingPixels);
    }
  }
  // Levels 1, 4, 7, 10 of 12.
  EXPECT_EQ(lines.labels[0].level, 1);
  // Label levels are indices into lines.levels counted from 0, so 10 is the eleventh of the
  // twelve.
  EXPECT_EQ(lines.labels[3].level, 10);
}

TEST(PlaceLabels, OnlyWhereThePictureSaysTheyHaveRoom) {
  const LevelRequest request = Picture(-2, 2, -1.5L, 1.5L);
  const LevelLines lines =
      ComputeLevelLines(request, FunctionObjective([](long double x, long double y) { return x * x + 2 * y * y; }));
  ASSERT_EQ(lines.labels.size(), 4u);
  const LevelLineSettings settings;
  // Room on the right half only: every label there, each level still once.
  const std::vector<LevelLabel> right =
      PlaceLabels(lines.grid, lines.levels, settings, [](const LevelLabel& label) { return label.at.x > 0; });
  ASSERT_EQ(right.size(), 4u);
  for (std::size_t k = 0; k < right.size(); ++k) {
    EXPECT_GT(right[k].at.x, 0);
    // Moving a label must change neither which levels are labelled nor their order.
    EXPECT_EQ(right[k].level, lines.labels[k].level);
  }
  // Room nowhere: no label at all, rather than one where it cannot be read.
  EXPECT_TRUE(PlaceLabels(lines.grid, lines.levels, settings, [](const LevelLabel&) { return false; }).empty());
}

// --- Cancellation -------------------------------------------------------------------

TEST(LevelPass, CancelledEarlyEndsWithinOneEvaluationPerWorker) {
  // The objective has to cancel the pass that is running it, yet the workers may start before the
  // pass's address is stored here, so the pointer can still be null when first read.
  std::atomic<LevelPass*> pass{nullptr};
  std::atomic<int> evaluations{0}, afterCancel{0}, finished{0};
  std::atomic<bool> claimed{false}, cancelled{false};
  LevelLineSettings settings;
  settings.workerCount = 4;
  // Cells of 2 pixels ask for some hundred thousand points, so the pass has plenty left to do when
  // it is cancelled after about 200.
  settings.minCellPixels = settings.maxCellPixels = 2;
  const LevelObjective objective = FunctionObjective([&](long double x, long double y) {
    if (cancelled) ++afterCancel;
    LevelPass* p = pass.load();
    // At least 200 rather than exactly 200, so that a later evaluation cancels if the pointer was
    // still null at the 200th. The exchange lets a single worker do it.
    if (++evaluations >= 200 && p != nullptr && !claimed.exchange(true)) {
      p->Cancel();
      // Set after Cancel has returned, so that afterCancel counts only evaluations begun once the
      // cancellation was in force.
      cancelled = true;
    }
    return x * y;
  });
  {
    LevelPass running(Picture(0, 1, 0, 1), objective, settings, [&] { ++finished; });
    pass = &running;
    running.Wait();
    EXPECT_EQ(running.Result().status, LevelLines::Status::kCancelled);
    EXPECT_TRUE(running.Result().levels.empty());
    EXPECT_TRUE(running.Result().grid.values.empty());
    // Cleared before the pass goes out of scope, so the pointer never outlives what it points to.
    pass = nullptr;
  }
  // Without this the bound on later evaluations would also hold for a pass that was never
  // cancelled.
  ASSERT_TRUE(cancelled);
  // A worker may be starting an evaluation as the pass is cancelled; none
  // starts another.
  EXPECT_LE(afterCancel, 4);
  // Read after the block because the destructor joins the workers, one of which runs the callback.
  EXPECT_EQ(finished, 1);
}

TEST(LevelPass, OverlappingPassesTheOldOneCancelled) {
  // Declared before the passes, since the old one's workers read both until they are joined.
  std::atomic<bool> release{false};
  std::atomic<int> entered{0};
  // The old pass blocks in its evaluations until released.
  const LevelObjective slow = testing::BlockingObjective(release, entered);
  std::atomic<int> finishedOld{0}, finishedNew{0};
  auto old = std::make_unique<LevelPass>(Picture(0, 1, 0, 1), slow, LevelLineSettings(), [&] { ++finishedOld; });
  while (entered == 0) std::this_thread::yield();
  // By now a worker is inside an evaluation, which cancelling cannot interrupt, so the old pass is
  // cancelled but still running while the new one works.
  old->Cancel();
  auto fresh = std::make_unique<LevelPass>(Picture(0, 1, 0, 1),
                                           FunctionObjective([](long double x, long double y) { return x + y; }),
                                           LevelLineSettings(), [&] { ++finishedNew; });
  // Returns only if the new pass needs nothing from the old one, whose workers are still held.
  fresh->Wait();
  EXPECT_EQ(fresh->Result().status, LevelLines::Status::kComplete);
  EXPECT_FALSE(fresh->Result().levels.empty());
  EXPECT_FALSE(old->Finished());
  // Must come before waiting for the old pass, which would otherwise never end. The checks above
  // are EXPECTs for the same reason: returning early would destroy the old pass with its worker
  // still blocked.
  release = true;
  old->Wait();
  EXPECT_EQ(old->Result().status, LevelLines::Status::kCancelled);
  // The callbacks run on the workers after the result is final: counted
  // once the workers are joined.
  old.reset();
  fresh.reset();
  EXPECT_EQ(finishedOld, 1);
  EXPECT_EQ(finishedNew, 1);
}

TEST(LevelPass, DestroyedWhileRunningCancelsAndJoins) {
  std::atomic<int> finished{0};
  {
    LevelPass pass(Picture(0, 1, 0, 1), FunctionObjective([](long double x, long double) {
                     std::this_thread::sleep_for(std::chrono::microseconds(50));
                     return x;
                   }),
                   LevelLineSettings(), [&] { ++finished; });
  }
  // The callback comes exactly once for an abandoned pass too, and has run by the time the
  // destructor returns.
  EXPECT_EQ(finished, 1);
}

TEST(LevelPass, FailuresOtherThanUndefinedPointsFailThePassWithTheirMessage) {
  // The factory throws on a worker; the message must reach the result, as an exception leaving a
  // thread would end the program.
  const LevelLines noFactory = ComputeLevelLines(
      Picture(0, 1, 0, 1), []() -> std::unique_ptr<LevelFunction> { throw std::runtime_error("no evaluator today"); });
  EXPECT_EQ(noFactory.status, LevelLines::Status::kFailed);
  EXPECT_EQ(noFactory.error, "no evaluator today");
  EXPECT_TRUE(noFactory.levels.empty());
  // An error that is not the objective's own (no EAppError) is no
  // undefined point: the pass fails rather than draw half a picture.
  const LevelLines broken = ComputeLevelLines(Picture(0, 1, 0, 1), FunctionObjective([](long double x, long double) {
                                                // Half the points are sound, yet the result holds no
                                                // levels at all.
                                                if (x > 0.5L) throw std::logic_error("broken objective");
                                                return x;
                                              }));
  EXPECT_EQ(broken.status, LevelLines::Status::kFailed);
  EXPECT_EQ(broken.error, "broken objective");
  EXPECT_TRUE(broken.levels.empty());
}

TEST(LevelPass, APitBetweenTheCoarsePointsBeyondEveryFloatStillGetsItsLines) {
  // The coarse grid (cells of 32 pixels) misses the pit, whose depth its
  // scale cannot hold in a float: the field is mapped again by the grid's
  // own extremes, as TraceLevel maps it.
  const long double cx = 0.0435L, cy = 0.0556L, r = 0.03L;
  // 720 / 32 and 560 / 32 round up to 23 and 18 coarse cells, so the coarse rows nearest cy lie at
  // 0 and 0.111, each about 0.0555 away and beyond the pit's radius of 0.03.
  const LevelObjective objective = FunctionObjective([=](long double x, long double y) {
    const long double d = ((x - cx) * (x - cx) + (y - cy) * (y - cy)) / (r * r);
    // The maximum cuts the pit off where d reaches 1, leaving the plain bowl outside it. At its
    // centre F is about -1e40, while a float ends near 3.4e38.
    return x * x + y * y - 1e40L * std::max(0.0L, 1 - d);
  });
  const LevelLines lines = ComputeLevelLines(Picture(-1, 1, -1, 1), objective);
  ASSERT_EQ(lines.status, LevelLines::Status::kComplete);
  ASSERT_FALSE(lines.levels.empty());
  // Shows that the finer grid found the pit and that the levels were chosen from its depth.
  EXPECT_LT(lines.levels[0].value, -1e39L);
  const std::unique_ptr<LevelFunction> function = objective();
  for (const LevelLine& level : lines.levels) {
    LevelLine alone{level.value, {}, {}};
    // Traced again from the finished grid with the pass's own spacing and a fresh function, each
    // level must give the very same vertices, so the pass may not keep any scale from its coarse
    // grid.
    TraceLevel(lines.grid, alone, lines.spacing, function.get());
    EXPECT_EQ(alone.vertices, level.vertices) << FormatGeneral(level.value);
  }
}

TEST(SampleGrid, TheBareEvaluationsGiveThePassesGrid) {
  LevelLineSettings settings;
  settings.minCellPixels = settings.maxCellPixels = 4;
  const LevelRequest request = Picture(-1, 2, -3, 1);
  const LevelObjective objective = FunctionObjective([](long double x, long double y) {
    // Leaves part of the picture undefined, so the holes must match as well.
    if (x < y) throw EInvalidOp();
    return std::exp(x) - y;
  });
  const LevelLines lines = ComputeLevelLines(request, objective, settings);
  // The size is taken from the pass, so that both sample the same points.
  const LevelGrid bare = SampleGrid(request, objective, lines.grid.columns, lines.grid.rows, 3);
  ASSERT_EQ(bare.values.size(), lines.grid.values.size());
  for (std::size_t p = 0; p < bare.values.size(); ++p) {
    // Ten bytes hold the 80-bit value; the padding behind it is unspecified and must stay out.
    // Comparing bytes also lets NaN match NaN, which == would not.
    ASSERT_EQ(std::memcmp(&bare.values[p], &lines.grid.values[p], 10), 0) << "point " << p;
  }
}

}  // namespace
}  // namespace veltrane::plot
