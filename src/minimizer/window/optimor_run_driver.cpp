// SPDX-License-Identifier: GPL-3.0-or-later
// btnCalcClick and what a run needs of the window: the host whose hooks are
// the window's part of each step, the series of every method, the runs kept
// for the comparison, the progress display's tick, the copy of the final
// point.
#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>

#include "minimizer/minimization_run.h"
#include "minimizer/optimor_iteration_table.h"
#include "minimizer/optimor_method_comparison.h"
#include "minimizer/window/optimor_data_page.h"
#include "minimizer/window/optimor_run_host.h"
#include "minimizer/window/optimor_window.h"
#include "shell/core/numtext.h"
#include "shell/frame/progress_panel.h"
#include "shell/frame/run_comparison.h"
#include "shell/frame/run_menus.h"
#include "shell/frame/window_frame.h"
#include "shell/plot/trajectory_plot.h"
#include "shell/ui/dialogs.h"
#include "shell/ui/log_view.h"

namespace veltrane::minimizer {

TfrmOptimor::~TfrmOptimor() = default;

void TfrmOptimor::MakeRunHost() { host_ = std::make_unique<RunHost>(*this); }

void TfrmOptimor::ShowInputError(const std::string& message) {
  ui::Dialogs().Message(this, QStringLiteral("Optimor - Ошибка!"), QString::fromStdString(message),
                        ui::MessageIcon::Error, ui::MessageButtons::Ok);
}

void TfrmOptimor::btnCalcClick() {
  // A press during the run (of a series too) only asks the method to stop.
  if (state_.running) {
    state_.abortRequested = true;
    return;
  }
  if (const std::optional<run::RunOutcome> outcome = RunPage(tsData->Contents())) FinishRun(*outcome);
}

void TfrmOptimor::miCompareMethodsClick() {
  if (frame_->Busy()) return;
  const InputPage page = tsData->Contents();
  std::optional<run::RunOutcome> last;
  comparison_->RunSeries(run::MethodItems(kMethodList), *host_, [&](int item) {
    InputPage itemPage = page;
    itemPage.method = item;
    const std::optional<run::RunOutcome> outcome = RunPage(itemPage);
    if (outcome) last = outcome;
    return outcome && outcome->verdict != run::Verdict::kAborted;
  });
  // The steps after the time line once, for the whole series.
  if (last) FinishRun(*last);
}

std::optional<run::RunOutcome> TfrmOptimor::RunPage(const InputPage& page) {
  const RunData run{ceFunction, ceFunction2, Differentiator, settings_, state_, Trajectory()};
  RunResult result;
  // Whatever goes wrong from here on, the window returns to idle; the
  // store no longer holds the newest kept run.
  try {
    result = RunMinimization(run, page, *host_);
  } catch (...) {
    RestoreIdle();
    host_->CloseBatch(false);
    comparison_->Forget();
    throw;
  }
  // Inputs that do not convert: their message, and the window is as it was.
  if (result.inputError) {
    ShowInputError(*result.inputError);
    return std::nullopt;
  }
  KeepRun(page, result.outcome);
  return result.outcome;
}

// The task is the formula of its variables; the plot shows two of them,
// and no path of a run that an error ended.
void TfrmOptimor::KeepRun(const InputPage& page, const run::RunOutcome& outcome) {
  const MethodEntry* entry = run::EntryAt(kMethodList, page.method);
  if (!outcome.methodEnd || entry == nullptr) return;
  const int count = settings_.variableCount;
  comparison_->KeepRun(std::to_string(count) + " " + ceFunction.Formula(), EmptyComparison(page),
                       compare::RowOfRun(*entry, outcome, LastRunIterations(), page.step, kAccuracyList, page.accuracy),
                       count == 2 && outcome.EndedWithoutError() ? plotSource_.get() : nullptr);
}

store::IterationTable TfrmOptimor::LastRunIterations() const {
  return OptimorIterationTable(Trajectory(),
                               {ceFunction.Formula(), VariableNames(settings_.variableCount), state_.currentIteration});
}

const compare::ComparisonTable* TfrmOptimor::Comparison() const { return comparison_->Comparison(); }

// The inputs were accepted: the formula into its history, then the pages
// and menus a run must not meet, the progress bar's range, the stop caption
// and the level lines' objective.
void TfrmOptimor::BeginRun() {
  tsData->RememberFormula();
  tsData->setEnabled(false);
  tsGraph->setEnabled(false);
  progress_->Start(settings_.maxIterations);
  miSettings->setEnabled(false);
  // A data file loaded now would change the problem under the running
  // method: the File menu and its shortcuts wait for the end of the run.
  miFile->setEnabled(false);
  frame_->ShowRunning(true);
  PlotLevelObjective();
  // The store is about to be rewritten.
  runMenus_->SetExportTable(std::nullopt);
}

void TfrmOptimor::OfferExport(std::optional<search::MethodEnd> end) {
  if (!end) return;
  runMenus_->SetExportTable(LastRunIterations());
}

// After the time line: the frame's steps of a run's end, enabling miCopyX
// among them.
void TfrmOptimor::FinishRun(const run::RunOutcome& outcome) {
  frame_->FinishRun({.log = host_.get(),
                     .drawable = outcome.EndedWithoutError(),
                     .autoScale = miAutoScale->isChecked(),
                     .autoSave = runMenus_->AutoSave()->isChecked(),
                     .ownSteps = [this] { miCopyX->setEnabled(true); },
                     .saveResult = [this] { miSaveResultClick(); },
                     .reports = {}});
}

// The idle state, also when a run is abandoned by an error.
void TfrmOptimor::RestoreIdle() {
  state_.running = false;
  frame_->ShowRunning(false);
  miSettings->setEnabled(true);
  miFile->setEnabled(true);
  tsData->setEnabled(true);
  tsGraph->setEnabled(true);
  ShowProgress(false);
}

void TfrmOptimor::ShowProgress(bool visible) { progress_->ShowProgress(visible); }

void TfrmOptimor::UpdateTimerTimer() {
  // The lines gathered since the last tick appear, then the speed, the bar
  // and the counter.
  host_->ShowBatch();
  progress_->Tick(state_);
}

void TfrmOptimor::miCopyXClick() {
  const PointVector& last = Trajectory().points[static_cast<size_t>(state_.currentIteration)];
  std::vector<std::string> values;
  for (int i = 0; i < settings_.variableCount; ++i)
    values.push_back(FormatPattern(last[static_cast<size_t>(i)], settings_.numberFormat));
  tsData->SetStartValues(values);
}

void TfrmOptimor::miSaveResultClick() { runMenus_->SaveResult(); }

}  // namespace veltrane::minimizer
