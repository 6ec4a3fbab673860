// SPDX-License-Identifier: GPL-3.0-or-later
// The gradient methods' cheap fault checks against their plain form, in
// which every check reads the status flags and every discard clears them:
// both log the same lines and end the same way, on formulas whose steps
// stay finite, overflow in the method's own arithmetic, or fault in the
// formula.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "minimizer_fixture.h"
#include "shell/core/fpfault.h"
#include "shell/search/log_line.h"
#include "support/method_outcome.h"

namespace veltrane::minimizer::testing {
namespace {

using Outcome = veltrane::testing::MethodOutcome;

class FaultChecksReference : public MinimizerTest {
 protected:
  Outcome RunOnce(MethodEnd (*method)(RunContext&), long double step, bool plain, bool strayHostFlags) {
    search::detail::plainFaultChecks = plain;
    host.lines.clear();
    host.onProcessEvents = nullptr;
    if (strayHostFlags) {
      host.onProcessEvents = [](search::BufferHost&) {
        volatile long double big = 1e4000L;
        big = big * big;
      };
    }
    state = {};
    settings.step = step;
    settings.maxIterations = 100;
    SetStart({0.5L, -0.25L});
    Outcome outcome;
    auto context = Context();
    outcome.end = method(context);
    search::detail::plainFaultChecks = false;
    outcome.lines = host.lines;
    outcome.iterations = state.currentIteration;
    ClearFpFaults();
    return outcome;
  }
};

TEST_F(FaultChecksReference, CheapChecksEndEveryRunAsThePlainChecksDo) {
  const char* const formulas[] = {
      "x1^2+4*x2^2",        "(x1-1E15)^2+(x2+3)^2", "1E4000*x1^2+x2^2",
      "(x1-1E2460)^2+x2^2", "exp(1E4*x1)+x2^2",     "ln(x1)+x2^2",
      "x1^4-x2^2",          "1/(x1-0.5)+x2^2",      "sqrt(x1^2+x2^2+1)*1E4931",
  };
  const long double steps[] = {0.1L, 1e300L, 1e4931L};
  int runs = 0, faults = 0;
  for (MethodEnd (*method)(RunContext&) : {&RunSimplestGradient, &RunSteepestDescent}) {
    for (const char* formula : formulas) {
      SetObjective(formula);
      for (const long double step : steps) {
        for (const bool stray : {false, true}) {
          SCOPED_TRACE(::testing::Message() << (method == &RunSteepestDescent ? "steepest" : "simplest") << " "
                                            << formula << " step " << step << (stray ? " stray host flags" : ""));
          const Outcome cheap = RunOnce(method, step, false, stray);
          const Outcome plain = RunOnce(method, step, true, stray);
          ASSERT_EQ(cheap, plain);
          ++runs;
          faults += cheap.end == MethodEnd::kFailed;
        }
      }
    }
  }
  // The family reaches both kinds of end.
  EXPECT_GT(faults, 0);
  EXPECT_LT(faults, runs);
}

}  // namespace
}  // namespace veltrane::minimizer::testing
