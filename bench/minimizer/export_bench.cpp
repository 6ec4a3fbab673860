// SPDX-License-Identifier: GPL-3.0-or-later
// The export of the largest run's iteration table, 250 001 rows of x1, x2
// and F: what the window's export makes before it writes the file, on the
// user-interface thread. Counters: ns_per_row for the whole text, and
// evaluation_ns_per_row for the F evaluations alone (the rest is the 17-digit
// numbers and the text).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>

#include "formula/formula_evaluator.h"
#include "minimizer/optimor_iteration_table.h"
#include "minimizer/optimor_run_data.h"

namespace veltrane::minimizer {
namespace {

constexpr int kLastRow = search::kLargestIterationLimit;
constexpr const char* kRosenbrock = "100*(x2-x1^2)^2+(1-x1)^2";

// A spiral of points whose coordinates have full 17-digit texts.
std::unique_ptr<TrajectoryStore> SpiralStore() {
  auto store = std::make_unique<TrajectoryStore>();
  for (int k = 0; k <= kLastRow; ++k) {
    const long double t = k * 0.001L;
    store->points[k][0] = std::cos(t) * (1 + t) / 3;
    store->points[k][1] = std::sin(t) * (1 + t) / 7;
  }
  return store;
}

void BM_ExportLargestRun(benchmark::State& state) {
  const std::unique_ptr<TrajectoryStore> store = SpiralStore();
  const store::IterationTable table = OptimorIterationTable(*store, {kRosenbrock, VariableNames(2), kLastRow});
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string text = store::EncodeIterationTable(table);
    bytes = text.size();
    benchmark::DoNotOptimize(text.data());
  }
  formula::TFormulaEvaluator function;
  function.SetVariables(VariableNames(2));
  function.SetFormula(kRosenbrock);
  const auto from = std::chrono::steady_clock::now();
  long double sum = 0;
  for (int k = 0; k <= kLastRow; ++k) sum += function.Evaluate(store->points[k].data(), 7);
  benchmark::DoNotOptimize(sum);
  const double evaluation = std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
  state.counters["ns_per_row"] = benchmark::Counter(static_cast<double>(state.iterations()) * (kLastRow + 1),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["evaluation_ns_per_row"] = evaluation * 1e9 / (kLastRow + 1);
  state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(BM_ExportLargestRun)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace veltrane::minimizer

BENCHMARK_MAIN();
