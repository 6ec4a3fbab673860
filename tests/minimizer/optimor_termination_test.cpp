// SPDX-License-Identifier: GPL-3.0-or-later
// Every method ends within its iteration limit, however far from the origin
// the minimum lies: the loops that let no events run (the simplex's
// reductions, the blind search's trials, the line search) end on their own.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "minimizer/minimization_run.h"
#include "minimizer_fixture.h"

namespace veltrane::minimizer::testing {
namespace {

class Termination : public MinimizerTest {
 protected:
  RunResult Run(int method, const std::string& formula, const std::vector<std::string>& start, int accuracyIndex) {
    page.method = method;
    page.formula = formula;
    page.variableCount = static_cast<int>(start.size());
    page.startValues = start;
    page.step = "1";
    page.accuracy = accuracyIndex;
    run::SetAccuracy(settings, kAccuracyList, accuracyIndex);
    settings.maxIterations = kLimit;
    SetObjective(formula, page.variableCount);
    host.lines.clear();
    state = {};
    Random::SetState(20240601);
    run::WindowlessHost runHost(host);
    return RunMinimization({function, function2, differentiator, settings, state, *store}, page, runHost);
  }

  static constexpr int kLimit = 300;
  InputPage page;
};

TEST_F(Termination, EveryMethodEndsWithinItsLimitOnFarMinima) {
  const int methods[] = {kSimplestGradientItem, kSteepestDescentItem, kBlindSearchItem, kSimplexItem};
  const char* const far[] = {"1E15", "-1E15", "1E300", "-1E300"};
  for (const char* c : far) {
    const std::string m = std::string("(") + c + ")";
    const std::string formulas[] = {"(x1-" + m + ")^2+(x2-3)^2", "(x1-" + m + ")^2+(x2-" + m + ")^2",
                                    "abs(x1-" + m + ")+abs(x2+1)"};
    for (const std::string& formula : formulas) {
      for (const char* start : {c, "0"}) {
        for (int accuracy : {5, 11}) {
          for (int method : methods) {
            SCOPED_TRACE(formula + " from x1=" + start + ", accuracy item " + std::to_string(accuracy) + ", " +
                         std::string(kMethodItems[method]));
            const RunResult result = Run(method, formula, {start, "0"}, accuracy);
            ASSERT_FALSE(result.inputError);
            EXPECT_LE(state.currentIteration, kLimit);
            ASSERT_GE(host.lines.size(), 4u);
            EXPECT_EQ(host.lines.end()[-1].rfind("Время выполнения: ", 0), 0u);
          }
        }
      }
    }
  }
}

// A minimum at x1 = 1E15 from a start beside it: there a halving rounds back onto the vertex and
// the simplex stops shrinking with its edge above the accuracy.
TEST_F(Termination, SimplexCollapsedAtTheResolutionReachesTheCriterion) {
  struct Case {
    const char* formula;
    const char* x1;
    int accuracy;
    const char* lastLine;
  };
  const Case cases[] = {
      {"(x1-1000000000000000)^2+(x2-3)^2", "1000000000000000", 5,
       "k=59:   X=(1000000000000000.000000, 2.999910);   F=0.000000"},
      {"(x1-10000000000)^2+(x2-3)^2", "10000000000", 11,
       "k=128:   X=(10000000000.000000000000, 3.000000000508);   F=0.000000000000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.formula);
    const RunResult result = Run(kSimplexItem, c.formula, {c.x1, "0"}, c.accuracy);
    EXPECT_TRUE(result.outcome.EndedWithoutError());
    EXPECT_EQ(result.outcome.verdict, run::Verdict::kCriterionReached);
    ASSERT_GE(host.lines.size(), 5u);
    EXPECT_EQ(host.lines.end()[-5], c.lastLine);
  }
}

// The bracketing strides from s0 by 0.05 up to sMax; from a start where the
// stride is lost in the rounding it could never get there.
TEST(LineSearchBracketing, StrideLostInTheRoundingEndsWithoutABracket) {
  const long double starts[] = {-1e30L, -1e300L};
  for (long double s0 : starts) {
    int calls = 0;
    const long double s = LineSearch(
        [&calls](long double) {
          ++calls;
          return -1.0L;
        },
        1e-6L, s0, 1);
    EXPECT_EQ(calls, 2) << "s0 and the one stride point";
    EXPECT_EQ(s, s0) << "0.05 below the last point examined, rounded back onto it";
  }
}

}  // namespace
}  // namespace veltrane::minimizer::testing
