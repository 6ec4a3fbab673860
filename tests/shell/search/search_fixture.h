// SPDX-License-Identifier: GPL-3.0-or-later
// A small trajectory store and a buffer log for the zero-order searches.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "looptuner/tunivar_texts.h"
#include "minimizer/optimor_texts.h"
#include "shell/core/errors.h"
#include "shell/core/rng.h"
#include "shell/search/zero_order.h"

namespace veltrane::search::testing {

// The searches' lines are checked in the programs' own log styles.
using looptuner::kTunivarLogStyle;
using minimizer::kOptimorLogStyle;

// Standard test functions with a known minimiser.
struct TestFunction {
  const char* name;
  long double (*f)(const long double*);
  long double start[2];
  long double minimiser[2];
};

inline const TestFunction kTestFunctions[] = {
    {"shifted quadratic",
     [](const long double* x) { return (x[0] - 1) * (x[0] - 1) + 4 * (x[1] + 2) * (x[1] + 2); },
     {0, 0},
     {1, -2}},
    {"Booth",
     [](const long double* x) {
       const long double a = x[0] + 2 * x[1] - 7, b = 2 * x[0] + x[1] - 5;
       return a * a + b * b;
     },
     {0, 0},
     {1, 3}},
    {"Himmelblau",
     [](const long double* x) {
       const long double a = x[0] * x[0] + x[1] - 11, b = x[0] + x[1] * x[1] - 7;
       return a * a + b * b;
     },
     {2.5L, 2.5L},
     {3, 2}},
    {"Rosenbrock",
     [](const long double* x) {
       const long double a = 1 - x[0], b = x[1] - x[0] * x[0];
       return a * a + 100 * b * b;
     },
     {-1.2L, 1},
     {1, 1}},
};

// Fills the store so that entries a run did not write can be told apart.
inline constexpr long double kUntouched = 7777.0L;

class ZeroOrderTest : public ::testing::Test {
 protected:
  static constexpr int kEntries = 50002;
  static constexpr int kStride = kMaxCoordinates;

  ZeroOrderTest() : points(kEntries * kStride, kUntouched), values(kEntries, kUntouched) {
    settings = {2, 0.1L, 1e-6L, "0.000000", 10000};
    Random::SetState(12345);
  }

  void SetStart(std::initializer_list<long double> start) {
    int j = 0;
    for (long double x : start) points[j++] = x;
    for (; j < kStride; ++j) points[j] = 0;
  }
  long double* Point(int k) { return points.data() + k * kStride; }

  // The objective counts its calls and keeps every point it saw.
  template <typename F>
  Objective Counted(F f) {
    return [this, f](const long double* x) {
      seen.emplace_back(x, x + kStride);
      return f(x);
    };
  }

  // The objective fails the run once it has been called `budget` times, so
  // a search that cannot end shows as that error instead of never returning.
  template <typename F>
  Objective Bounded(F f, long long budget) {
    return [this, f, budget](const long double* x) {
      if (++evaluations > budget) throw EAppError("more than " + std::to_string(budget) + " evaluations");
      return f(x);
    };
  }

  ZeroOrderRun Run(Objective objective, LogStyle style = kOptimorLogStyle) {
    return ZeroOrderRun{PointStoreView{points.data(), kStride, values.data(), kEntries},
                        std::move(objective),
                        settings,
                        state,
                        host,
                        style};
  }

  // Stop requested in the event pass right after the line of iteration k.
  void StopAfterLine(int k) {
    const std::string prefix = "k=" + std::to_string(k) + ":";
    host.onProcessEvents = [this, prefix](BufferHost& h) {
      if (h.lines.back().rfind(prefix, 0) == 0) state.abortRequested = true;
    };
  }

  // Runs `method` on `t` from its start and expects its minimiser.
  void ExpectFindsTheMinimiser(MethodEnd (*method)(const ZeroOrderRun&), const TestFunction& t,
                               const SearchSettings& runSettings);

  static long double Distance(const long double* a, const long double* b, int n) {
    long double sum = 0;
    for (int j = 0; j < n; ++j) sum += (a[j] - b[j]) * (a[j] - b[j]);
    return std::sqrt(sum);
  }

  std::vector<long double> points;
  std::vector<long double> values;
  std::vector<std::vector<long double>> seen;
  long long evaluations = 0;
  SearchSettings settings;
  RunState state;
  BufferHost host;
};

inline void ZeroOrderTest::ExpectFindsTheMinimiser(MethodEnd (*method)(const ZeroOrderRun&), const TestFunction& t,
                                                   const SearchSettings& runSettings) {
  SCOPED_TRACE(t.name);
  settings = runSettings;
  SetStart({t.start[0], t.start[1]});
  host.lines.clear();
  EXPECT_EQ(method(Run(t.f)), MethodEnd::kByIterationChecks);
  EXPECT_TRUE(state.criterionReached);
  const long double* x = Point(state.currentIteration);
  EXPECT_NEAR(x[0], t.minimiser[0], 1e-4L);
  EXPECT_NEAR(x[1], t.minimiser[1], 1e-4L);
}

}  // namespace veltrane::search::testing
