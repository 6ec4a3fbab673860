// SPDX-License-Identifier: GPL-3.0-or-later
// The work the zero-order searches report, held against an objective that
// counts its own calls, however the run ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "search_fixture.h"
#include "shell/core/errors.h"
#include "support/iteration_lines.h"

namespace veltrane::search::testing {
namespace {

using veltrane::testing::LastIterationIndex;

using WorkCountsTest = ZeroOrderTest;

// Each case runs one search to a chosen end with an objective that counts its own calls, then
// compares the single work report with that count and with the fixture's state. Settings, state
// and host are assigned anew in each pass, so no case sees what the one before it left.
TEST_F(WorkCountsTest, EachSearchReportsWhatItsObjectiveCountedOnceHoweverItEnds) {
  enum class Outcome { kReached, kLimit, kStopped, kFault, kNoIteration };
  struct Case {
    const char* name;
    MethodEnd (*method)(const ZeroOrderRun&);
    Outcome outcome;
    long long faultAtCall = 0;  // the objective's call that raises; 0 for none
  };
  const Case cases[] = {
      {"blind, criterion", &RunBlindSearch, Outcome::kReached},
      {"blind, iteration limit", &RunBlindSearch, Outcome::kLimit},
      {"blind, stopped", &RunBlindSearch, Outcome::kStopped},
      {"blind, fault mid-run", &RunBlindSearch, Outcome::kFault, 60},
      {"blind, fault at the start value", &RunBlindSearch, Outcome::kFault, 1},
      {"blind, no iteration", &RunBlindSearch, Outcome::kNoIteration},
      {"simplex, criterion", &RunSimplex, Outcome::kReached},
      {"simplex, iteration limit", &RunSimplex, Outcome::kLimit},
      {"simplex, stopped", &RunSimplex, Outcome::kStopped},
      {"simplex, fault mid-run", &RunSimplex, Outcome::kFault, 60},
      {"simplex, fault in the start simplex", &RunSimplex, Outcome::kFault, 2},
      {"simplex, no iteration", &RunSimplex, Outcome::kNoIteration},
  };
  // One function serves all cases, since only the way a run ends differs between them.
  const TestFunction& quadratic = kTestFunctions[0];
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    settings = {2, 0.1L, 1e-6L, "0.000000", 10000};
    if (c.outcome == Outcome::kLimit) settings.maxIterations = 20;
    // The two methods need different limits to end before any iteration: 0 for the simplex, -1 for
    // the blind search.
    if (c.outcome == Outcome::kNoIteration) settings.maxIterations = c.method == &RunSimplex ? 0 : -1;
    state = {};
    host = {};
    // Set after host is reset, since the reset would otherwise wipe out a stop request kept there.
    if (c.outcome == Outcome::kStopped) StopAfterLine(7);
    SetStart({quadratic.start[0], quadratic.start[1]});
    long long calls = 0;
    const Objective counting = [&](const long double* x) {
      // The count rises before the throw, so the raising call is included: with faultAtCall 60 the
      // run ends with calls at 60. The first call already makes the count 1, so a faultAtCall of 0
      // never matches.
      if (++calls == c.faultAtCall) throw EOverflow();
      return quadratic.f(x);
    };

    const MethodEnd end = c.method(Run(counting));

    // An assertion that ends the test, because the next line indexes the first report.
    ASSERT_EQ(host.workReports.size(), 1u) << "one report, at the end";
    const WorkCounts& work = host.workReports[0];
    EXPECT_EQ(work.evaluations, calls);
    EXPECT_EQ(work.derivatives, 0);
    EXPECT_EQ(work.iterations, state.currentIteration);
    if (c.outcome == Outcome::kFault) {
      EXPECT_EQ(end, MethodEnd::kFailed);
      EXPECT_EQ(calls, c.faultAtCall) << "the call that raised counts, and none comes after it";
      EXPECT_EQ(host.lines.back(), "ОШИБКА! Floating point overflow");
      // The bound separates the mid-run faults at call 60 from those at calls 1 and 2, which
      // strike while the start is still being evaluated.
      if (c.faultAtCall > 10) {
        EXPECT_GT(work.iterations, 1) << "the fault came mid-run";
      }
      // A failed run has an error text as its last line and no planned iteration count, so the
      // checks below do not apply to it.
      continue;
    }
    // The final point is the last one logged (the start, before any line).
    EXPECT_EQ(work.iterations, std::max(LastIterationIndex(host.lines), 0));
    EXPECT_EQ(state.criterionReached, c.outcome == Outcome::kReached);
    const int iterations[] = {-1, 20, 7, -1, 0};  // by outcome; -1: where the criterion held
    // The table is indexed by the enum's value, so its order must follow Outcome. The entry for
    // kFault is a filler, as those cases have already left the loop body.
    if (iterations[static_cast<int>(c.outcome)] >= 0) {
      EXPECT_EQ(work.iterations, iterations[static_cast<int>(c.outcome)]);
    }
    if (c.outcome == Outcome::kNoIteration) {
      EXPECT_EQ(end, MethodEnd::kBeforeIterations);
      EXPECT_EQ(work.evaluations, c.method == &RunSimplex ? 3 : 1) << "the start point or simplex only";
    }
  }
}

}  // namespace
}  // namespace veltrane::search::testing
