// SPDX-License-Identifier: GPL-3.0-or-later
// The whole level-line pass against the grid's bare evaluations: what the
// levels, the marching squares, the joining and the labels add to the
// evaluations that cannot be avoided.
//
// As the program makes them, the passes run on workers alive from one pass
// to the next, and the grid's storage goes back to them for the next pass.
// Counters, the mean times measured in turn in one loop so that a busy
// machine slows all alike:
//   pass_ms   the pass on the kept workers;
//   bare_ms   the grid's evaluations on the same workers into a grid whose
//             memory is touched already; ratio = pass_ms / bare_ms (goal:
//             at most 1.2);
//   all_ms    the same evaluations on one thread alive per processor, the
//             machine's limit; all_ratio = pass_ms / all_ms (goal: at most
//             1.5);
//   new_ms    a pass on threads made for it, into fresh storage (how passes
//             ran before the workers were kept); new_ratio = new_ms / bare_ms.
// points, cell_px and workers describe the grid the pass chose,
// crossing_evals the evaluations that refined its crossings; eval_ns is one
// evaluation on one thread, for scale.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>

#include "looptuner/tuning.h"
#include "looptuner/tunivar_level_objective.h"
#include "minimizer/optimor_level_objective.h"
#include "shell/plot_math/level_lines.h"
#include "shell/plot_math/level_workers.h"

namespace veltrane {
namespace {

using Clock = std::chrono::steady_clock;

// An 800 x 600 picture: the bounds fill 720 x 560 pixels.
constexpr int kPlotWidth = 720, kPlotHeight = 560;

double EvaluationNs(const plot::LevelObjective& objective, const plot::LevelRequest& r) {
  const std::unique_ptr<plot::LevelFunction> f = objective();
  const int n = 2000;
  const Clock::time_point start = Clock::now();
  long double sum = 0;
  for (int k = 0; k < n; ++k) {
    const long double t = (k % 97) / 96.0L, u = (k % 89) / 88.0L;
    sum += f->Value(r.minX + (r.maxX - r.minX) * t, r.minY + (r.maxY - r.minY) * u);
  }
  benchmark::DoNotOptimize(sum);
  return std::chrono::duration<double, std::nano>(Clock::now() - start).count() / n;
}

void PassOverBare(benchmark::State& state, const plot::LevelRequest& request, const plot::LevelObjective& objective) {
  const plot::LevelLineSettings settings;
  const int workers = plot::WorkerCount(settings);
  const auto kept = std::make_shared<plot::LevelWorkers>(workers);
  plot::LevelWorkers all(static_cast<int>(std::max(std::thread::hardware_concurrency(), 1u)));
  plot::LevelGrid bareGrid, allGrid;
  Clock::duration pass{}, bare{}, onAll{}, fresh{};
  plot::LevelLines lines;
  for (auto _ : state) {
    // The last round's grid goes back to the workers, as a plot's passes
    // give back the lines they no longer keep.
    kept->Keep(std::move(lines.grid.values));
    lines = {};
    const Clock::time_point t0 = Clock::now();
    lines = plot::ComputeLevelLines(request, objective, settings, kept);
    const Clock::time_point t1 = Clock::now();
    plot::SampleGrid(request, objective, lines.grid.columns, lines.grid.rows, *kept, bareGrid);
    const Clock::time_point t2 = Clock::now();
    plot::SampleGrid(request, objective, lines.grid.columns, lines.grid.rows, all, allGrid);
    const Clock::time_point t3 = Clock::now();
    {
      const plot::LevelLines made = plot::ComputeLevelLines(request, objective, settings);
      benchmark::DoNotOptimize(made.levels.data());
    }
    const Clock::time_point t4 = Clock::now();
    benchmark::DoNotOptimize(bareGrid.values.data());
    benchmark::DoNotOptimize(allGrid.values.data());
    pass += t1 - t0;
    bare += t2 - t1;
    onAll += t3 - t2;
    fresh += t4 - t3;
    if (lines.levels.empty()) state.SkipWithError("the pass drew no level");
  }
  const double n = static_cast<double>(state.iterations());
  auto ms = [n](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count() / n; };
  state.counters["pass_ms"] = ms(pass);
  state.counters["bare_ms"] = ms(bare);
  state.counters["all_ms"] = ms(onAll);
  state.counters["new_ms"] = ms(fresh);
  state.counters["ratio"] = static_cast<double>(pass.count()) / static_cast<double>(bare.count());
  state.counters["all_ratio"] = static_cast<double>(pass.count()) / static_cast<double>(onAll.count());
  state.counters["new_ratio"] = static_cast<double>(fresh.count()) / static_cast<double>(bare.count());
  state.counters["points"] = static_cast<double>(lines.grid.values.size());
  state.counters["cell_px"] = lines.cellPixels;
  state.counters["workers"] = workers;
  std::size_t vertices = 0;
  for (const plot::LevelLine& line : lines.levels) vertices += line.vertices.size();
  state.counters["vertices"] = static_cast<double>(vertices);
  state.counters["crossing_evals"] = static_cast<double>(lines.crossingEvaluations);
  state.counters["eval_ns"] = EvaluationNs(objective, request);
}

void BM_RosenbrockPass(benchmark::State& state) {
  const plot::LevelRequest request{-2, 2, -1, 3, kPlotWidth, kPlotHeight};
  PassOverBare(state, request,
               minimizer::FormulaLevelObjective("100*(x2-x1^2)^2+(1-x1)^2", minimizer::VariableNames(2)));
}
BENCHMARK(BM_RosenbrockPass)->Unit(benchmark::kMillisecond)->MinTime(2);

// Tunivar's default task over the region of the default search's path.
void BM_TunivarPass(benchmark::State& state) {
  looptuner::TuningTask task;
  looptuner::ReadTask(looptuner::TaskTexts(), task);
  const plot::LevelRequest request{0, 12, 20, 180, kPlotWidth, kPlotHeight};
  PassOverBare(state, request, looptuner::CriterionLevelObjective(task));
}
BENCHMARK(BM_TunivarPass)->Unit(benchmark::kMillisecond)->MinTime(5);

}  // namespace
}  // namespace veltrane
BENCHMARK_MAIN();
