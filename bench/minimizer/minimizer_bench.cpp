// SPDX-License-Identifier: GPL-3.0-or-later
// A 250 000-iteration run of each method with the whole log kept in
// memory, against the bare formula evaluations its iterations make.
//
// Counters: ns_per_iteration is the run's time per iteration; bare_ns is
// the time the same evaluations take without the method (replayed at the
// run's own points); ratio is their quotient. The remainder is the
// method's bookkeeping and the log line. The log is kept as the window
// keeps it, every line in one growing block.
//
// A method runs several times on fresh run data into one log, and the
// fastest run after the first is reported, as is the fastest of several
// replays (the machine may be shared). The first run maps the pages of the
// trajectory store and of the log block, as every run but the program's
// first finds them (the store is static, the window's log keeps its block
// when cleared); first_run_ns is its time per iteration, which with one
// benchmark run alone includes those page faults.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "minimizer/method_context.h"
#include "minimizer/optimor_run_data.h"
#include "minimizer/optimor_texts.h"
#include "shell/core/numtext.h"
#include "shell/core/rng.h"
#include "shell/search/log_line.h"
#include "shell/search/replay_record.h"
#include "shell/ui/line_store.h"

namespace veltrane::minimizer {
namespace {

constexpr int kIterations = 250000;
// Two variables, the cost of the worked example, and a minimum so far away
// that no method reaches its criterion within the run.
constexpr const char* kObjective = "(x1-1)^2/1e9+4*(x2-1)^2/1e9-x1-x2";

using Clock = std::chrono::steady_clock;

// The run's host: the log in one block, events that cost nothing.
class FlatLogHost final : public search::SearchHost {
 public:
  void AppendLine(std::string_view line) override { log.Append(line); }
  void ProcessEvents() override {}
  search::ReplayRecord* Recorder() override { return record; }

  ui::LineStore log;
  search::ReplayRecord* record = nullptr;
};

// The replay record when the benchmark's argument "record" is 1: one store
// for the process, as a window keeps one.
search::ReplayRecord* RecordIfAsked(const benchmark::State& state) {
  static search::ReplayRecord record;
  return state.range(0) != 0 ? &record : nullptr;
}

double Seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

struct Bench {
  explicit Bench(FlatLogHost& logHost) : host(logHost) {
    function.SetVariables(VariableNames(2));
    function.SetFormula(kObjective);
    function2.SetVariables({"s"});
    settings = InitialSettings();
    settings.variableCount = 2;
    settings.step = 0.1L;
    settings.maxIterations = kIterations;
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
  FlatLogHost& host;
};

constexpr int kMeasuredRuns = 3;

struct RunTimes {
  double firstSeconds = 0;
  double fastestSeconds = 0;  // of the runs after the first
};

// run(bench) 1 + kMeasuredRuns times, each on fresh run data, into `host`'s
// log; `bench` keeps the data of the last run.
template <class Run>
RunTimes TimeRuns(std::unique_ptr<Bench>& bench, FlatLogHost& host, Run&& run) {
  RunTimes times;
  for (int pass = 0; pass <= kMeasuredRuns; ++pass) {
    host.log.Clear();
    bench = std::make_unique<Bench>(host);
    const auto start = Clock::now();
    run(*bench);
    const double seconds = Seconds(start);
    if (pass == 0) {
      times.firstSeconds = seconds;
    } else if (pass == 1 || seconds < times.fastestSeconds) {
      times.fastestSeconds = seconds;
    }
  }
  return times;
}

// The fastest of kMeasuredRuns calls of replay(), which returns seconds.
template <class Replay>
double FastestReplay(Replay&& replay) {
  double fastest = replay();
  for (int pass = 1; pass < kMeasuredRuns; ++pass) fastest = std::min(fastest, replay());
  return fastest;
}

void Report(benchmark::State& state, double runSeconds, double bareSeconds, int iterations,
            double evaluationsPerIteration) {
  state.counters["ns_per_iteration"] = runSeconds * 1e9 / iterations;
  state.counters["bare_ns"] = bareSeconds * 1e9 / iterations;
  state.counters["ratio"] = runSeconds / bareSeconds;
  state.counters["evals_per_iteration"] = evaluationsPerIteration;
  state.counters["iterations"] = iterations;
}

void Report(benchmark::State& state, const RunTimes& runs, double bareSeconds, int iterations,
            double evaluationsPerIteration) {
  state.counters["first_run_ns"] = runs.firstSeconds * 1e9 / iterations;
  Report(state, runs.fastestSeconds, bareSeconds, iterations, evaluationsPerIteration);
}

void BM_SimplestGradient(benchmark::State& state) {
  for (auto _ : state) {
    FlatLogHost host;
    host.record = RecordIfAsked(state);
    std::unique_ptr<Bench> bench;
    const RunTimes runs = TimeRuns(bench, host, [](Bench& b) {
      auto context = b.Context();
      RunSimplestGradient(context);
    });
    Bench& b = *bench;
    // Per iteration: two derivatives and the objective at points[k].
    long double sink = 0;
    const double bare = FastestReplay([&] { return b.ReplayGradientEvaluations(1, sink); });
    benchmark::DoNotOptimize(sink);
    const TrajectoryStore& store = Trajectory();
    // The lines alone, built and kept as the run does.
    ui::LineStore& lines = host.log;
    lines.Clear();
    search::LogLine line;
    const auto text = Clock::now();
    for (int k = 0; k <= b.state.currentIteration; ++k) {
      line.Start(b.settings.numberFormat).IterationPrefix(k, "X=(").Numbers(store.points[k].data(), 2);
      line.Text(");   grad=(").Numbers(store.gradients[k].data(), 2).Text(");   F=").Number(store.points[k][0]);
      lines.Append(line.View());
    }
    state.counters["line_ns"] = Seconds(text) * 1e9 / (b.state.currentIteration + 1);
    Report(state, runs, bare, b.state.currentIteration + 1, 3);
  }
}
BENCHMARK(BM_SimplestGradient)->ArgName("record")->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

// One run: at some 15 us per iteration the first touch of the pages is
// lost in the noise. Goal: ns_per_iteration at most 15 000, the text work
// of every iteration (phi_text_ns: one differentiation and one parse of the
// substituted text) kept as it is.
void BM_SteepestDescent(benchmark::State& state) {
  for (auto _ : state) {
    FlatLogHost host;
    host.record = RecordIfAsked(state);
    Bench b(host);
    auto context = b.Context();
    const auto start = Clock::now();
    RunSteepestDescent(context);
    const double run = Seconds(start);
    // Per iteration: the gradient twice, the objective, and the line
    // search's phi' evaluations (counted on the last phi').
    int phiCalls = 0;
    const formula::TFormulaEvaluator& phi = b.function2;
    LineSearch(
        [&](long double s) {
          ++phiCalls;
          return phi.Evaluate(&s, 0);
        },
        b.settings.accuracy, b.settings.accuracy, 1.0L);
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
BENCHMARK(BM_SteepestDescent)->ArgName("record")->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

// The zero-order methods through the shared search with a counting
// objective, so the evaluations of the run itself are known.
template <search::MethodEnd (*Method)(const search::ZeroOrderRun&)>
void BM_ZeroOrder(benchmark::State& state) {
  for (auto _ : state) {
    FlatLogHost host;
    host.record = RecordIfAsked(state);
    std::unique_ptr<Bench> bench;
    TrajectoryStore& store = Trajectory();
    long long evaluations = 0;
    const auto runOf = [&store, &evaluations](Bench& b) {
      const formula::TFormulaEvaluator& f = b.function;
      return search::ZeroOrderRun{
          search::PointStoreView{store.points[0].data(), 8, store.values.data(), TrajectoryStore::kEntries},
          [&evaluations, &f](const long double* x) {
            ++evaluations;
            return f.Evaluate(x, 7);
          },
          b.settings,
          b.state,
          b.host,
          kOptimorLogStyle};
    };
    const RunTimes runs = TimeRuns(bench, host, [&](Bench& b) {
      evaluations = 0;
      Method(runOf(b));
    });
    Bench& b = *bench;
    const formula::TFormulaEvaluator& f = b.function;
    const int iterations = b.state.currentIteration + 1;
    long double sink = 0;
    const double bare = FastestReplay([&] {
      const auto replay = Clock::now();
      for (long long e = 0; e < evaluations; ++e) sink += f.Evaluate(store.points[e % iterations].data(), 7);
      return Seconds(replay);
    });
    benchmark::DoNotOptimize(sink);
    // The lines alone, built and kept as the run does.
    ui::LineStore& lines = host.log;
    lines.Clear();
    search::LogLine line;
    const search::ZeroOrderRun run = runOf(b);
    const auto text = Clock::now();
    const bool withStep = Method == &search::RunBlindSearch;
    for (int k = 0; k < iterations; ++k) {
      lines.Append(search::detail::PointLine(line, run, k, store.points[k].data(),
                                             withStep ? &b.settings.step : nullptr, store.values[k]));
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
    Report(state, runs, bare, iterations, static_cast<double>(evaluations) / iterations);
  }
}
BENCHMARK(BM_ZeroOrder<search::RunBlindSearch>)
    ->Name("BM_BlindSearch")
    ->ArgName("record")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZeroOrder<search::RunSimplex>)
    ->Name("BM_Simplex")
    ->ArgName("record")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace veltrane::minimizer

BENCHMARK_MAIN();
