// SPDX-License-Identifier: GPL-3.0-or-later
// A 250 000-iteration run from the window (offscreen) beside the same run
// of the core with a buffer host. The window adds the log view, the event
// passes of the pump, the progress timer and the run's widget steps; the
// goal is at most 1.5 times the core's time.
//
// The objective is a plane, which has no minimum, so both runs go to the
// iteration limit with one log line per iteration.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QTemporaryDir>
#include <filesystem>
#include <memory>

#include "minimizer/minimization_run.h"
#include "minimizer/window/optimor_window.h"
#include "shell/frame/guarded_application.h"
#include "shell/frame/process_priority.h"
#include "shell/search/search_host.h"
#include "shell/ui/log_view.h"
#include "support/per_iteration.h"
#include "support/qt_main.h"

namespace {

using namespace veltrane;

constexpr int kIterations = 250000;
constexpr char kFormula[] = "x1+x2";

void CoreRun(benchmark::State& state, int method) {
  formula::TFormulaEvaluator function, function2;
  formula::TFormulaDifferentiator differentiator;
  function.SetVariables(minimizer::VariableNames(2));
  function.SetFormula(kFormula);
  function2.SetVariables({"s"});
  minimizer::InputPage page;
  page.method = method;
  page.formula = kFormula;
  for (auto _ : state) {
    search::SearchSettings settings = minimizer::InitialSettings();
    settings.maxIterations = kIterations;
    search::RunState run;
    search::BufferHost host;
    host.lines.reserve(kIterations + 16);
    run::WindowlessHost runHost(host);
    minimizer::RunMinimization({function, function2, differentiator, settings, run, minimizer::Trajectory()}, page,
                               runHost);
    benchmark::DoNotOptimize(host.lines.data());
    if (run.currentIteration != kIterations) state.SkipWithError("the run ended early");
  }
  bench::ReportPerIteration(state, kIterations);
}

void WindowRun(benchmark::State& state, int method) {
  QTemporaryDir settings;
  auto window = std::make_unique<minimizer::TfrmOptimor>(
      frame::SettingsLocation::File(std::filesystem::path(settings.path().toStdString()) / "Optimor.conf"));
  window->show();
  QCoreApplication::processEvents();
  window->findChild<QComboBox*>("cbFunction")->setEditText(kFormula);
  window->SetFunction();
  window->findChild<QComboBox*>("cbMethod")->setCurrentIndex(method);
  window->cbMethodChange();
  window->findChild<QAction*>("N250000")->trigger();
  auto* log = window->findChild<ui::LogView*>("memoResult");
  for (auto _ : state) {
    window->btnCalcClick();
    // The picture the user sees at the end of the run is part of its cost.
    log->repaint();
    if (window->State().currentIteration != kIterations) state.SkipWithError("the run ended early");
  }
  bench::ReportPerIteration(state, kIterations);
  window.reset();
}

BENCHMARK_CAPTURE(CoreRun, SimplestGradient, minimizer::kSimplestGradientItem)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2);
BENCHMARK_CAPTURE(WindowRun, SimplestGradient, minimizer::kSimplestGradientItem)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2);
BENCHMARK_CAPTURE(CoreRun, Simplex, minimizer::kSimplexItem)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK_CAPTURE(WindowRun, Simplex, minimizer::kSimplexItem)->Unit(benchmark::kMillisecond)->MinTime(2);

}  // namespace

int main(int argc, char** argv) {
  // The core's buffer host frees its 250 000 lines after every run; whether
  // malloc then hands the pages back to the system (and the next run faults
  // them in again, about 100 ns a line) depended on the heap's history, not
  // on the code measured. The window's log keeps its block, so neither side
  // pays for it.
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
  return veltrane::bench::RunQtBenchmarks<veltrane::frame::GuardedApplication>(argc, argv, QStringLiteral("Optimor"));
}
