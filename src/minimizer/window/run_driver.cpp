// btnCalcClick and what a run needs of the window: the host whose hooks are
// the window's part of each step, the progress display and its timer, the
// copy of the final point.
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

// The window's part of a run. Lines go to the log (which repaints on the
// progress timer), events run at most every few milliseconds, the criterion
// comes from the radio buttons.
class TfrmOptimor::RunHost final : public run::RunHost {
 public:
  explicit RunHost(TfrmOptimor& window) : window_(window) {}

  void AppendLine(std::string_view line) override { window_.memoResult->AppendLine(line); }
  void ProcessEvents() override { window_.pump_->Pump(); }
  bool PointChangeCriterion() override { return window_.rbEpsilon->isChecked(); }

  void BeginRun() override { window_.BeginRun(); }
  void ClearLog() override { window_.memoResult->Clear(); }
  void AfterHeader() override { window_.PlotBeforeRun(); }
  void LetEventsRun() override { window_.pump_->Force(); }
  void BeforeMethod() override {
    window_.memoResult->BeginUpdate();
    if (window_.PageControl->currentWidget() != window_.tsGraph) window_.ShowProgress(true);
  }
  void EndRun() override { window_.RestoreIdle(); }

 private:
  TfrmOptimor& window_;
};

bool TfrmOptimor::Running() const { return state_.running; }

InputPage TfrmOptimor::CurrentPage() const {
  InputPage page;
  page.formula = cbFunction->currentText().toStdString();
  page.method = cbMethod->currentIndex();
  page.variableCount = seXCount->value();
  page.startValues.clear();
  for (int row = 0; row < sgInitX->RowCount(); ++row) page.startValues.push_back(sgInitX->Cell(1, row).toStdString());
  page.step = cbStep->currentText().toStdString();
  page.accuracy = cbAccuracy->currentIndex();
  page.pointChange = rbEpsilon->isChecked();
  return page;
}

void TfrmOptimor::ShowInputError(const std::string& message) {
  ui::Dialogs().Message(this, QStringLiteral("Optimor - Ошибка!"), QString::fromStdString(message),
                        ui::MessageIcon::Error, ui::MessageButtons::Ok);
}

void TfrmOptimor::btnCalcClick() {
  // 1. A press during the run only asks the method to stop.
  if (state_.running) {
    state_.abortRequested = true;
    return;
  }
  RunHost host(*this);
  const RunData run{ceFunction, ceFunction2, Differentiator, settings_, state_, Trajectory()};
  RunResult result;
  // Whatever goes wrong from here on, the window returns to idle.
  try {
    result = RunMinimization(run, CurrentPage(), host);
  } catch (...) {
    RestoreIdle();
    while (memoResult->InUpdate()) memoResult->EndUpdate();
    throw;
  }
  // 2. The inputs are checked before anything changes.
  if (result.inputError) {
    ShowInputError(*result.inputError);
    return;
  }
  FinishRun(result.outcome);
}

// Steps 3.-6.
void TfrmOptimor::BeginRun() {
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
}

// Steps 19.-23., after the time line.
void TfrmOptimor::FinishRun(const run::RunOutcome& outcome) {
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
  PlotAfterRun(outcome.EndedWithoutError());
  // 23.
  if (miAutoSave->isChecked()) miSaveResultClick();
}

// Step 16: the idle state, also when a run is abandoned by an error.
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
