// btnCalcClick and what a run needs of the window: the host whose hooks are
// the window's part of each step, the progress display's tick, the copy of
// the final point.
#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>

#include "minimizer/minimization_run.h"
#include "minimizer/optimor_iteration_table.h"
#include "minimizer/window/optimor_data_page.h"
#include "minimizer/window/optimor_run_host.h"
#include "minimizer/window/optimor_window.h"
#include "shell/core/numtext.h"
#include "shell/frame/progress_panel.h"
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
  // A press during the run only asks the method to stop.
  if (state_.running) {
    state_.abortRequested = true;
    return;
  }
  const RunData run{ceFunction, ceFunction2, Differentiator, settings_, state_, Trajectory()};
  RunResult result;
  // Whatever goes wrong from here on, the window returns to idle.
  try {
    result = RunMinimization(run, tsData->Contents(), *host_);
  } catch (...) {
    RestoreIdle();
    host_->CloseBatch(false);
    throw;
  }
  // Inputs that do not convert: their message, and the window is as it was.
  if (result.inputError) {
    ShowInputError(*result.inputError);
    return;
  }
  FinishRun(result.outcome);
}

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
  runMenus_->SetExportTable(OptimorIterationTable(
      Trajectory(), {ceFunction.Formula(), VariableNames(settings_.variableCount), state_.currentIteration}));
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
