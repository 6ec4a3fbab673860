// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>

#include "search_fixture.h"
#include "shell/core/errors.h"
#include "shell/core/rng.h"

namespace veltrane::search::testing {
namespace {

using BlindSearch = ZeroOrderTest;

TEST_F(BlindSearch, ConstantObjectiveCountsFailuresAndHalvesTheStep) {
  settings.accuracy = 1e-3L;
  SetStart({0, 0});
  const MethodEnd end = RunBlindSearch(Run(Counted([](const long double*) { return 1.0L; })));

  // Every trial fails. The first halving comes at the 20th failure (10 n),
  // each further one after 19 more; once a halving leaves h below 2 eps the
  // limit grows to 200, and the next halving (199 failures on) ends the
  // search with h = 0.1 / 128 < eps, all inside iteration 0.
  std::vector<long double> expectedSteps;
  const int failuresAtStep[] = {20, 19, 19, 19, 19, 19, 199};
  long double h = 0.1L;
  for (int failures : failuresAtStep) {
    expectedSteps.insert(expectedSteps.end(), failures, h);
    h /= 2;
  }
  ASSERT_EQ(seen.size(), 1 + expectedSteps.size());
  for (std::size_t t = 0; t < expectedSteps.size(); ++t) {
    ASSERT_NEAR(Distance(seen[t + 1].data(), Point(0), 2), expectedSteps[t], 1e-15L) << "trial " << t;
  }
  EXPECT_EQ(settings.step, 0.1L / 128);

  EXPECT_EQ(end, MethodEnd::kByIterationChecks);
  EXPECT_TRUE(state.criterionReached);
  EXPECT_EQ(state.currentIteration, 1);
  // The last trial has the same value, so it is kept as the next point.
  EXPECT_EQ(Point(1)[0], seen.back()[0]);
  EXPECT_EQ(Point(1)[1], seen.back()[1]);
  ASSERT_EQ(host.lines.size(), 2u);
  EXPECT_EQ(host.lines[0], "k=0:     X=(0.000000, 0.000000);   h=0.100000;   F=1.000000");
  EXPECT_TRUE(host.lines[1].ends_with(";   h=0.000781;   F=1.000000")) << host.lines[1];
}

TEST_F(BlindSearch, SuccessKeepsItsDirectionWithoutNewDraws) {
  // State 0 draws 0 and then 31: the first direction is (500, 469).
  Random::SetState(0);
  settings.maxIterations = 5;
  SetStart({0, 0});
  const MethodEnd end = RunBlindSearch(Run([](const long double* x) { return -x[0] - x[1]; }));

  EXPECT_EQ(end, MethodEnd::kByIterationChecks);
  EXPECT_EQ(Random::State(), 134775814u) << "only the first direction was drawn";
  const long double length = std::sqrt(500.0L * 500 + 469.0L * 469);
  long double expected[2] = {0, 0};
  for (int k = 1; k <= 5; ++k) {
    expected[0] += 0.1L * (500 / length);
    expected[1] += 0.1L * (469 / length);
    EXPECT_EQ(Point(k)[0], expected[0]) << k;
    EXPECT_EQ(Point(k)[1], expected[1]) << k;
  }
  ASSERT_EQ(host.lines.size(), 6u);
  EXPECT_EQ(host.lines[1], "k=1:     X=(0.072936, 0.068414);   h=0.100000;   F=-0.141349");
  EXPECT_FALSE(state.criterionReached);
  EXPECT_EQ(state.currentIteration, 5);
}

TEST_F(BlindSearch, OneVariableStepsAlongPlusOrMinusOne) {
  // Draws 0, 31, ... give raw directions 500, 469, ...: +1 fails on x1 until
  // a draw above 500 turns the direction to -1.
  Random::SetState(0);
  settings.variableCount = 1;
  settings.maxIterations = 1;
  SetStart({0});
  RunBlindSearch(Run(Counted([](const long double* x) { return x[0]; })));
  for (std::size_t t = 1; t < seen.size(); ++t) EXPECT_EQ(std::fabs(seen[t][0]), 0.1L);
  EXPECT_EQ(Point(1)[0], -0.1L);
  EXPECT_EQ(host.lines.back(), "k=1:     X=(-0.100000);   h=0.100000;   F=-0.100000");
}

TEST_F(BlindSearch, StepBelowAccuracyEndsAtTheFirstFailureAndDiscardsIt) {
  settings.step = 0.005L;
  settings.accuracy = 0.1L;
  settings.numberFormat = "0.0";
  SetStart({0, 0});
  RunBlindSearch(Run(Counted([](const long double* x) { return x[0] * x[0] + x[1] * x[1]; })));

  EXPECT_EQ(seen.size(), 2u) << "one trial";
  EXPECT_TRUE(state.criterionReached);
  // The worse trial is discarded: the last line repeats the start point.
  EXPECT_EQ(Point(1)[0], 0.0L);
  EXPECT_EQ(Point(1)[1], 0.0L);
  EXPECT_EQ(values[1], 0.0L);
  EXPECT_EQ(host.lines, (std::vector<std::string>{"k=0:     X=(0.0, 0.0);   h=0.0;   F=0.0",
                                                  "k=1:     X=(0.0, 0.0);   h=0.0;   F=0.0"}));
}

TEST_F(BlindSearch, IterationLimitEndsWithoutTheCriterion) {
  settings.maxIterations = 500;
  SetStart({0, 0});
  const MethodEnd end = RunBlindSearch(Run([](const long double* x) { return -x[0] - 2 * x[1]; }));

  EXPECT_EQ(end, MethodEnd::kByIterationChecks);
  ASSERT_EQ(host.lines.size(), 501u);
  EXPECT_EQ(host.lines.back().substr(0, 9), "k=500:   ");
  // Five spaces up to k = 9, three from 10 on (a digit is as wide as two
  // spaces in the log's font).
  EXPECT_EQ(host.lines[9].substr(0, 12), "k=9:     X=(");
  EXPECT_EQ(host.lines[10].substr(0, 11), "k=10:   X=(");
  EXPECT_FALSE(state.criterionReached);
  EXPECT_EQ(state.currentIteration, 500);
  EXPECT_EQ(Point(501)[0], kUntouched) << "no trial after the last iteration";
  EXPECT_EQ(host.eventPasses, 501);
}

TEST_F(BlindSearch, NegativeLimitEndsBeforeTheFirstLine) {
  settings.maxIterations = -1;
  SetStart({3, 4});
  const MethodEnd end = RunBlindSearch(Run([](const long double* x) { return x[0] + x[1]; }));
  EXPECT_EQ(end, MethodEnd::kBeforeIterations);
  EXPECT_TRUE(host.lines.empty());
  EXPECT_EQ(values[0], 7.0L);
}

TEST_F(BlindSearch, StopRequestEndsAfterThatLine) {
  StopAfterLine(3);
  SetStart({0, 0});
  const MethodEnd end = RunBlindSearch(Run([](const long double* x) { return -x[0] - x[1]; }));
  EXPECT_EQ(end, MethodEnd::kByIterationChecks);
  ASSERT_EQ(host.lines.size(), 4u);
  EXPECT_EQ(host.lines.back().substr(0, 4), "k=3:");
  EXPECT_EQ(state.currentIteration, 3);
  EXPECT_EQ(Point(4)[0], kUntouched);
}

TEST_F(BlindSearch, ErrorIsLoggedWithTheProgramsPrefix) {
  struct Case {
    LogStyle style;
    const char* firstLine;
    const char* errorLine;
  };
  const Case cases[] = {
      {kOptimorLogStyle, "k=0:     X=(1.000, 2.000);   h=1.000;   F=3.000", "ОШИБКА! Floating point division by zero"},
      {kTunivarLogStyle, "k=0:     Kp=1.000;   Tp=2.000;   h=1.000;   I=3.000",
       "ПОМИЛКА! Floating point division by zero"},
  };
  for (const Case& c : cases) {
    host.lines.clear();
    seen.clear();
    settings.step = 1;
    settings.numberFormat = "0.000";
    SetStart({1, 2});
    const MethodEnd end = RunBlindSearch(Run(Counted([this](const long double* x) -> long double {
                                               if (seen.size() == 3) throw EZeroDivide();
                                               return x[0] + x[1];
                                             }),
                                             c.style));
    EXPECT_EQ(end, MethodEnd::kFailed);
    ASSERT_EQ(host.lines.size(), 3u);
    EXPECT_EQ(host.lines[0], c.firstLine);
    EXPECT_EQ(host.lines[1], "");
    EXPECT_EQ(host.lines[2], c.errorLine);
  }
}

TEST_F(BlindSearch, ErrorInTheStartValueLeavesOnlyTheErrorLines) {
  const MethodEnd end =
      RunBlindSearch(Run([](const long double*) -> long double { throw EInvalidOp(); }, kTunivarLogStyle));
  EXPECT_EQ(end, MethodEnd::kFailed);
  EXPECT_EQ(host.lines, (std::vector<std::string>{"", "ПОМИЛКА! Invalid floating point operation"}));
}

TEST_F(BlindSearch, OverflowingTrialPointIsAFault) {
  Random::SetState(0);  // first raw direction +500: the trial goes up
  settings.variableCount = 1;
  settings.step = 1e4932L;
  SetStart({1e4932L});
  const MethodEnd end = RunBlindSearch(Run([](const long double*) { return 0.0L; }));
  EXPECT_EQ(end, MethodEnd::kFailed);
  EXPECT_EQ(host.lines.back(), "ОШИБКА! Floating point overflow");
}

// With an accuracy no step falls below (0, negative, undefined), halving
// ends at a step of 0, which moves no point: the search ends there with the
// criterion, whether the point sits at its minimum or every trial rounds
// back onto it far from the origin.
TEST_F(BlindSearch, StepHalvedToNothingEndsWithTheCriterion) {
  struct Case {
    const char* name;
    long double accuracy;
    long double far;  // start and minimiser of (x1 - far)^2 + x2^2
  };
  const Case cases[] = {
      {"accuracy 0", 0, 0},
      {"negative accuracy", -1, 0},
      {"undefined accuracy", std::nanl(""), 0},
      {"accuracy 0 at 1e300", 0, 1e300L},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    settings.accuracy = c.accuracy;
    settings.step = 0.1L;
    state = {};
    host.lines.clear();
    evaluations = 0;
    SetStart({c.far, 0});
    const long double far = c.far;
    const MethodEnd end = RunBlindSearch(
        Run(Bounded([far](const long double* x) { return (x[0] - far) * (x[0] - far) + x[1] * x[1]; }, 1000000)));
    EXPECT_EQ(end, MethodEnd::kByIterationChecks) << host.lines.back();
    EXPECT_TRUE(state.criterionReached);
    EXPECT_EQ(settings.step, 0);
    EXPECT_EQ(state.currentIteration, 1);
    EXPECT_EQ(values[1], values[0]) << "no trial was better";
  }
}

TEST_F(BlindSearch, FindsTheMinimiserOfStandardFunctions) {
  for (const TestFunction& t : kTestFunctions) {
    if (std::string(t.name) == "Rosenbrock") continue;  // too slow a valley for a random walk
    Random::SetState(20240601);
    ExpectFindsTheMinimiser(&RunBlindSearch, t, {2, 0.5L, 1e-7L, "0.000000", 20000});
  }
}

}  // namespace
}  // namespace veltrane::search::testing
