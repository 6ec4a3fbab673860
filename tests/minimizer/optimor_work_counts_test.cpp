// SPDX-License-Identifier: GPL-3.0-or-later
// The work Optimor's four methods report, held against the evaluators'
// own counts of their calls: the objective's for F, and every other
// evaluation on the thread (the derivatives the method makes for itself,
// the line search's phi') for the derivatives.
#include <gtest/gtest.h>

#include <string>

#include "minimizer_fixture.h"
#include "support/iteration_lines.h"

namespace veltrane::minimizer::testing {
namespace {

using veltrane::testing::LastIterationIndex;

using WorkCountsTest = MinimizerTest;

TEST_F(WorkCountsTest, EachMethodReportsWhatTheEvaluatorsCountedOnceHoweverItEnds) {
  enum class Outcome { kReached, kLimit, kStopped, kFault };
  const struct {
    Outcome outcome;
    const char* name;
    const char* formula;
    int iterations;  // where the run ends; -1: where the criterion holds, or the fault comes
  } outcomes[] = {
      {Outcome::kReached, "criterion", "(x1-1)^2+4*(x2-1)^2", -1},
      {Outcome::kLimit, "iteration limit", "(x1-1)^2+4*(x2-1)^2", 5},
      {Outcome::kStopped, "stopped", "(x1-1)^2+4*(x2-1)^2", 3},
      // ln of a negative x1, which every method reaches after a few iterations.
      {Outcome::kFault, "fault mid-run", "ln(x1)+x2^2", -1},
  };
  for (const MethodEntry& method : kMethodList) {
    if (method.IsGroupHeader()) continue;
    for (const auto& o : outcomes) {
      SCOPED_TRACE(std::string(method.cliName) + ", " + o.name);
      SetObjective(o.formula);
      SetStart({1, 1});
      if (o.outcome != Outcome::kFault) SetStart({0, 0});
      settings = InitialSettings();
      settings.variableCount = 2;
      settings.step = 0.1L;
      settings.maxIterations = o.outcome == Outcome::kLimit ? 5 : 10000;
      state = {};
      host = {};
      if (o.outcome == Outcome::kStopped) StopAfterLine(3);
      const std::uint64_t objectiveBefore = function.Evaluations();
      const std::uint64_t allBefore = formula::EvaluationsOnThisThread();

      RunContext context = Context();
      const MethodEnd end = method.run(context);

      const auto objective = static_cast<std::int64_t>(function.Evaluations() - objectiveBefore);
      const auto others = static_cast<std::int64_t>(formula::EvaluationsOnThisThread() - allBefore) - objective;
      ASSERT_EQ(host.workReports.size(), 1u);
      const search::WorkCounts& work = host.workReports[0];
      EXPECT_EQ(work.evaluations, objective);
      EXPECT_EQ(work.derivatives, others);
      EXPECT_EQ(work.derivatives > 0, method.needs.gradient);
      EXPECT_EQ(work.iterations, state.currentIteration);
      if (o.outcome == Outcome::kFault) {
        EXPECT_EQ(end, MethodEnd::kFailed);
        EXPECT_EQ(LastLine(), "ОШИБКА! Invalid floating point operation");
        EXPECT_GE(work.iterations, 2) << "the fault came mid-run";
        continue;
      }
      EXPECT_EQ(work.iterations, LastIterationIndex(host.lines)) << "the final point is the last one logged";
      EXPECT_EQ(state.criterionReached, o.outcome == Outcome::kReached);
      if (o.iterations >= 0) {
        EXPECT_EQ(work.iterations, o.iterations);
      }
    }
  }
}

TEST_F(WorkCountsTest, AFormulaTheDifferentiatorRefusesEndsWithNothingCounted) {
  SetObjective("x1^x2");
  for (auto method : {&RunSimplestGradient, &RunSteepestDescent}) {
    host = {};
    RunContext context = Context();
    EXPECT_EQ(method(context), MethodEnd::kFailed);
    ASSERT_EQ(host.workReports.size(), 1u);
    EXPECT_EQ(host.workReports[0], search::WorkCounts{});
  }
}

}  // namespace
}  // namespace veltrane::minimizer::testing
