// SPDX-License-Identifier: GPL-3.0-or-later
// btnCalcClick and what a run needs of the window: the steps of the window
// around the run sequence, the series of every method, the runs kept for
// the comparison, the progress display's tick, the deferred run of a press
// during a drawing, and the copy of the found setting.
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <utility>

#include "looptuner/tuning_run.h"
#include "looptuner/tunivar_iteration_table.h"
#include "looptuner/tunivar_level_objective.h"
#include "looptuner/tunivar_method_comparison.h"
#include "looptuner/window/process_plot.h"
#include "looptuner/window/tunivar_data_page.h"
#include "looptuner/window/tunivar_run_host.h"
#include "looptuner/window/tunivar_settings_page.h"
#include "looptuner/window/tunivar_window.h"
#include "shell/core/numtext.h"
#include "shell/frame/progress_panel.h"
#include "shell/frame/run_comparison.h"
#include "shell/frame/run_menus.h"
#include "shell/frame/window_frame.h"
#include "shell/plot/plot_canvas.h"
#include "shell/plot/trajectory_plot.h"
#include "shell/ui/guarded.h"
#include "shell/ui/log_view.h"

namespace veltrane::looptuner {

void TfrmOptimor::btnCalcClick() {
  // A press during the run (of a series too) only asks the method to stop.
  if (state_.running) {
    state_.abortRequested = true;
    return;
  }
  // A press during a drawing stops it; the run follows it.
  if (plot_->RequestRunAfterDrawing()) return;
  RunAndFinish([this] { RunPage(tsData->Contents()); });
}

void TfrmOptimor::miCompareMethodsClick() {
  if (frame_->Busy()) return;
  const InputPage page = tsData->Contents();
  RunAndFinish([&] {
    comparison_->RunSeries(run::MethodItems(kMethodList), *host_, [&](int item) {
      InputPage itemPage = page;
      itemPage.method = item;
      return RunPage(itemPage).verdict != run::Verdict::kAborted;
    });
  });
}

void TfrmOptimor::RunAndFinish(const std::function<void()>& runs) {
  inRun_ = true;
  runBegun_ = false;
  // The task and the step are converted before anything changes (an
  // error there is reported by the caller; the window stays idle). Whatever
  // goes wrong later, the window returns to idle, and the store no longer
  // holds the newest kept run.
  try {
    runs();
  } catch (...) {
    inRun_ = false;
    if (runBegun_) {
      RestoreIdle();
      host_->CloseBatch(false);
      comparison_->Forget();
    }
    if (runQueued_) QueueRun();
    throw;
  }
  FinishRun();
  inRun_ = false;
  if (runQueued_) QueueRun();
}

// The task is what the criterion reads of the input page.
run::RunOutcome TfrmOptimor::RunPage(const InputPage& page) {
  const run::RunOutcome outcome = RunTuning({task_, settings_, state_, ProcessTrajectory()}, page, *host_);
  const MethodEntry& method = MethodOfItem(page.method);
  const bool failed = outcome.methodEnd == search::MethodEnd::kFailed;
  comparison_->KeepRun(
      CriterionIdentity(task_), EmptyComparison(page),
      compare::RowOfRun(method, outcome, LastRunIterations(failed), page.step, kAccuracyList, page.accuracy),
      plotSource_.get());
  return outcome;
}

store::IterationTable TfrmOptimor::LastRunIterations(bool failed) const {
  return TunivarIterationTable(ProcessTrajectory(), {task_, state_.currentIteration, failed});
}

const compare::ComparisonTable* TfrmOptimor::Comparison() const { return comparison_->Comparison(); }

// The inputs were accepted: the level lines' objective, then the page, the
// plot and the menus a run must not meet, the progress bar's range and the
// stop caption.
void TfrmOptimor::BeginRun() {
  runBegun_ = true;
  runReports_.clear();
  // The level lines show the criterion of this run's task.
  plot_->SetLevelObjective(CriterionLevelObjective(task_), CriterionIdentity(task_));
  tsData->setEnabled(false);
  plot_->EnableGraph(false);
  // The rules' markers of this run's plant (the plot draws nothing now).
  plottedTask_ = task_;
  UpdateRuleMarkers();
  SetMenusEnabled(false);
  progress_->Start(settings_.maxIterations);
  frame_->ShowRunning(true);
  // The store is about to be rewritten.
  runMenus_->SetExportTable(std::nullopt);
}

// The header is written: both plots are marked stale, the read-out hidden,
// and on a narrow window the plot's buttons too.
void TfrmOptimor::AfterHeader() {
  MarkPlotsStale();
  plot_->HideReadout();
  plot_->ResetReplay();
  if (width() < plot_->Config().page.buttonsMinWindowWidth) {
    plot_->DrawButton()->hide();
    plot_->ZoomButton()->hide();
  }
}

void TfrmOptimor::OfferExport(std::optional<search::MethodEnd> end) {
  if (!end) return;
  runMenus_->SetExportTable(LastRunIterations(*end == search::MethodEnd::kFailed));
}

// The idle state, also when a run is abandoned by an error.
void TfrmOptimor::RestoreIdle() {
  state_.running = false;
  frame_->ShowRunning(false);
  tsData->setEnabled(true);
  SetMenusEnabled(true);
  plot_->EnableGraph(true);
  ShowProgress(false);
}

// After the time line: the frame's steps of a run's end, with miCopy
// following hasResult_ and the reports gathered during the run.
void TfrmOptimor::FinishRun() {
  frame_->FinishRun({.log = host_.get(),
                     .drawable = true,
                     .autoScale = miAutoScale->isChecked(),
                     .autoSave = runMenus_->AutoSave()->isChecked(),
                     .ownSteps =
                         [this] {
                           miCopy->setEnabled(hasResult_);
                           // The comparison page shown keeps up with the result.
                           if (frame_->PageControl()->currentWidget() == tsRules) rulesPage_->Shown();
                         },
                     .saveResult = [this] { miSaveResultClick(); },
                     .reports = std::exchange(runReports_, {})});
}

void TfrmOptimor::QueueRun() {
  QTimer::singleShot(0, this, [this] { ui::Guarded(this, [this] { StartQueuedRun(); }); });
}

void TfrmOptimor::StartQueuedRun() {
  // The run that deferred it is still finishing (its save offer, say):
  // this one waits for it to end.
  if (inRun_) {
    runQueued_ = true;
    return;
  }
  runQueued_ = false;
  btnCalcClick();
}

void TfrmOptimor::ShowProgress(bool visible) { progress_->ShowProgress(visible); }

void TfrmOptimor::UpdateTimerTimer() {
  // The lines gathered since the last tick appear, the batch staying open;
  // then the speed, the bar and the counter.
  host_->ShowBatch();
  progress_->Tick(state_);
}

void TfrmOptimor::SetMenusEnabled(bool enabled) {
  // A menu turned off turns off its items' shortcuts too.
  miFile->setEnabled(enabled);
  miMax->setEnabled(enabled);
}

void TfrmOptimor::MarkPlotsStale() {
  plot_->WriteOverPicture(ProcessPlot::kStaleNoticeX, ProcessPlot::kStaleNoticeY, ProcessPlot::StaleNotice(),
                          plot::kMaroon);
  process_->WriteStaleNotice();
}

void TfrmOptimor::miCopyClick() {
  tsData->ShowSetting(FormatPattern(task_.KpOpt, settings_.numberFormat),
                      FormatPattern(task_.TpOpt, settings_.numberFormat));
}

void TfrmOptimor::miSaveResultClick() { runMenus_->SaveResult(); }

}  // namespace veltrane::looptuner
