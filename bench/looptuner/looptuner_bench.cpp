// SPDX-License-Identifier: GPL-3.0-or-later
// The cost of one evaluation of the quality criterion against the bare
// recurrence and against the model's plain form, and of whole default runs
// of both methods.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "looptuner/toolbox.h"
#include "looptuner/tuning.h"
#include "looptuner/tuning_run.h"
#include "shell/core/rng.h"
#include "shell/search/replay_record.h"

namespace veltrane::looptuner {
namespace {

// The default task of the input page.
constexpr double kKobj = 1.23, kTobj = 145, kDelay = 15, kKp = 5.5, kTp = 100, kStopTime = 300;
constexpr double kPeriod = 0.5;
constexpr int kAlfa = 3;

// The same recurrence with nothing around it: the same extended arithmetic
// and double hand-overs, a ring of the last D + 1 outputs, no fault checks.
// Not inlined or cloned, so that it cannot be specialised to the task's
// constants, which the model in its library cannot be either.
[[gnu::noinline, gnu::noclone]] long double MinimalCriterion(double K, double T, double Delay, double Kp, double Tp,
                                                             double StopTime, double Z, double V, double dT, int Alfa) {
  const int D = static_cast<int>(std::nearbyint(static_cast<long double>(Delay) / dT));
  std::vector<long double> ring(D + 1, 0.0L);
  long double last = 0, Time = 0, U = 0, E = 0, I = 0;
  double S = 0;
  int slot = 0;
  const long double stop = StopTime;
  do {
    long double w = 1;
    for (int i = 0; i < Alfa; ++i) w = w * Time;
    I = I + w * (E * E) * dT;
    const double x = static_cast<double>(V - U);
    last = (static_cast<long double>(K) * x * dT + static_cast<long double>(T) * last) /
           (static_cast<long double>(T) + dT);
    slot = slot == D ? 0 : slot + 1;
    ring[slot] = last;
    E = ring[slot == D ? 0 : slot + 1] - Z;
    const double e = static_cast<double>(E);
    S = static_cast<double>(S + static_cast<long double>(e) * dT);
    U = Kp * (e + static_cast<long double>(S) / Tp);
    Time = Time + dT;
  } while (!(Time > stop));
  return I;
}

// Trial settings vary a little, as a search's do, so nothing is folded.
double TrialKp(std::int64_t i) { return kKp + 1e-6 * static_cast<double>(i & 1023); }

void BM_QualityCriterion(benchmark::State& state) {
  const LoopSettings settings{kPeriod, kAlfa};
  std::int64_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(QualityCriterion(kKobj, kTobj, kDelay, TrialKp(i++), kTp, kStopTime, 1, 0, settings));
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["ns_per_step"] = benchmark::Counter(static_cast<double>(state.iterations()) * 601,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  // The comparison only means something while both give the same bits.
  const long double model = QualityCriterion(kKobj, kTobj, kDelay, kKp, kTp, kStopTime, 1, 0, settings);
  const long double minimal = MinimalCriterion(kKobj, kTobj, kDelay, kKp, kTp, kStopTime, 1, 0, kPeriod, kAlfa);
  if (std::memcmp(&model, &minimal, 10) != 0) state.SkipWithError("the minimal loop disagrees with the model");
}
BENCHMARK(BM_QualityCriterion);

// The model's plain form, without its fast paths (every operation checked,
// the whole history cleared): what the unchecked run saves.
void BM_PlainCriterion(benchmark::State& state) {
  const LoopSettings settings{kPeriod, kAlfa};
  std::int64_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        detail::PlainCriterion(kKobj, kTobj, kDelay, TrialKp(i++), kTp, kStopTime, 1, 0, settings));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PlainCriterion);

void BM_MinimalLoop(benchmark::State& state) {
  std::int64_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        MinimalCriterion(kKobj, kTobj, kDelay, TrialKp(i++), kTp, kStopTime, 1, 0, kPeriod, kAlfa));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MinimalLoop);

// Both side by side in one loop, alternating in small batches, so that a
// busy machine slows both alike: the ratio is the figure to watch.
void BM_ModelOverMinimal(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  const LoopSettings settings{kPeriod, kAlfa};
  Clock::duration model{}, minimal{};
  std::int64_t i = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    for (int b = 0; b < 8; ++b) {
      benchmark::DoNotOptimize(QualityCriterion(kKobj, kTobj, kDelay, TrialKp(i + b), kTp, kStopTime, 1, 0, settings));
    }
    const auto t1 = Clock::now();
    for (int b = 0; b < 8; ++b) {
      benchmark::DoNotOptimize(
          MinimalCriterion(kKobj, kTobj, kDelay, TrialKp(i + b), kTp, kStopTime, 1, 0, kPeriod, kAlfa));
    }
    const auto t2 = Clock::now();
    model += t1 - t0;
    minimal += t2 - t1;
    i += 8;
  }
  state.counters["ratio"] = static_cast<double>(model.count()) / static_cast<double>(minimal.count());
}
BENCHMARK(BM_ModelOverMinimal);

class NullHost : public run::RunHost {
 public:
  std::vector<std::string> lines;
  void AppendLine(std::string_view line) override { lines.emplace_back(line); }
  void ProcessEvents() override {}
  search::ReplayRecord* Recorder() override { return record; }
  search::ReplayRecord* record = nullptr;
};

// One default run of a method (step 10, accuracy 1.0E-3, limit 10 000).
void DefaultRun(benchmark::State& state, int method) {
  TuningTask task;
  SearchSettings settings = TunivarSearchSettings();
  RunState run;
  InputPage inputs;
  inputs.method = method;
  int iterations = 0;
  for (auto _ : state) {
    Random::SetState(20240101);
    NullHost host;
    static search::ReplayRecord record;  // one for the process, as a window keeps one
    host.record = state.range(0) != 0 ? &record : nullptr;
    RunTuning({task, settings, run, ProcessTrajectory()}, inputs, host);
    iterations = run.currentIteration;
    if (!run.criterionReached) state.SkipWithError("the default run did not converge");
  }
  state.counters["iterations"] = iterations;
}
void BM_DefaultBlindSearch(benchmark::State& state) { DefaultRun(state, 0); }
void BM_DefaultSimplex(benchmark::State& state) { DefaultRun(state, 1); }
BENCHMARK(BM_DefaultBlindSearch)->ArgName("record")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DefaultSimplex)->ArgName("record")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace veltrane::looptuner

BENCHMARK_MAIN();
