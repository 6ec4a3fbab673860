// SPDX-License-Identifier: GPL-3.0-or-later
// Tunivar's 250 000-iteration runs from the window (offscreen) beside the
// same runs of RunTuning with a buffer host. The window adds the log view,
// the event passes of the pump, the progress timer, the run's widget steps
// and the transient responses drawn after the run; the criterion's
// simulation dominates every iteration, so the goal is at most 1.1 times
// the core's time.
//
// The default task from a step of 0.0001: both methods creep towards the
// best setting and reach the iteration limit long before it.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QTemporaryDir>
#include <filesystem>
#include <memory>

#include "looptuner/tuning_run.h"
#include "looptuner/window/tunivar_window.h"
#include "shell/core/rng.h"
#include "shell/frame/guarded_application.h"
#include "shell/search/search_host.h"
#include "shell/ui/log_view.h"
#include "support/per_iteration.h"
#include "support/qt_main.h"

namespace {

using namespace veltrane;

constexpr int kIterations = 250000;
constexpr char kStep[] = "0.0001";
constexpr int kAccuracyItem = 7;
constexpr std::uint32_t kSeed = 5;

void CoreRun(benchmark::State& state, int method) {
  looptuner::InputPage page;
  page.method = method;
  page.step = kStep;
  for (auto _ : state) {
    looptuner::TuningTask task;
    looptuner::SearchSettings settings = looptuner::TunivarSearchSettings();
    run::SetAccuracy(settings, looptuner::kAccuracyList, kAccuracyItem);
    settings.maxIterations = kIterations;
    search::RunState run;
    search::BufferHost host;
    host.lines.reserve(kIterations + 16);
    run::WindowlessHost runHost(host);
    Random::SetState(kSeed);
    looptuner::RunTuning({task, settings, run, looptuner::ProcessTrajectory()}, page, runHost);
    benchmark::DoNotOptimize(host.lines.data());
    if (run.currentIteration != kIterations) state.SkipWithError("the run ended early");
  }
  bench::ReportPerIteration(state, kIterations);
}

void WindowRun(benchmark::State& state, int method) {
  QTemporaryDir settings;
  auto window = std::make_unique<looptuner::TfrmOptimor>(
      frame::SettingsLocation::File(std::filesystem::path(settings.path().toStdString()) / "Morvant.conf"));
  window->show();
  QCoreApplication::processEvents();
  window->findChild<QComboBox*>("cbMethod")->setCurrentIndex(method);
  window->findChild<QComboBox*>("cbStep")->setEditText(kStep);
  window->findChild<QComboBox*>("cbAccuracy")->setCurrentIndex(kAccuracyItem);
  window->findChild<QAction*>("N250000")->trigger();
  auto* log = window->findChild<ui::LogView*>("memoResult");
  for (auto _ : state) {
    Random::SetState(kSeed);
    window->btnCalcClick();
    // The picture the user sees at the end of the run is part of its cost.
    log->repaint();
    if (window->State().currentIteration != kIterations) state.SkipWithError("the run ended early");
  }
  bench::ReportPerIteration(state, kIterations);
  window.reset();
}

BENCHMARK_CAPTURE(CoreRun, BlindSearch, looptuner::kBlindSearchItem)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK_CAPTURE(WindowRun, BlindSearch, looptuner::kBlindSearchItem)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK_CAPTURE(CoreRun, Simplex, looptuner::kSimplexItem)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK_CAPTURE(WindowRun, Simplex, looptuner::kSimplexItem)->Unit(benchmark::kMillisecond)->MinTime(2);

}  // namespace

int main(int argc, char** argv) {
  // As in Optimor's window benchmark: malloc keeps its pages between runs,
  // so the core's buffer of lines costs the same in every run.
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
  return veltrane::bench::RunQtBenchmarks<veltrane::frame::GuardedApplication>(argc, argv, QStringLiteral("Tunivar"));
}
