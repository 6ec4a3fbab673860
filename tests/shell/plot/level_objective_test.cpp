// SPDX-License-Identifier: GPL-3.0-or-later
// The two programs' objectives for the level lines: Optimor's formula and
// Tunivar's criterion, each worker with evaluators or loops of its own.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>

#include "formula/formula_evaluator.h"
#include "looptuner/toolbox.h"
#include "looptuner/tunivar_level_objective.h"
#include "minimizer/optimor_level_objective.h"
#include "shell/core/errors.h"
#include "shell/plot_math/level_fixture.h"
#include "shell/plot_math/level_lines.h"

namespace veltrane {
namespace {

using plot::LevelLines;
using plot::LevelRequest;

// A fixed grid, so that nothing depends on timing.
plot::LevelLineSettings FixedGrid(double cellPixels, int workers) {
  plot::LevelLineSettings settings;
  settings.minCellPixels = settings.maxCellPixels = cellPixels;
  settings.workerCount = workers;
  return settings;
}

struct FormulaCase {
  const char* formula;
  std::function<bool(long double, long double)> defined;
};

TEST(FormulaLevelObjective, FaultsAreLeftOutAndEveryOtherValueIsTheEvaluators) {
  const FormulaCase cases[] = {
      {"ln(x1)", [](long double x, long double) { return x > 0; }},
      {"1/x1", [](long double x, long double) { return x != 0; }},
      {"sqrt(x1*x2)+x2", [](long double x, long double y) { return x * y >= 0; }},
      {"arcsin(x1+x2)", [](long double x, long double y) { return std::fabs(x + y) <= 1; }},
      {"exp(20000*x1)", [](long double x, long double) { return 20000 * x < 11356; }},
      {"100*(x2-x1^2)^2+(1-x1)^2", [](long double, long double) { return true; }},
  };
  // -1..1 on 21 columns and rows: 0 is a grid point.
  const LevelRequest request{-1, 1, -1, 1, 200, 200};
  for (const FormulaCase& c : cases) {
    SCOPED_TRACE(c.formula);
    const LevelLines lines = plot::ComputeLevelLines(
        request, minimizer::FormulaLevelObjective(c.formula, minimizer::VariableNames(2)), FixedGrid(10, 8));
    ASSERT_EQ(lines.status, LevelLines::Status::kComplete);
    const plot::LevelGrid& grid = lines.grid;
    ASSERT_EQ(grid.columns, 21);
    // The reference: one evaluator on this thread, fault flags and all.
    formula::TFormulaEvaluator reference;
    reference.SetVariables(minimizer::VariableNames(2));
    reference.SetFormula(c.formula);
    for (int j = 0; j < grid.rows; ++j) {
      for (int i = 0; i < grid.columns; ++i) {
        const long double x = grid.X(i), y = grid.Y(j);
        const long double point[8] = {x, y};
        long double expected = std::numeric_limits<long double>::quiet_NaN();
        try {
          expected = reference.Evaluate(point, 7);
        } catch (const EMathError&) {
        }
        EXPECT_EQ(!std::isnan(expected), c.defined(x, y)) << x << ", " << y;
        const long double got = grid.At(i, j);
        if (std::isnan(expected)) {
          EXPECT_TRUE(std::isnan(got)) << x << ", " << y;
        } else {
          EXPECT_EQ(std::memcmp(&got, &expected, 10), 0) << x << ", " << y;
        }
      }
    }
  }
}

TEST(FormulaLevelObjective, OtherVariablesTakeTheValuesGiven) {
  minimizer::PointVector point{};
  point[2] = 10;
  point[3] = -3;
  const LevelLines lines = plot::ComputeLevelLines(
      {0, 1, 0, 1, 100, 100}, minimizer::FormulaLevelObjective("x1+x2*x3+x4", minimizer::VariableNames(4), point),
      FixedGrid(10, 2));
  const plot::LevelGrid& grid = lines.grid;
  for (int j = 0; j < grid.rows; ++j) {
    for (int i = 0; i < grid.columns; ++i) EXPECT_EQ(grid.At(i, j), grid.X(i) + grid.Y(j) * 10 - 3);
  }
}

TEST(FormulaLevelObjective, AFormulaThatDoesNotParseDefinesNothing) {
  // No message box either: the workers' evaluators have no reject handler.
  for (const char* text : {"x1+", "x3*x1", ""}) {
    const LevelLines lines = plot::ComputeLevelLines(
        {0, 1, 0, 1, 100, 100}, minimizer::FormulaLevelObjective(text, minimizer::VariableNames(2)), FixedGrid(10, 2));
    EXPECT_EQ(lines.status, LevelLines::Status::kComplete) << text;
    EXPECT_TRUE(lines.levels.empty()) << text;
    for (const long double v : lines.grid.values) EXPECT_TRUE(std::isnan(v));
  }
}

TEST(FormulaLevelObjective, AnExponentialHasRingsAroundItsMinimumOnAnyRange) {
  // exp(x1^2+x2^2) over +-R spans 1E3 at R = 1.9 and 1E4000 at R = 96;
  // beyond, the corners overflow and only a disc in the middle is defined.
  const plot::LevelObjective objective =
      minimizer::FormulaLevelObjective("exp(x1^2+x2^2)", minimizer::VariableNames(2));
  const std::unique_ptr<plot::LevelFunction> f = objective();
  for (const long double r : {3.0L, 10.0L, 12.0L, 50.0L, 100.0L, 1000.0L}) {
    SCOPED_TRACE("R = " + std::to_string(static_cast<int>(r)));
    const LevelLines lines = plot::ComputeLevelLines({-r, r, -r, r, 720, 560}, objective, FixedGrid(4, 8));
    ASSERT_EQ(lines.status, LevelLines::Status::kComplete);
    EXPECT_GE(plot::testing::LevelsAround(lines, 0, 0), 6);
    const plot::testing::VerticesOffLevel check = plot::testing::VerticesFartherThan(lines, *f);
    EXPECT_GT(check.checked, 250);
    EXPECT_EQ(check.off, 0) << "of " << check.checked;
  }
}

looptuner::TuningTask DefaultTask() {
  looptuner::TuningTask task;
  looptuner::ReadTask(looptuner::TaskTexts(), task);
  return task;
}

TEST(CriterionLevelObjective, TheTasksOwnPeriodAndExponentNeverTheModuleSettings) {
  looptuner::TuningTask task = DefaultTask();
  task.dT = 1;
  task.Alfa = 1;
  // What a running search would have set: a different period and exponent.
  looptuner::LoopSettings& module = looptuner::SimulationSettings();
  const looptuner::LoopSettings saved = module;
  module = {0.25, 2};
  const LevelRequest request{2, 8, 60, 180, 60, 40};
  const LevelLines lines = plot::ComputeLevelLines(request, looptuner::CriterionLevelObjective(task), FixedGrid(10, 4));
  EXPECT_EQ(module.period, 0.25);
  EXPECT_EQ(module.exponent, 2);
  module = saved;
  const plot::LevelGrid& grid = lines.grid;
  ASSERT_EQ(grid.columns, 7);
  const looptuner::LoopSettings own{task.dT, task.Alfa};
  for (int j = 0; j < grid.rows; ++j) {
    for (int i = 0; i < grid.columns; ++i) {
      const long double expected =
          looptuner::QualityCriterion(task.Kobj, task.Tobj, task.Delay, static_cast<double>(grid.X(i)),
                                      static_cast<double>(grid.Y(j)), task.StopTime, task.Z, task.V, own);
      const long double got = grid.At(i, j);
      EXPECT_EQ(std::memcmp(&got, &expected, 10), 0) << grid.X(i) << ", " << grid.Y(j);
    }
  }
}

TEST(CriterionLevelObjective, FaultsAndCapacityErrorsAreLeftOut) {
  looptuner::TuningTask task = DefaultTask();
  // Tp = 0 divides by zero on the bottom row; elsewhere the loop runs.
  const LevelLines zeroTp =
      plot::ComputeLevelLines({1, 5, 0, 100, 40, 40}, looptuner::CriterionLevelObjective(task), FixedGrid(10, 3));
  for (int i = 0; i < zeroTp.grid.columns; ++i) {
    EXPECT_TRUE(std::isnan(zeroTp.grid.At(i, 0)));
    EXPECT_FALSE(std::isnan(zeroTp.grid.At(i, 1)));
  }
  // A run longer than the plant holds: no point is defined, nothing fails.
  task.StopTime = 1e6;
  const LevelLines tooLong =
      plot::ComputeLevelLines({1, 5, 50, 100, 20, 20}, looptuner::CriterionLevelObjective(task), FixedGrid(10, 3));
  EXPECT_EQ(tooLong.status, LevelLines::Status::kComplete);
  EXPECT_TRUE(tooLong.levels.empty());
  for (const long double v : tooLong.grid.values) EXPECT_TRUE(std::isnan(v));
}

TEST(CriterionLevelObjective, TheDefaultSearchCrossesSeveralLevels) {
  // Over the default search's region the criterion spans eight decades; the
  // path from the start (5.5, 100) to the optimum near (4.25, 147) must not
  // lie inside the first level.
  const looptuner::TuningTask task = DefaultTask();
  const LevelLines lines =
      plot::ComputeLevelLines({0, 12, 20, 180, 720, 560}, looptuner::CriterionLevelObjective(task));
  ASSERT_EQ(lines.status, LevelLines::Status::kComplete);
  const looptuner::LoopSettings own{task.dT, task.Alfa};
  auto criterion = [&](double Kp, double Tp) {
    return looptuner::QualityCriterion(task.Kobj, task.Tobj, task.Delay, Kp, Tp, task.StopTime, task.Z, task.V, own);
  };
  const long double start = criterion(5.5, 100), optimum = criterion(4.25, 147);
  int between = 0;
  for (const plot::LevelLine& line : lines.levels) between += line.value > optimum && line.value < start ? 1 : 0;
  EXPECT_GE(between, 3);
}

TEST(CriterionLevelObjective, OverAWideWindowEveryVertexLiesWithinAPixelOfItsLevel) {
  // Kp -2..30 and Tp 2..200: the criterion spans 4E5..7E18, exploding
  // toward the unstable loops; undefined where the loop's values overflow.
  const plot::LevelObjective objective = looptuner::CriterionLevelObjective(DefaultTask());
  const LevelLines lines = plot::ComputeLevelLines({-2, 30, 2, 200, 720, 560}, objective, FixedGrid(8, 8));
  ASSERT_EQ(lines.status, LevelLines::Status::kComplete);
  ASSERT_GE(lines.levels.size(), 10u);
  EXPECT_TRUE(lines.spacing.logarithmic);
  const std::unique_ptr<plot::LevelFunction> f = objective();
  const plot::testing::VerticesOffLevel check = plot::testing::VerticesFartherThan(lines, *f);
  EXPECT_GT(check.checked, 1000);
  EXPECT_EQ(check.off, 0) << "of " << check.checked;
}

}  // namespace
}  // namespace veltrane
