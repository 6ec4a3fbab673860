// SPDX-License-Identifier: GPL-3.0-or-later
// The zero-order methods' cheap fault checks (a finite value needs no look
// at the status flags; stray flags are cleared only when some are set)
// against their plain form, in which every check reads the flags and every
// discard clears them. Both must log the same lines and end the same way,
// also where a fault ends the run and where the host leaves flags behind.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "search_fixture.h"
#include "shell/core/fpfault.h"
#include "shell/search/log_line.h"
#include "support/method_outcome.h"

namespace veltrane::search::testing {
namespace {

using Outcome = veltrane::testing::MethodOutcome;

// One objective of the family: a sum of scaled squares about a centre, with
// a quartic term that overflows far from it. Like the programs' objectives
// it either raises its fault or returns with no fault flag set.
struct Objective {
  long double centre;
  long double scale;
  long double quartic;
  int n;

  long double operator()(const long double* x) const {
    return FpChecked([&] {
      long double sum = 0;
      for (int j = 0; j < n; ++j) {
        const long double d = x[j] - centre * (j + 1);
        sum += scale * d * d + quartic * d * d * d * d;
      }
      return sum;
    });
  }
};

class FaultChecksReference : public ZeroOrderTest {
 protected:
  Outcome RunOnce(MethodEnd (*method)(const ZeroOrderRun&), const Objective& f, long double step, bool plain,
                  bool strayHostFlags) {
    detail::plainFaultChecks = plain;
    host.lines.clear();
    host.onProcessEvents = nullptr;
    if (strayHostFlags) {
      // A host whose event pass leaves an overflow flag behind, as a
      // window's drawing might.
      host.onProcessEvents = [](BufferHost&) {
        volatile long double big = 1e4000L;
        big = big * big;
      };
    }
    state = {};
    settings.step = step;
    SetStart({f.centre / 3, -f.centre / 2});
    Random::SetState(20240101);
    Outcome outcome;
    outcome.end = method(Run(f));
    detail::plainFaultChecks = false;
    outcome.lines = host.lines;
    outcome.iterations = state.currentIteration;
    ClearFpFaults();
    return outcome;
  }
};

TEST_F(FaultChecksReference, CheapChecksEndEveryRunAsThePlainChecksDo) {
  const long double centres[] = {0, 3, 1e15L, -1e300L, 1e4931L, 1.1e4932L};
  const long double scales[] = {1, 1e-300L, 1e300L};
  const long double quartics[] = {0, 1e-6L, 1e4000L};
  const long double steps[] = {0.1L, 1e10L, 1e300L, 1e4000L, 1e4931L, 1.1e4932L};
  std::mt19937 pick(7);
  int runs = 0, faults = 0;
  for (MethodEnd (*method)(const ZeroOrderRun&) : {&RunBlindSearch, &RunSimplex}) {
    for (const long double centre : centres) {
      for (const long double scale : scales) {
        for (const long double quartic : quartics) {
          for (const long double step : steps) {
            const Objective f{centre, scale, quartic, 1 + static_cast<int>(pick() % 3)};
            settings = {f.n, step, pick() % 2 ? 1e-3L : 1e-12L, "0.000000", 200};
            const bool stray = pick() % 2;
            SCOPED_TRACE(::testing::Message() << (method == &RunSimplex ? "simplex" : "blind") << " centre " << centre
                                              << " scale " << scale << " quartic " << quartic << " n " << f.n
                                              << " step " << step << (stray ? " stray host flags" : ""));
            const Outcome cheap = RunOnce(method, f, step, false, stray);
            const Outcome plain = RunOnce(method, f, step, true, stray);
            ASSERT_EQ(cheap, plain);
            ++runs;
            faults += cheap.end == MethodEnd::kFailed;
          }
        }
      }
    }
  }
  // The family reaches both kinds of end.
  EXPECT_GT(faults, 0);
  EXPECT_LT(faults, runs);
}

TEST(StrayFpFlags, DiscardedAsClearingWould) {
  const int combinations[] = {0, FE_INVALID, FE_DIVBYZERO, FE_OVERFLOW, FE_UNDERFLOW | FE_INEXACT, kFaultFlags};
  for (const int set : combinations) {
    for (const bool plain : {false, true}) {
      SCOPED_TRACE(::testing::Message() << "flags " << set << (plain ? " plain" : " cheap"));
      std::feclearexcept(FE_ALL_EXCEPT);
      std::feraiseexcept(set);
      detail::plainFaultChecks = plain;
      DiscardStrayFpFlags();
      detail::plainFaultChecks = false;
      EXPECT_EQ(PendingFpFaults(), 0);
      // Underflow and inexact are not faults and are left alone.
      EXPECT_EQ(std::fetestexcept(FE_UNDERFLOW | FE_INEXACT), set & (FE_UNDERFLOW | FE_INEXACT));
    }
  }
  std::feclearexcept(FE_ALL_EXCEPT);
}

}  // namespace
}  // namespace veltrane::search::testing
