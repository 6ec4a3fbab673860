// btnCalcClick and what a run needs of the window: the host of the methods,
// the progress display and its timer, the copy of the final point.
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>

#include "minimizer/run_sequence.h"
#include "minimizer/window/init_point_grid.h"
#include "minimizer/window/optimor_window.h"
#include "shell/core/numtext.h"
#include "shell/ui/dialogs.h"
#include "shell/ui/event_pump.h"
#include "shell/ui/log_view.h"

namespace veltrane::minimizer {

// The methods reach the window through this: lines go to the log (which
// repaints on the progress timer), events run at most every few
// milliseconds, the criterion comes from the radio buttons.
class TfrmOptimor::RunHost final : public search::SearchHost {
 public:
  explicit RunHost(TfrmOptimor& window) : window_(window) {}

  void AppendLine(std::string_view line) override { window_.memoResult->AppendLine(line); }
  void ProcessEvents() override { window_.pump_->Pump(); }
  bool PointChangeCriterion() override { return window_.rbEpsilon->isChecked(); }

 private:
  TfrmOptimor& window_;
};

bool TfrmOptimor::Running() const { return state_.running; }

RunRequest TfrmOptimor::CurrentRequest() const {
  RunRequest request;
  request.methodIndex = cbMethod->currentIndex();
  request.methodText = cbMethod->currentText().toStdString();
  request.formulaText = cbFunction->currentText().toStdString();
  request.variableCount = seXCount->value();
  request.startTexts.clear();
  for (int row = 0; row < sgInitX->RowCount(); ++row) request.startTexts.push_back(sgInitX->Cell(1, row).toStdString());
  request.stepText = cbStep->currentText().toStdString();
  request.accuracyText = cbAccuracy->currentText().toStdString();
  return request;
}

void TfrmOptimor::ShowInputError(const std::string& message) {
  ui::Dialogs().Message(this, QStringLiteral("Optimor - Ошибка!"), QString::fromStdString(message),
                        ui::MessageIcon::Error, ui::MessageButtons::Ok);
}

bool TfrmOptimor::ReadInitialPoint() {
  if (auto error = minimizer::ReadInitialPoint(CurrentRequest(), Trajectory().points[0])) {
    ShowInputError(*error);
    return false;
  }
  return true;
}

void TfrmOptimor::btnCalcClick() {
  // 1. A press during the run only asks the method to stop.
  if (state_.running) {
    state_.abortRequested = true;
    return;
  }
  // 2. The inputs are checked before anything changes.
  const RunRequest request = CurrentRequest();
  if (!ReadInitialPoint()) return;
  if (auto error = CheckStep(request.stepText)) {
    ShowInputError(*error);
    return;
  }
  // 3. The formula history: a text not yet in the list goes first.
  const QString formula = cbFunction->currentText();
  if (cbFunction->findText(formula, Qt::MatchFixedString) < 0) {
    cbFunction->insertItem(0, formula);
    cbFunction->setCurrentIndex(0);
  }
  // 4.-6.
  tsData->setEnabled(false);
  tsGraph->setEnabled(false);
  pbProgress->setMaximum(settings_.maxIterations);
  pbProgress->setValue(0);
  miSettings->setEnabled(false);
  btnCalc->setText(QStringLiteral("Прервать"));

  RunHost host(*this);
  RunContext context{ceFunction, ceFunction2, Differentiator, settings_, state_, Trajectory(), host};
  // Whatever goes wrong from here on, the window returns to idle.
  try {
    RunSteps(request, context);
  } catch (...) {
    RestoreIdle();
    while (memoResult->InUpdate()) memoResult->EndUpdate();
    throw;
  }
}

void TfrmOptimor::RunSteps(const RunRequest& request, RunContext& context) {
  // 7., 9. The header and the resets.
  memoResult->Clear();
  BeginRun(request, context);
  // 8., 10.
  PlotBeforeRun();
  // 11.
  pump_->Force();
  // 12.
  memoResult->BeginUpdate();
  // 13.
  StartClock(request, context);
  // 14.
  if (PageControl->currentWidget() != tsGraph) ShowProgress(true);
  // 15.
  const bool drawable = minimizer::RunMethod(request.methodIndex, context);
  // 16.-18.
  RestoreIdle();
  FinishRun(context);
  // 19. A hidden page has not followed the window's size, so the log is
  // scrolled when its page is shown.
  if (PageControl->currentWidget() == tsResult)
    memoResult->ScrollToEnd();
  else
    scrollLogWhenShown_ = true;
  memoResult->EndUpdate();
  // 20.
  miCopyX->setEnabled(true);
  // 21.
  if (PageControl->currentWidget() == tsData) PageControl->setCurrentWidget(tsResult);
  // 22.
  PlotAfterRun(drawable);
  // 23.
  if (miAutoSave->isChecked()) miSaveResultClick();
}

// Step 16: the idle state, also when a run start is abandoned by an error.
void TfrmOptimor::RestoreIdle() {
  state_.running = false;
  btnCalc->setText(QStringLiteral("Рассчитать"));
  miSettings->setEnabled(true);
  tsData->setEnabled(true);
  tsGraph->setEnabled(true);
  ShowProgress(false);
}

void TfrmOptimor::ShowProgress(bool visible) {
  pbProgress->setVisible(visible);
  lbl0->setVisible(visible);
  lblMax->setVisible(visible);
  lblSpeed->setVisible(visible);
  if (visible)
    UpdateTimer->start();
  else
    UpdateTimer->stop();
}

void TfrmOptimor::UpdateTimerTimer() {
  // 1. The lines gathered since the last tick appear.
  memoResult->ScrollToEnd();
  memoResult->EndUpdate();
  memoResult->BeginUpdate();
  // 2., 3.
  const int done = state_.currentIteration - state_.iterationsAtLastTick;
  lblSpeed->setText(QString::number(2 * done) + QStringLiteral(" итераций/сек"));
  state_.iterationsAtLastTick = state_.currentIteration;
  pbProgress->setValue(state_.currentIteration);
}

void TfrmOptimor::miCopyXClick() {
  const PointVector& last = Trajectory().points[static_cast<size_t>(state_.currentIteration)];
  for (int i = 0; i < settings_.variableCount && i < sgInitX->RowCount(); ++i)
    sgInitX->SetCell(1, i, QString::fromStdString(FormatPattern(last[static_cast<size_t>(i)], settings_.numberFormat)));
}

}  // namespace veltrane::minimizer
