// SPDX-License-Identifier: GPL-3.0-or-later
// The benchmarks of whole runs report their time per search iteration.
#pragma once

#include <benchmark/benchmark.h>

namespace veltrane::bench {

// "ns/iteration": the time of one benchmark iteration over the `iterations`
// search iterations each runs.
inline void ReportPerIteration(benchmark::State& state, int iterations) {
  state.counters["ns/iteration"] = benchmark::Counter(
      static_cast<double>(iterations), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

}  // namespace veltrane::bench
