// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "minimizer_fixture.h"

namespace veltrane::minimizer::testing {
namespace {

using ZeroOrderMethods = MinimizerTest;

TEST_F(ZeroOrderMethods, SimplexListsTheStartSimplexOfTheFormula) {
  SetObjective("x1^x2");  // the zero-order methods need no derivative
  SetStart({1, 2});
  settings.step = 1;
  // One iteration is enough: the start simplex is listed before the first new point, so the
  // heading of the later points still appears.
  settings.maxIterations = 1;
  auto context = Context();
  EXPECT_EQ(RunSimplex(context), MethodEnd::kByIterationChecks);
  ASSERT_EQ(host.lines.size(), 7u);
  EXPECT_EQ(host.lines[0], "Точки начального симплекса:");
  EXPECT_EQ(host.lines[1], "S[0]=(1.000000, 2.000000);   F=1.000000");
  // The second vertex lies (0.965926, 0.258819) from the start, the cosine and sine of 15 degrees,
  // so its distance is 1, the step set above. F is 1.965926^2.258819 = 4.603785.
  EXPECT_EQ(host.lines[2], "S[1]=(1.965926, 2.258819);   F=4.603785");
  EXPECT_EQ(host.lines[5], "Последующие точки:");
  EXPECT_EQ(store->values[0], 1);
}

TEST_F(ZeroOrderMethods, EvaluatorSeesAllEightValuesOfAStorePoint) {
  // The variable list knows x3 while the run moves only x1 and x2: the
  // blind search hands the evaluator the whole store entry.
  settings.variableCount = 2;
  function.SetVariables(VariableNames(3));
  function.SetFormula("x1^2+x2^2+x3");
  SetStart({0, 0});
  store->points[0][2] = 5;
  settings.maxIterations = 0;
  auto context = Context();
  RunBlindSearch(context);
  // x1 and x2 are both 0 here, so a value of 5 can come only from the third coordinate.
  EXPECT_EQ(store->values[0], 5);
  // The line prints two coordinates, as variableCount says, although the third one supplied all of
  // F.
  EXPECT_EQ(LastLine(), "k=0:     X=(0.000000, 0.000000);   h=0.100000;   F=5.000000");
}

TEST_F(ZeroOrderMethods, FormulaReplacedDuringTheRunIsUsedFromTheNextEvaluation) {
  SetObjective("x1+x2");
  SetStart({0, 0});
  settings.maxIterations = 4;
  // A data file loaded while the run lets events run after line 2.
  host.onProcessEvents = [this](search::BufferHost& h) {
    // rfind with position 0 is a prefix test, so the swap happens only while the newest line is
    // that of k=2.
    if (h.lines.back().rfind("k=2:", 0) == 0) function.SetFormula("10*(x1+x2)");
  };
  auto context = Context();
  RunSimplex(context);
  const auto sum = [this](int k) { return store->points[k][0] + store->points[k][1]; };
  // Point 2 was evaluated before its line was printed, so it keeps the value of the old formula;
  // point 3 gets ten times its sum.
  EXPECT_EQ(store->values[2], sum(2));
  EXPECT_EQ(store->values[3], 10 * sum(3));
}

TEST_F(ZeroOrderMethods, ErrorUsesOptimorsPrefix) {
  SetObjective("ln(x1)+x2");
  // The logarithm of 0 is a division-by-zero fault, so the very first evaluation fails and no line
  // of the iteration table precedes the error.
  SetStart({0, 0});
  auto context = Context();
  EXPECT_EQ(RunBlindSearch(context), MethodEnd::kFailed);
  EXPECT_EQ(host.lines, (std::vector<std::string>{"", "ОШИБКА! Floating point division by zero"}));
}

TEST_F(ZeroOrderMethods, FindTheMinimiserOfStandardFunctions) {
  struct Case {
    MethodEnd (*method)(RunContext&);
    const char* formula;
    long double start[2];
    long double minimiser[2];
  };
  // Each formula is a sum of squares that is 0 at the listed minimiser: the second gives
  // (1+6-7)^2+(2+3-5)^2 = 0 at (1, 3). The third has four such points, so its start at (2.5, 2.5)
  // matters: it lies near (3, 2).
  const Case cases[] = {
      {&RunBlindSearch, "(x1-1)^2+4*(x2+2)^2", {0, 0}, {1, -2}},
      {&RunBlindSearch, "(x1+2*x2-7)^2+(2*x1+x2-5)^2", {0, 0}, {1, 3}},
      {&RunBlindSearch, "(x1^2+x2-11)^2+(x1+x2^2-7)^2", {2.5L, 2.5L}, {3, 2}},
      {&RunSimplex, "(x1-1)^2+4*(x2+2)^2", {0, 0}, {1, -2}},
      {&RunSimplex, "(x1+2*x2-7)^2+(2*x1+x2-5)^2", {0, 0}, {1, 3}},
      {&RunSimplex, "(x1^2+x2-11)^2+(x1+x2^2-7)^2", {2.5L, 2.5L}, {3, 2}},
      {&RunSimplex, "(1-x1)^2+100*(x2-x1^2)^2", {-1.2L, 1}, {1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.formula);
    SetObjective(c.formula);
    SetStart({c.start[0], c.start[1]});
    settings.step = 0.5L;
    run::SetAccuracy(settings, kAccuracyList, 7);  // 1.0E-8
    settings.maxIterations = 100000;
    // Set again for each case, so that a random search does not depend on which cases ran before
    // it.
    Random::SetState(777);
    ExpectFindsTheMinimiser(c.method, c.minimiser, 1e-4L);
  }
}

}  // namespace
}  // namespace veltrane::minimizer::testing
