// The whole level-line pass against the grid's bare evaluations spread over
// the same worker pool: what the levels, the marching squares, the joining
// and the labels add to the evaluations that cannot be avoided.
//
// Counters: pass_ms and bare_ms are the mean times of the two, measured
// alternately in one loop so that a busy machine slows both alike; ratio is
// their quotient (the goal: at most 1.3). points, cell_px and workers
// describe the grid the pass chose, crossing_evals the evaluations that
// refined its crossings; eval_ns is one evaluation on one thread, for
// scale.
#include <benchmark/benchmark.h>

#include <chrono>

#include "looptuner/tuning.h"
#include "looptuner/tunivar_level_objective.h"
#include "minimizer/optimor_level_objective.h"
#include "shell/plot_math/level_lines.h"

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
  Clock::duration pass{}, bare{};
  plot::LevelLines lines;
  for (auto _ : state) {
    // The results of the last round go before the clock starts.
    lines = {};
    const Clock::time_point t0 = Clock::now();
    lines = plot::ComputeLevelLines(request, objective, settings);
    const Clock::time_point t1 = Clock::now();
    plot::LevelGrid grid = plot::SampleGrid(request, objective, lines.grid.columns, lines.grid.rows, workers);
    const Clock::time_point t2 = Clock::now();
    benchmark::DoNotOptimize(grid.values.data());
    grid = {};
    pass += t1 - t0;
    bare += t2 - t1;
    if (lines.levels.empty()) state.SkipWithError("the pass drew no level");
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["pass_ms"] = std::chrono::duration<double, std::milli>(pass).count() / n;
  state.counters["bare_ms"] = std::chrono::duration<double, std::milli>(bare).count() / n;
  state.counters["ratio"] = static_cast<double>(pass.count()) / static_cast<double>(bare.count());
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
