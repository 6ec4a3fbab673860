// SPDX-License-Identifier: GPL-3.0-or-later
// DataPage: Optimor's input page tsData. It holds every input of a run and
// turns them, as they are left or chosen, into the run's settings (step,
// accuracy, number format) and into the formula evaluator's formula and
// variables; a run reads the rest of it through Contents(). What the page's
// changes mean for the rest of the window (its caption, the calculate
// button, the copy command, the plot page) the window does in its hooks.
//
// Controls carry their names as object names; the handlers are public so
// that the window and a test can run them as their events would.
#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "minimizer/optimor_inputs.h"
#include "minimizer/optimor_run_data.h"

class QComboBox;
class QRadioButton;
class QSpinBox;

namespace veltrane::formula {
class TFormulaEvaluator;
}
namespace veltrane::ui {
class FormulaPicture;
}

namespace veltrane::minimizer {

class InitPointGrid;

// The window's part of the page's handlers; each runs inside the handler,
// so what it raises goes where the handler's failure goes.
struct DataPageHooks {
  // Last in seXCountChange, with the count, 1..8: the window's copy command
  // and plot page follow it.
  std::function<void(int count)> countChanged;
  // First in cbMethodChange, with the text of the item chosen ("" for
  // none): the window's caption and calculate button.
  std::function<void(const QString& method)> methodChosen;
};

class DataPage : public QWidget {
  Q_OBJECT
 public:
  // The page sets the formula and variables of `function` and the step,
  // accuracy and number format of `settings`, which outlive it.
  DataPage(formula::TFormulaEvaluator& function, SearchSettings& settings, DataPageHooks hooks,
           QWidget* parent = nullptr);

  void seXCountChange();
  void cbMethodChange();
  void SetFunction();
  // Throws EConvertError when the step text is not a number.
  void SetStep();
  void SetAccuracy();
  void imgDeltaClick();
  void imgEpsilonClick();

  // What the page holds now.
  InputPage Contents() const;
  // FormShow's part: the stored step, accuracy and method, then the formula,
  // the method and the accuracy applied.
  void ShowStored(const InputPage& stored);
  // A data file's inputs, in the order of the file's rules (a changed count
  // rebuilds the start point first), each applied as its handler does.
  void ShowLoaded(const InputPage& loaded);
  // The start point's values from x1 on, as far as both the grid and
  // `values` go.
  void SetStartValues(const std::vector<std::string>& values);
  // At a run's start: a formula text not yet in the history goes first.
  void RememberFormula();
  // rbEpsilon is checked: the gradient methods stop on the point's change.
  bool PointChange() const;
  // seXCount's value: the level lines are of a formula of two variables.
  int VariableCount() const;
  // The last control in the tab order; the window hands the focus on from it.
  QWidget* LastControl() const;

 private:
  formula::TFormulaEvaluator& function_;
  SearchSettings& settings_;
  DataPageHooks hooks_;
  bool loadingDataFile_ = false;  // ShowLoaded is replacing the inputs
  int methodMove_ = 0;            // -1 / +1 while a key or the wheel moves cbMethod's selection up / down

  QSpinBox* seXCount = nullptr;
  QComboBox* cbMethod = nullptr;
  QComboBox* cbFunction = nullptr;
  InitPointGrid* sgInitX = nullptr;
  QComboBox* cbStep = nullptr;
  QRadioButton* rbDelta = nullptr;
  QRadioButton* rbEpsilon = nullptr;
  ui::FormulaPicture* imgDelta = nullptr;
  ui::FormulaPicture* imgEpsilon = nullptr;
  ui::FormulaPicture* imgD = nullptr;
  ui::FormulaPicture* imgH = nullptr;
  QComboBox* cbAccuracy = nullptr;
};

}  // namespace veltrane::minimizer
