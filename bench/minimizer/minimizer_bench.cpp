// A 250 000-iteration run of each method with the whole log kept in
// memory, against the bare formula evaluations its iterations make.
//
// Counters: ns_per_iteration is the run's time per iteration; bare_ns is
// the time the same evaluations take without the method (replayed at the
// run's own points); ratio is their quotient. The remainder is the
// method's bookkeeping and the log line.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "minimizer/methods.h"
#include "minimizer/run_data.h"
#include "shell/core/numtext.h"
#include "shell/core/rng.h"
#include "shell/search/log_line.h"

namespace veltrane::minimizer {
namespace {

constexpr int kIterations = 250000;
// Two variables, the cost of the worked example, and a minimum so far away
// that no method reaches its criterion within the run.
constexpr const char* kObjective = "(x1-1)^2/1e9+4*(x2-1)^2/1e9-x1-x2";

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

struct Bench {
  Bench() {
    function.SetVariables(VariableNames(2));
    function.SetFormula(kObjective);
    function2.SetVariables({"s"});
    settings = InitialSettings();
    settings.variableCount = 2;
    settings.step = 0.1L;
    settings.maxIterations = kIterations;
    host.lines.reserve(kIterations + 16);
    Trajectory().points[0] = PointVector{};
    Random::SetState(1);
  }
  RunContext Context() { return RunContext{function, function2, differentiator, settings, state, Trajectory(), host}; }

  // The gradient methods' evaluations at points[0..K] without the method:
  // the derivatives `gradients` times and the objective once per point.
  double ReplayGradientEvaluations(int gradients, long double& sink) {
    differentiator.SetFormula(function.Formula());
    std::vector<std::unique_ptr<formula::TFormulaEvaluator>> derivatives;
    for (const char* x : {"x1", "x2"}) {
      auto& e = derivatives.emplace_back(std::make_unique<formula::TFormulaEvaluator>());
      e->SetVariables(function.Variables());
      e->SetFormula(differentiator.Differentiate(x));
    }
    const TrajectoryStore& store = Trajectory();
    const auto replay = Clock::now();
    for (int k = 0; k <= state.currentIteration; ++k) {
      for (int g = 0; g < gradients; ++g) {
        for (const auto& d : derivatives) sink += d->Evaluate(store.points[k].data(), 7);
      }
      sink += function.Evaluate(store.points[k].data(), 7);
    }
    return Seconds(replay);
  }

  formula::TFormulaEvaluator function;
  formula::TFormulaEvaluator function2;
  formula::TFormulaDifferentiator differentiator;
  SearchSettings settings;
  RunState state;
  search::BufferHost host;
};

void Report(benchmark::State& state, double runSeconds, double bareSeconds, int iterations,
            double evaluationsPerIteration) {
  state.counters["ns_per_iteration"] = runSeconds * 1e9 / iterations;
  state.counters["bare_ns"] = bareSeconds * 1e9 / iterations;
  state.counters["ratio"] = runSeconds / bareSeconds;
  state.counters["evals_per_iteration"] = evaluationsPerIteration;
  state.counters["iterations"] = iterations;
}

void BM_SimplestGradient(benchmark::State& state) {
  for (auto _ : state) {
    Bench b;
    auto context = b.Context();
    const auto start = Clock::now();
    RunSimplestGradient(context);
    const double run = Seconds(start);
    // Per iteration: two derivatives and the objective at points[k].
    long double sink = 0;
    const double bare = b.ReplayGradientEvaluations(1, sink);
    benchmark::DoNotOptimize(sink);
    const TrajectoryStore& store = Trajectory();
    // The lines alone, built and kept as the run does.
    std::vector<std::string> lines;
    lines.reserve(kIterations + 1);
    const auto text = Clock::now();
    for (int k = 0; k <= b.state.currentIteration; ++k) {
      search::LogLine line(b.settings.numberFormat, 6);
      line.IterationPrefix(k, "X=(").Numbers(store.points[k].data(), 2).Text(");   grad=(");
      line.Numbers(store.gradients[k].data(), 2).Text(");   F=").Number(store.points[k][0]);
      lines.push_back(line.Take());
    }
    state.counters["line_ns"] = Seconds(text) * 1e9 / (b.state.currentIteration + 1);
    Report(state, run, bare, b.state.currentIteration + 1, 3);
  }
}
BENCHMARK(BM_SimplestGradient)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_SteepestDescent(benchmark::State& state) {
  for (auto _ : state) {
    Bench b;
    auto context = b.Context();
    const auto start = Clock::now();
    RunSteepestDescent(context);
    const double run = Seconds(start);
    // Per iteration: the gradient twice, the objective, and the line
    // search's phi' evaluations (counted on the last phi').
    int phiCalls = 0;
    const formula::TFormulaEvaluator& phi = b.function2;
    LineSearch([&](long double s) { ++phiCalls; return phi.Evaluate(&s, 0); }, b.settings.accuracy,
               b.settings.accuracy, 1.0L);
    long double sink = 0;
    double bare = b.ReplayGradientEvaluations(2, sink);
    const auto replay = Clock::now();
    for (int k = 0; k <= b.state.currentIteration; ++k) {
      for (int i = 0; i < phiCalls; ++i) {
        const long double s = 1e-6L + 0.05L * i;
        sink += phi.Evaluate(&s, 0);
      }
    }
    bare += Seconds(replay);
    const TrajectoryStore& store = Trajectory();
    // What the evaluations leave: mostly the text of phi(s), its
    // differentiation and the parse of phi'(s), once per iteration.
    const auto text = Clock::now();
    std::array<std::string, 8> substitutions;
    formula::TFormulaEvaluator phiCopy;
    phiCopy.SetVariables({"s"});
    constexpr int kSample = 10000;
    for (int k = 0; k < kSample; ++k) {
      substitutions[0] = "(" + FormatGeneral(store.points[k][0]) + ")-s*(" + FormatGeneral(store.gradients[k][0]) + ")";
      substitutions[1] = "(" + FormatGeneral(store.points[k][1]) + ")-s*(" + FormatGeneral(store.gradients[k][1]) + ")";
      b.differentiator.SetFormula(SubstituteVariables(b.function.Formula(), substitutions));
      phiCopy.SetFormula(b.differentiator.Differentiate("s"));
    }
    state.counters["phi_text_ns"] = Seconds(text) * 1e9 / kSample;
    benchmark::DoNotOptimize(sink);
    Report(state, run, bare, b.state.currentIteration + 1, 2 * 2 + 1 + phiCalls);
  }
}
BENCHMARK(BM_SteepestDescent)->Iterations(1)->Unit(benchmark::kMillisecond);

// The zero-order methods through the shared search with a counting
// objective, so the evaluations of the run itself are known.
template <search::MethodEnd (*Method)(const search::ZeroOrderRun&)>
void BM_ZeroOrder(benchmark::State& state) {
  for (auto _ : state) {
    Bench b;
    TrajectoryStore& store = Trajectory();
    long long evaluations = 0;
    const formula::TFormulaEvaluator& f = b.function;
    const search::ZeroOrderRun run{
        search::PointStoreView{store.points[0].data(), 8, store.values.data(), TrajectoryStore::kEntries},
        [&](const long double* x) {
          ++evaluations;
          return f.Evaluate(x, 7);
        },
        b.settings, b.state, b.host, search::kOptimorLog};
    const auto start = Clock::now();
    Method(run);
    const double runSeconds = Seconds(start);
    const int iterations = b.state.currentIteration + 1;
    long double sink = 0;
    const auto replay = Clock::now();
    for (long long e = 0; e < evaluations; ++e) sink += f.Evaluate(store.points[e % iterations].data(), 7);
    const double bare = Seconds(replay);
    benchmark::DoNotOptimize(sink);
    // The lines alone, built and kept as the run does.
    std::vector<std::string> lines;
    lines.reserve(kIterations + 1);
    const auto text = Clock::now();
    const bool withStep = Method == &search::RunBlindSearch;
    for (int k = 0; k < iterations; ++k) {
      lines.push_back(search::detail::PointLine(run, k, store.points[k].data(), withStep ? &b.settings.step : nullptr,
                                                store.values[k]));
    }
    state.counters["line_ns"] = Seconds(text) * 1e9 / iterations;
    // Of that, the numbers alone: the same ones into one reused text.
    std::string numbers;
    const int decimals = PatternDecimals(b.settings.numberFormat);
    const auto format = Clock::now();
    for (int k = 0; k < iterations; ++k) {
      numbers.clear();
      AppendFixed(numbers, store.points[k][0], decimals);
      AppendFixed(numbers, store.points[k][1], decimals);
      if (withStep) AppendFixed(numbers, b.settings.step, decimals);
      AppendFixed(numbers, store.values[k], decimals);
      benchmark::DoNotOptimize(numbers.data());
    }
    state.counters["numbers_ns"] = Seconds(format) * 1e9 / iterations;
    Report(state, runSeconds, bare, iterations, static_cast<double>(evaluations) / iterations);
  }
}
BENCHMARK(BM_ZeroOrder<search::RunBlindSearch>)->Name("BM_BlindSearch")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZeroOrder<search::RunSimplex>)->Name("BM_Simplex")->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace veltrane::minimizer

BENCHMARK_MAIN();
