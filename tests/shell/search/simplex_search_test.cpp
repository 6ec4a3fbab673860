// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "search_fixture.h"
#include "shell/core/errors.h"

namespace veltrane::search::testing {
namespace {

using Simplex = ZeroOrderTest;

long double Sum(const long double* x) { return x[0] + x[1]; }

TEST_F(Simplex, RegularStartSimplexAndTheTieRuleOfTheSelection) {
  settings.step = 1;
  settings.maxIterations = 2;
  SetStart({0, 0});
  const MethodEnd end = RunSimplex(Run(Counted(Sum)));

  // p = (sqrt 3 + 1) / (2 sqrt 2), q = (sqrt 3 - 1) / (2 sqrt 2): edge 1.
  ASSERT_GE(seen.size(), 3u);
  EXPECT_NEAR(Distance(seen[0].data(), seen[1].data(), 2), 1.0L, 1e-18L);
  EXPECT_NEAR(Distance(seen[0].data(), seen[2].data(), 2), 1.0L, 1e-18L);
  EXPECT_NEAR(Distance(seen[1].data(), seen[2].data(), 2), 1.0L, 1e-18L);
  // Vertices 1 and 2 tie on the worst value: the first found (1) is
  // reflected; at k=2 vertices 0 and 1 tie on the best, 0 stays best.
  EXPECT_EQ(host.lines, (std::vector<std::string>{
                            "Точки начального симплекса:",
                            "S[0]=(0.000000, 0.000000);   F=0.000000",
                            "S[1]=(0.965926, 0.258819);   F=1.224745",
                            "S[2]=(0.258819, 0.965926);   F=1.224745",
                            "",
                            "Последующие точки:",
                            "k=1:     X=(-0.707107, 0.707107);   F=0.000000",
                            "k=2:     X=(-0.965926, -0.258819);   F=-1.224745",
                        }));
  EXPECT_EQ(end, MethodEnd::kByIterationChecks);
  EXPECT_FALSE(state.criterionReached);
  EXPECT_EQ(state.currentIteration, 2);
  EXPECT_EQ(Point(0)[0], 0.0L) << "the start point stays";
  EXPECT_EQ(values[0], 0.0L);
}

TEST_F(Simplex, ReductionKeepsTheRecordedValues) {
  // One variable: vertices 1 and 2. At k=2 both reflections fail, vertex 0
  // moves to 0.5 but keeps its recorded value 1, so its reflection -0.5
  // (value 0.25) is accepted against the stale 1.
  settings.variableCount = 1;
  settings.step = 1;
  settings.maxIterations = 2;
  SetStart({1});
  RunSimplex(Run([](const long double* x) { return x[0] * x[0]; }));
  EXPECT_EQ(host.lines, (std::vector<std::string>{
                            "Точки начального симплекса:",
                            "S[0]=(1.000000);   F=1.000000",
                            "S[1]=(2.000000);   F=4.000000",
                            "",
                            "Последующие точки:",
                            "k=1:     X=(0.000000);   F=0.000000",
                            "k=2:     X=(-0.500000);   F=0.250000",
                        }));
}

TEST_F(Simplex, ConstantObjectiveEndsInTheFirstIteration) {
  SetStart({1, 1});
  const MethodEnd end = RunSimplex(Run(Counted([](const long double*) { return 2.0L; })));
  EXPECT_EQ(end, MethodEnd::kByIterationChecks);
  EXPECT_TRUE(state.criterionReached);
  EXPECT_EQ(state.currentIteration, 1);
  ASSERT_EQ(host.lines.size(), 7u);
  EXPECT_EQ(host.lines.back().substr(0, 12), "k=1:     X=(");
  // Two failed reflections per reduction, each reduction halving the edge
  // from 0.1 until it is below 1e-6: 17 reductions.
  EXPECT_EQ(seen.size(), 3u + 2 * 17);
  // The best vertex is not better than the last trial, so the trial stays.
  EXPECT_EQ(Point(1)[0], seen.back()[0]);
}

TEST_F(Simplex, ZeroStepEndsAfterOneLine) {
  settings.step = 0;
  SetStart({1, 1});
  RunSimplex(Run(Sum));
  EXPECT_TRUE(state.criterionReached);
  EXPECT_EQ(host.lines.back(), "k=1:     X=(1.000000, 1.000000);   F=2.000000");
}

TEST_F(Simplex, IterationLimitEndsWithoutTheCriterion) {
  settings.maxIterations = 500;
  SetStart({0, 0});
  const MethodEnd end = RunSimplex(Run(Sum));
  EXPECT_EQ(end, MethodEnd::kByIterationChecks);
  ASSERT_EQ(host.lines.size(), 6u + 500);
  EXPECT_EQ(host.lines.back().substr(0, 9), "k=500:   ");
  EXPECT_EQ(host.lines[6 + 8].substr(0, 12), "k=9:     X=(");
  EXPECT_EQ(host.lines[6 + 9].substr(0, 12), "k=10:   X=(-");
  EXPECT_FALSE(state.criterionReached);
  EXPECT_EQ(state.currentIteration, 500);
  EXPECT_EQ(Point(501)[0], kUntouched);
}

TEST_F(Simplex, NoIterationsWhenTheLimitIsNotPositive) {
  settings.maxIterations = 0;
  SetStart({0, 0});
  EXPECT_EQ(RunSimplex(Run(Sum)), MethodEnd::kBeforeIterations);
  EXPECT_EQ(host.lines.size(), 6u) << "only the start simplex";
  host.lines.clear();
  EXPECT_EQ(RunSimplex(Run(Sum, kTunivarLogStyle)), MethodEnd::kBeforeIterations);
  EXPECT_TRUE(host.lines.empty());
}

TEST_F(Simplex, TunivarStyleSkipsTheStartSimplexAndNamesKpTp) {
  // Tunivar's default step 10 at (Kp, Tp) = (1, 2).
  settings.step = 10;
  settings.numberFormat = "0.000";
  settings.maxIterations = 1;
  SetStart({1, 2});
  RunSimplex(Run(Counted(Sum), kTunivarLogStyle));
  ASSERT_GE(seen.size(), 3u);
  EXPECT_NEAR(seen[1][0], 1 + 9.659258L, 1e-6L);
  EXPECT_NEAR(seen[1][1], 2 + 2.588190L, 1e-6L);
  EXPECT_NEAR(seen[2][0], 1 + 2.588190L, 1e-6L);
  EXPECT_NEAR(seen[2][1], 2 + 9.659258L, 1e-6L);
  EXPECT_EQ(host.lines, (std::vector<std::string>{"k=1:     Kp=-6.071;   Tp=9.071;   I=3.000"}));
}

TEST_F(Simplex, StopRequestEndsAfterThatLine) {
  StopAfterLine(3);
  SetStart({0, 0});
  EXPECT_EQ(RunSimplex(Run(Sum)), MethodEnd::kByIterationChecks);
  EXPECT_EQ(host.lines.back().substr(0, 4), "k=3:");
  EXPECT_EQ(state.currentIteration, 3);
  EXPECT_FALSE(state.criterionReached);
}

TEST_F(Simplex, ErrorWhileEvaluatingTheStartSimplex) {
  struct Case {
    LogStyle style;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {kOptimorLogStyle,
       {"Точки начального симплекса:", "S[0]=(0.000000, 0.000000);   F=0.000000", "",
        "ОШИБКА! Floating point overflow"}},
      {kTunivarLogStyle, {"", "ПОМИЛКА! Floating point overflow"}},
  };
  for (const Case& c : cases) {
    host.lines.clear();
    seen.clear();
    SetStart({0, 0});
    const MethodEnd end = RunSimplex(Run(Counted([this](const long double* x) -> long double {
                                           if (seen.size() == 2) throw EOverflow();
                                           return Sum(x);
                                         }),
                                         c.style));
    EXPECT_EQ(end, MethodEnd::kFailed);
    EXPECT_EQ(host.lines, c.lines);
  }
}

// Far from the origin the numbers are coarse: once every vertex lies within
// a unit in the last place of the best, the halfway points round back onto
// the vertices and a reduction shrinks nothing, though the edge may still be
// above eps. Such a reduction ends the search with the criterion.
TEST_F(Simplex, SimplexCollapsedToTheResolutionEndsWithTheCriterion) {
  struct Case {
    const char* name;
    int n;
    long double far;  // x1 of the start and of the minimiser; x2..xn start at 0, minimal at 3
    long double step;
    long double accuracy;
    bool constant;  // a constant objective instead of the squared distance
  };
  const Case cases[] = {
      {"1e15, beside a minimum far from 0", 2, 1e15L, 1, 1e-6L, false},
      {"-1e15", 2, -1e15L, 1, 1e-6L, false},
      {"1e10 at the finest accuracy", 2, 1e10L, 1, 1e-12L, false},
      {"three variables at 1e15", 3, 1e15L, 3, 1e-6L, false},
      {"three variables at 1e16", 3, 1e16L, 0.5L, 1e-12L, false},
      {"1e300 with a step of its size", 2, 1e300L, 1e300L, 1e-12L, false},
      {"-1e300 with a step of its size", 2, -1e300L, 1e300L, 1e-12L, false},
      {"constant at 1e300", 2, 1e300L, 1e300L, 1e-12L, true},
      {"accuracy 0 near the origin", 2, 1, 1, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    settings = {c.n, c.step, c.accuracy, "0.000000", 10000};
    state = {};
    host.lines.clear();
    evaluations = 0;
    SetStart({c.far});
    const int n = c.n;
    const long double far = c.far;
    const bool constant = c.constant;
    const MethodEnd end = RunSimplex(Run(Bounded(
        [n, far, constant](const long double* x) {
          if (constant) return 1.0L;
          long double sum = (x[0] - far) * (x[0] - far);
          for (int j = 1; j < n; ++j) sum += (x[j] - 3) * (x[j] - 3);
          return sum;
        },
        1000000)));
    EXPECT_EQ(end, MethodEnd::kByIterationChecks) << host.lines.back();
    EXPECT_TRUE(state.criterionReached);
    EXPECT_LT(state.currentIteration, settings.maxIterations);
    EXPECT_EQ(host.lines.back().rfind("k=" + std::to_string(state.currentIteration) + ":", 0), 0u) << host.lines.back();
    EXPECT_LE(values[state.currentIteration], values[0]);
  }
}

TEST_F(Simplex, FindsTheMinimiserOfStandardFunctions) {
  // Rosenbrock's valley takes about 31 000 iterations.
  for (const TestFunction& t : kTestFunctions)
    ExpectFindsTheMinimiser(&RunSimplex, t, {2, 0.5L, 1e-8L, "0.000000", 50000});
}

}  // namespace
}  // namespace veltrane::search::testing
