// SPDX-License-Identifier: GPL-3.0-or-later
// DataPage: Tunivar's input page tsData: the plant, the controller, the
// criterion and the search settings. Its exit checks convert one field into
// the task record; the step and accuracy boxes set the run's settings; the
// engineering rule's button suggests the controller's start setting. A run
// reads the rest of it through Contents().
//
// Controls carry their names as object names; the handlers are public so
// that the window and a test can run them as their events would.
#pragma once

#include <QWidget>
#include <string>

#include "looptuner/tuning.h"
#include "looptuner/tunivar_inputs.h"

class QComboBox;
class QLineEdit;
class QRadioButton;
class QToolButton;

namespace veltrane::looptuner {

class DataPage : public QWidget {
  Q_OBJECT
 public:
  // The page converts its fields into `task` and sets the step, accuracy
  // and number format of `settings`, which outlive it.
  DataPage(TuningTask& task, SearchSettings& settings, QWidget* parent = nullptr);

  // A text that is not a number raises EConvertError and leaves the
  // field's number as it was.
  void edKobjExit();
  void edTobjExit();
  void edDelayExit();
  void edKpExit();
  void edTpExit();
  void cbAlfaExit();
  void cbPeriodExit();
  void cbStopTimeExit();
  void SetStep();
  void SetAccuracy();
  void SpeedButton1Click();

  // What the page holds now, as text.
  InputPage Contents() const;
  // The page's fields into the task record, as the run reads them.
  const TuningTask& ReadTask();
  // A data file's inputs: the nine texts, unchecked (the task record is
  // left to the exit checks and the next run), and the accuracy, applied.
  void ShowLoaded(const InputPage& loaded);
  // FormShow's part: the stored inputs as a data file's, and the method.
  void ShowStored(const InputPage& stored);
  // The controller's start setting, as texts (edKp, edTp).
  void ShowSetting(const std::string& Kp, const std::string& Tp);
  // The last control in the tab order; the window hands the focus on from it.
  QWidget* LastControl() const;

 private:
  void BuildObjectGroup();
  void BuildControllerGroup();
  void BuildSearchSettings();

  TuningTask& task_;
  SearchSettings& settings_;

  QLineEdit* edKobj = nullptr;
  QLineEdit* edTobj = nullptr;
  QLineEdit* edDelay = nullptr;
  QLineEdit* edKp = nullptr;
  QLineEdit* edTp = nullptr;
  QToolButton* SpeedButton1 = nullptr;
  QComboBox* cbAlfa = nullptr;
  QComboBox* cbPeriod = nullptr;
  QComboBox* cbStopTime = nullptr;
  QComboBox* cbMethod = nullptr;
  QComboBox* cbStep = nullptr;
  QComboBox* cbAccuracy = nullptr;
  QRadioButton* rbByZ = nullptr;
  QRadioButton* rbByV = nullptr;
};

}  // namespace veltrane::looptuner
