// SPDX-License-Identifier: GPL-3.0-or-later
// The cost of the settings table for the default task: the whole table,
// which the page and `tunivar-cli rules` make at once (goal: at most 20 ms),
// and its two parts per setting, the simulated response's figures and the
// continuous loop's margins.
#include <benchmark/benchmark.h>

#include <optional>

#include "looptuner/setting_comparison.h"

namespace veltrane::looptuner {
namespace {

// The optimum a search finds on the default task.
constexpr ControllerSetting kOptimum{4.248169076112364, 147.04670416069888};

void BM_WholeTableOfTheDefaultTask(benchmark::State& state) {
  TuningTask task;
  ReadTask(TaskTexts{}, task);  // the input page's defaults
  for (auto _ : state) {
    SettingsComparison table = CompareSettings(task, kOptimum);
    benchmark::DoNotOptimize(table);
  }
}
BENCHMARK(BM_WholeTableOfTheDefaultTask)->Unit(benchmark::kMillisecond);

void BM_StepResponseFigures(benchmark::State& state) {
  TuningTask task;
  ReadTask(TaskTexts{}, task);  // the input page's defaults
  for (auto _ : state) {
    ResponseFigures figures = MeasureStepResponse(task, kOptimum);
    benchmark::DoNotOptimize(figures);
  }
}
BENCHMARK(BM_StepResponseFigures)->Unit(benchmark::kMicrosecond);

void BM_LoopMargins(benchmark::State& state) {
  for (auto _ : state) {
    LoopMargins margins = MeasureLoopMargins(1.23, 145, 15, kOptimum);
    benchmark::DoNotOptimize(margins);
  }
}
BENCHMARK(BM_LoopMargins)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace veltrane::looptuner

BENCHMARK_MAIN();
