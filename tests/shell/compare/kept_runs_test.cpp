// SPDX-License-Identifier: GPL-3.0-or-later
// The runs kept to compare them: one task's runs accumulate up to the
// limit, the oldest going first, a run of another task starts anew, and a
// path keeps what the plot draws.
#include "shell/compare/kept_runs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "shell/core/fpfault.h"

namespace veltrane::compare {
namespace {

ComparisonTable Columns(std::string format) { return {{{"x1", "x2"}, "F"}, true, std::move(format), {}}; }

ComparisonRow Row(int iterations) {
  ComparisonRow row;
  row.method = "simplex";
  row.work.iterations = iterations;
  return row;
}

std::vector<PathPoint> Path(float start) { return {{start, 0}, {start + 1, 1}}; }

std::vector<int> Iterations(const KeptRuns& runs) {
  std::vector<int> iterations;
  for (const ComparisonRow& row : runs.Table().rows) iterations.push_back(row.work.iterations);
  return iterations;
}

TEST(KeptRuns, RunsOfOneTaskAccumulateAndTheNinthDropsTheOldest) {
  KeptRuns runs;
  for (int i = 0; i < 8; ++i) runs.Add("2 x1+x2", Columns("0.000"), Row(i), Path(static_cast<float>(i)));
  EXPECT_EQ(runs.Count(), 8u);
  EXPECT_EQ(Iterations(runs), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
  EXPECT_FALSE(runs.Restarted());

  runs.Add("2 x1+x2", Columns("0.0"), Row(8), Path(8));
  EXPECT_EQ(runs.Count(), KeptRuns::kMaxRuns);
  EXPECT_EQ(Iterations(runs), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
  // Rows and paths stay paired; each run keeps its number, so its colour.
  EXPECT_EQ(runs.Path(0).front().x, 1.0f);
  EXPECT_EQ(runs.Path(7).front().x, 8.0f);
  EXPECT_EQ(runs.Serial(0), 1u);
  EXPECT_EQ(runs.Serial(7), 8u);
  // The columns are the first run's: the task is the same.
  EXPECT_EQ(runs.Table().numberFormat, "0.000");
  EXPECT_FALSE(runs.Restarted());
}

TEST(KeptRuns, ARunOfAnotherTaskStartsAnewAndClearEmpties) {
  KeptRuns runs;
  runs.Add("2 x1+x2", Columns("0.000"), Row(1), Path(1));
  runs.Add("2 x1+x2", Columns("0.000"), Row(2), Path(2));
  runs.Add("2 x1*x2", Columns("0.00000"), Row(3), Path(3));
  EXPECT_EQ(Iterations(runs), std::vector<int>{3});
  EXPECT_EQ(runs.Task(), "2 x1*x2");
  EXPECT_EQ(runs.Table().numberFormat, "0.00000");
  EXPECT_EQ(runs.Serial(0), 0u);
  EXPECT_TRUE(runs.Restarted());
  // The notice lasts until the next run of the task.
  runs.Add("2 x1*x2", Columns("0.00000"), Row(4), Path(4));
  EXPECT_FALSE(runs.Restarted());

  runs.Clear();
  EXPECT_TRUE(runs.Empty());
  EXPECT_TRUE(runs.Table().rows.empty());
  // The first run after a clear is no restart: nothing was dropped.
  runs.Add("2 x1+x2", Columns("0.000"), Row(5), Path(5));
  EXPECT_FALSE(runs.Restarted());
  EXPECT_EQ(Iterations(runs), std::vector<int>{5});
}

TEST(KeptRuns, ACoordinateBeyondTheFloatRangeIsAnInfinityWithoutAFault) {
  struct Case {
    long double value;
    float kept;
  };
  constexpr float kInfinity = std::numeric_limits<float>::infinity();
  for (const Case& c : {Case{1.5L, 1.5f}, Case{-2.25L, -2.25f}, Case{1e300L, kInfinity}, Case{-1e4000L, -kInfinity},
                        Case{std::numeric_limits<long double>::infinity(), kInfinity}}) {
    ClearFpFaults();
    EXPECT_EQ(PathCoordinate(c.value), c.kept) << static_cast<double>(c.value);
    EXPECT_EQ(PendingFpFaults() & FE_OVERFLOW, 0);
  }
  EXPECT_TRUE(std::isnan(PathCoordinate(std::numeric_limits<long double>::quiet_NaN())));
  // What drawing needs, and no more.
  EXPECT_EQ(sizeof(PathPoint), 8u);
}

}  // namespace
}  // namespace veltrane::compare
