// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "minimizer_fixture.h"

namespace veltrane::minimizer::testing {
namespace {

using GradientMethods = MinimizerTest;
using Method = MethodEnd (*)(RunContext&);

// With step 0.1 each point is 0.8 times the one before, since x - 0.1 * 2x = 0.8x, and F and the
// squared gradient shrink by 0.8^2 = 0.64. The squared gradient starts at 2^2 + 2^2 = 8. The
// squared move is 0.1^2 of that, 0.08, which is why the point change criterion holds ten
// iterations earlier.
TEST_F(GradientMethods, SimplestGradientWorkedExampleUnderBothCriteria) {
  struct Case {
    bool pointChange;
    const char* lastPrefix;
    int lastK;
  };
  // rbDelta: 8 * 0.64^k < 1e-12 first at k = 67; rbEpsilon: 0.08 * 0.64^k at k = 57.
  for (const Case c : {Case{false, "k=67:   X=(", 67}, Case{true, "k=57:   X=(", 57}}) {
    SetObjective("x1^2+x2^2");
    SetStart({1, 1});
    host.lines.clear();
    host.pointChange = c.pointChange;
    // Both cases share one fixture, so the log and the state of the first must be cleared before
    // the second.
    state = {};
    auto context = Context();
    const MethodEnd end = RunSimplestGradient(context);
    EXPECT_EQ(end, MethodEnd::kByIterationChecks);
    // One more than the last k, because the start point is logged as k=0.
    ASSERT_EQ(host.lines.size(), static_cast<std::size_t>(c.lastK + 1));
    EXPECT_EQ(host.lines[0], "k=0:     X=(1.000000, 1.000000);   grad=(2.000000, 2.000000);   F=2.000000");
    EXPECT_EQ(host.lines[1], "k=1:     X=(0.800000, 0.800000);   grad=(1.600000, 1.600000);   F=1.280000");
    // The gap before X depends on the digits of k: five spaces after "k=9:", but three after
    // "k=67:".
    EXPECT_EQ(host.lines[9].substr(0, 12), "k=9:     X=(");
    EXPECT_EQ(LastLine().substr(0, 11), c.lastPrefix);
    EXPECT_TRUE(state.criterionReached);
    EXPECT_EQ(state.currentIteration, c.lastK);
    // The point computed from the last gradient is stored but not logged.
    EXPECT_EQ(store->points[c.lastK + 1][0], store->points[c.lastK][0] - 0.1L * store->gradients[c.lastK][0]);
  }
}

// The step is so small that the criterion stays far off: each iteration multiplies the point by
// 0.9998, which leaves about 0.905 of it after 500.
TEST_F(GradientMethods, IterationLimitWritesNothingBeyondIt) {
  SetObjective("x1^2+x2^2");
  SetStart({1, 1});
  settings.step = 0.0001L;
  settings.maxIterations = 500;
  // A mark in the slot just past the limit. A run ended by its criterion does store one point more
  // than it logs, but one ended by the limit must not.
  store->points[501][0] = 42;
  auto context = Context();
  EXPECT_EQ(RunSimplestGradient(context), MethodEnd::kByIterationChecks);
  ASSERT_EQ(host.lines.size(), 501u);
  EXPECT_EQ(LastLine().substr(0, 6), "k=500:");
  EXPECT_EQ(state.currentIteration, 500);
  EXPECT_FALSE(state.criterionReached);
  EXPECT_EQ(store->points[501][0], 42);
}

// The log has no k=0 line, so the formula is refused before the first point is written.
TEST_F(GradientMethods, FormulaTheDifferentiatorRejectsLogsOnlyTheError) {
  for (Method method : {&RunSimplestGradient, &RunSteepestDescent}) {
    SetObjective("x1^x2");
    host.lines.clear();
    auto context = Context();
    EXPECT_EQ(method(context), MethodEnd::kFailed);
    EXPECT_EQ(host.lines, (std::vector<std::string>{"", "ОШИБКА! Error in formula."}));
    EXPECT_FALSE(state.criterionReached);
  }
}

// The stop is asked for at the line of k=3, so four lines stand in the log. The mark in slot 4
// shows that the next point wasn't computed either.
TEST_F(GradientMethods, StopRequestEndsBeforeTheNextPoint) {
  for (Method method : {&RunSimplestGradient, &RunSteepestDescent}) {
    SetObjective("(x1-1)^2+4*(x2-1)^2");
    SetStart({0, 0});
    settings.step = 0.001L;
    host.lines.clear();
    store->points[4][0] = 42;
    StopAfterLine(3);
    state = {};
    auto context = Context();
    EXPECT_EQ(method(context), MethodEnd::kByIterationChecks);
    ASSERT_EQ(host.lines.size(), 4u);
    EXPECT_EQ(LastLine().substr(0, 4), "k=3:");
    EXPECT_EQ(state.currentIteration, 3);
    EXPECT_EQ(store->points[4][0], 42);
  }
}

// The derivative by x2 is zero, so each step subtracts nothing from it: every line must show x2 at
// 5, and the last one a zero gradient there.
TEST_F(GradientMethods, VariableMissingFromTheObjectiveNeverMoves) {
  SetObjective("(x1-3)^2");
  SetStart({0, 5});
  settings.maxIterations = 3;
  auto context = Context();
  RunSimplestGradient(context);
  for (const std::string& line : host.lines) EXPECT_NE(line.find(", 5.000000);   grad=("), std::string::npos) << line;
  EXPECT_NE(LastLine().find(", 0.000000);   F="), std::string::npos);
}

// The move is the step times the gradient, so with step 0 it is zero although the gradient at (1,
// 2) is (2, 4). The criterion holds at k=0 and only that line is logged.
TEST_F(GradientMethods, PointChangeCriterionWithStepZeroHoldsAtOnce) {
  SetObjective("x1^2+x2^2");
  SetStart({1, 2});
  settings.step = 0;
  host.pointChange = true;
  auto context = Context();
  RunSimplestGradient(context);
  EXPECT_EQ(host.lines.size(), 1u);
  EXPECT_TRUE(state.criterionReached);
}

TEST_F(GradientMethods, FaultWhileEvaluatingADerivative) {
  // d/dx1 sqrt(x1) = 0.5/sqrt(x1): division by zero at x1 = 0.
  SetObjective("sqrt(x1)+x2^2");
  auto context = Context();
  EXPECT_EQ(RunSimplestGradient(context), MethodEnd::kFailed);
  EXPECT_EQ(host.lines, (std::vector<std::string>{"", "ОШИБКА! Floating point division by zero"}));
}

TEST_F(GradientMethods, SteepestDescentWorkedExample) {
  SetObjective("(x1-1)^2+4*(x2-1)^2");
  SetStart({0, 0});
  settings.step = 0.1L;  // overwritten: line 0 shows h = 0
  auto context = Context();
  EXPECT_EQ(RunSteepestDescent(context), MethodEnd::kByIterationChecks);
  ASSERT_GE(host.lines.size(), 3u);
  EXPECT_EQ(host.lines[0],
            "k=0:     X=(0.000000, 0.000000);   grad=(-2.000000, -8.000000);   h=0.000000;   F=5.000000");
  EXPECT_EQ(host.lines[1], "k=1:     X=(0.261538, 1.046154);   grad=(-1.476923, 0.369231);   h=0.130769;   F=0.553846");
  EXPECT_EQ(host.lines[2],
            "k=2:     X=(0.889231, 0.889231);   grad=(-0.221538, -0.886154);   h=0.425000;   F=0.061349");
  EXPECT_EQ(host.lines.size(), 16u);
  EXPECT_EQ(LastLine().substr(0, 6), "k=15: ");
  EXPECT_TRUE(state.criterionReached);
}

// The trial steps go up by 0.05 from delta = 0.000001. The last one not above 1 is 0.950001, and
// the step taken is one stride less, 0.900001. With a gradient of 1 and a start at 0, x1 becomes
// -0.900001.
TEST_F(GradientMethods, SteepestDescentWithoutBracketTakesTheLastStrideLess) {
  // phi'(s) = -1 everywhere: no bracket up to s = 1, so 0.05 below delta + 0.95.
  SetObjective("x1");
  // x1 has no minimum, so the limit is what ends this run.
  settings.maxIterations = 1;
  auto context = Context();
  RunSteepestDescent(context);
  ASSERT_EQ(host.lines.size(), 2u);
  EXPECT_EQ(host.lines[1],
            "k=1:     X=(-0.900001, 0.000000);   grad=(1.000000, 0.000000);   h=0.900001;   F=-0.900001");
}

// The start is the minimiser itself, so the gradient is zero and the criterion holds at k=0. The
// step search has still run by then and left the accuracy as the step.
TEST_F(GradientMethods, SteepestDescentAtAZeroGradientTakesTheSmallestStep) {
  SetObjective("(x1-1)^2+(x2+2)^2");
  SetStart({1, -2});
  auto context = Context();
  RunSteepestDescent(context);
  EXPECT_EQ(host.lines.size(), 1u);
  EXPECT_TRUE(state.criterionReached);
  EXPECT_EQ(settings.step, settings.accuracy);
}

TEST_F(GradientMethods, SteepestDescentWithAVariableBeyondN) {
  // x3 is known to the evaluator but not substituted: its text is empty,
  // and "()" does not parse for the differentiator.
  settings.variableCount = 2;
  function.SetVariables(VariableNames(3));
  function.SetFormula("x1^2+x2^2+x3");
  SetStart({1, 1});
  auto context = Context();
  EXPECT_EQ(RunSteepestDescent(context), MethodEnd::kFailed);
  ASSERT_EQ(host.lines.size(), 3u);
  EXPECT_EQ(host.lines[0].substr(0, 4), "k=0:");
  EXPECT_EQ(host.lines[2], "ОШИБКА! Error in formula.");
}

TEST_F(GradientMethods, FindTheMinimiserOfStandardFunctions) {
  struct Case {
    Method method;
    const char* formula;
    long double step;
    int accuracyIndex;
    // The start also decides which minimiser is found where a formula has several:
    // (x1^2+x2-11)^2+(x1+x2^2-7)^2 has four, and from (2.5, 2.5) the nearby (3, 2) is expected.
    long double start[2];
    long double minimiser[2];
    // Rows without a tolerance get this one. Those run at the coarser accuracy of index 3 name a
    // wider one.
    long double tolerance = 1e-4L;
  };
  // Rosenbrock's valley at 1.0E-4: finer, steepest descent's parabola
  // meets a negative discriminant from rounding near the minimiser.
  const Case cases[] = {
      {&RunSimplestGradient, "(x1-1)^2+4*(x2+2)^2", 0.1L, 5, {0, 0}, {1, -2}},
      {&RunSimplestGradient, "(x1+2*x2-7)^2+(2*x1+x2-5)^2", 0.05L, 5, {0, 0}, {1, 3}},
      {&RunSimplestGradient, "(x1^2+x2-11)^2+(x1+x2^2-7)^2", 0.01L, 5, {2.5L, 2.5L}, {3, 2}},
      {&RunSimplestGradient, "(1-x1)^2+100*(x2-x1^2)^2", 0.002L, 3, {-1.2L, 1}, {1, 1}, 1e-3L},
      {&RunSteepestDescent, "(x1-1)^2+4*(x2+2)^2", 0, 5, {0, 0}, {1, -2}},
      {&RunSteepestDescent, "(x1+2*x2-7)^2+(2*x1+x2-5)^2", 0, 5, {0, 0}, {1, 3}},
      {&RunSteepestDescent, "(x1^2+x2-11)^2+(x1+x2^2-7)^2", 0, 5, {2.5L, 2.5L}, {3, 2}},
      {&RunSteepestDescent, "(1-x1)^2+100*(x2-x1^2)^2", 0, 3, {-1.2L, 1}, {1, 1}, 1e-3L},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.formula);
    SetObjective(c.formula);
    SetStart({c.start[0], c.start[1]});
    // The steepest descent rows give 0, as that method overwrites the step with its own.
    settings.step = c.step;
    run::SetAccuracy(settings, kAccuracyList, c.accuracyIndex);
    settings.maxIterations = 50000;
    ExpectFindsTheMinimiser(c.method, c.minimiser, c.tolerance);
  }
}

}  // namespace
}  // namespace veltrane::minimizer::testing
