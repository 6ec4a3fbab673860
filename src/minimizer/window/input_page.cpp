// The handlers of the input page tsData.
#include <QAction>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>

#include "minimizer/run_data.h"
#include "minimizer/window/init_point_grid.h"
#include "minimizer/window/optimor_window.h"
#include "shell/ui/formula_picture.h"

namespace veltrane::minimizer {

void TfrmOptimor::seXCountChange() {
  // 1. The point copied back would belong to another count.
  miCopyX->setEnabled(false);
  // 2. The spin box keeps its value within 1..8 itself; clamp for values set
  // from elsewhere all the same.
  const int n = std::clamp(seXCount->value(), 1, kMaxVariables);
  if (n != seXCount->value()) seXCount->setValue(n);
  // 3, 4. A fresh grid of zeros, and the formula checked again against the
  // new variables: a formula of x3 must not go on reading x3 of an earlier
  // run once the count is 2 (its error box shows once). A data file being
  // loaded sets its own formula next, which is checked then.
  sgInitX->SetRowCount(n);
  if (loadingDataFile_) {
    ceFunction.EditVariables() = VariableNames(n);
  } else {
    ceFunction.SetVariables(VariableNames(n));
  }
  // 5. The plot shows two variables and nothing else.
  PageControl->setTabVisible(PageControl->indexOf(tsGraph), n == 2);
}

void TfrmOptimor::cbMethodChange() {
  setWindowTitle(cbMethod->currentText() + QStringLiteral(" - Optimor 1.0"));
  btnCalc->setEnabled(true);
  const int index = cbMethod->currentIndex();
  switch (index) {
    case kSimplestGradientItem:
    case kSteepestDescentItem:
      rbDelta->setEnabled(true);
      rbEpsilon->setEnabled(true);
      imgH->setVisible(false);
      cbStep->setEnabled(index == kSimplestGradientItem);
      break;
    case kBlindSearchItem:
    case kSimplexItem:
      rbDelta->setEnabled(false);
      rbEpsilon->setEnabled(false);
      imgH->setVisible(true);
      cbStep->setEnabled(true);
      break;
    case 0:
    case 3:
      // A group header never stays selected: the method below it is chosen.
      cbMethod->setCurrentIndex(index + 1);
      cbMethodChange();
      return;
    default:
      break;
  }
  imgD->setVisible(imgH->isHidden());
}

void TfrmOptimor::SetFunction() { ceFunction.SetFormula(cbFunction->currentText().toStdString()); }

void TfrmOptimor::SetStep() { run::SetStep(settings_, cbStep->currentText().toStdString()); }

void TfrmOptimor::SetAccuracy() { run::SetAccuracy(settings_, kAccuracyList, cbAccuracy->currentIndex()); }

void TfrmOptimor::imgDeltaClick() { rbDelta->setChecked(true); }

void TfrmOptimor::imgEpsilonClick() { rbEpsilon->setChecked(true); }

}  // namespace veltrane::minimizer
