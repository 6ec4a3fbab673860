// TfrmOptimor: Optimor's main window. The input page, the result log, the
// plot page, the bottom panel with the run button and the progress display,
// the main menu, and the handlers that drive a run, keep the settings and
// read and write data files.
//
// One user-interface thread: a run happens inside btnCalcClick and keeps
// the window alive by letting events run once per iteration; re-entrance is
// made safe by the run flags and the disabled controls.
#pragma once

#include <QMainWindow>
#include <QString>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "formula/formula_differentiator.h"
#include "formula/formula_evaluator.h"
#include "minimizer/input_page.h"
#include "minimizer/run_data.h"
#include "minimizer/run_sequence.h"

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QTimer;

namespace veltrane::ui {
class EventPump;
class LogView;
}  // namespace veltrane::ui
namespace veltrane::store {
class TdRegistry;
}  // namespace veltrane::store
namespace veltrane::plot {
class TTrajectoryPlot;
class TrajectorySource;
}  // namespace veltrane::plot
namespace veltrane::info {
class IterationLimitMenu;
class PriorityMenu;
}  // namespace veltrane::info

namespace veltrane::minimizer {

class FormulaPicture;
class TInitPointGrid;

// Where the windows made from now on keep their settings: the user's (no
// path, the default) or the file `path` (tests, the screenshot tool).
void UseSettingsFile(std::optional<std::filesystem::path> path);

class TfrmOptimor : public QMainWindow {
  Q_OBJECT
 public:
  explicit TfrmOptimor(QWidget* parent = nullptr);
  ~TfrmOptimor() override;

  // Input page (tsData).
  void seXCountChange();
  void cbMethodChange();
  void SetFunction();
  // Throws EConvertError when the step text is not a number.
  void SetStep();
  void SetAccuracy();
  void imgDeltaClick();
  void imgEpsilonClick();

  // The run.
  void btnCalcClick();
  bool ReadInitialPoint();
  void ShowProgress(bool visible);
  void UpdateTimerTimer();
  void miCopyXClick();

  // Menus.
  void miSaveResultClick();
  void miAutoSaveClick();
  void miSaveClick();
  void miLoadClick();
  void OnMaxStepClick(int tag, const QString& caption);
  void miAboutClick();
  void miInstructionClick();

  bool Running() const;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  class RunHost;

  void BuildPages();
  void BuildDataPage();
  void BuildBottomPanel();
  void BuildMenu();
  void FormCreate();
  void FormShow();
  // FormCloseQuery: true when the window may close.
  bool FormCloseQuery();
  void FormClose();
  void FormResize();
  void PageControlChange();
  void PressDefaultButton();
  void StorePriority(int tag);
  // What the input page holds now.
  InputPage CurrentPage() const;
  void ShowInputError(const std::string& message);
  // The window's steps of a run before and after the sequence's own.
  void BeginRun();
  void FinishRun(const run::RunOutcome& outcome);
  void RestoreIdle();
  // The plot's part of a run: its buttons and read-out before, and after
  // the run the stale mark, the draw button and the redraw.
  void PlotBeforeRun();
  void PlotAfterRun(bool drawable);
  void BuildPlotPage();
  void BuildPlotOptionsMenu();
  void PlotResize();
  // FormCloseQuery's part: false during a drawing, after asking whether to
  // stop it.
  bool PlotAllowsClose();
  // FormClose's part: no drawing starts any more.
  void PlotClosing();
  // Writes of single settings (the registry values of the program).
  void WriteBool(const char* name, bool value);
  void WriteInteger(const char* name, int value);
  void WriteString(const char* name, const QString& value);

 public:
  // Controls, named as in the rest of the program.
  QTabWidget* PageControl = nullptr;
  QWidget* tsData = nullptr;
  QWidget* tsResult = nullptr;
  QWidget* tsGraph = nullptr;

  QLabel* lblXCount = nullptr;
  QSpinBox* seXCount = nullptr;
  QLabel* lblMethod = nullptr;
  QComboBox* cbMethod = nullptr;
  QLabel* lblEquation = nullptr;
  QComboBox* cbFunction = nullptr;
  QLabel* lblXInit = nullptr;
  TInitPointGrid* sgInitX = nullptr;
  QLabel* lblStep = nullptr;
  QComboBox* cbStep = nullptr;
  QLabel* lblCriteria = nullptr;
  QRadioButton* rbDelta = nullptr;
  QRadioButton* rbEpsilon = nullptr;
  FormulaPicture* imgDelta = nullptr;
  FormulaPicture* imgEpsilon = nullptr;
  FormulaPicture* imgD = nullptr;
  FormulaPicture* imgH = nullptr;
  QComboBox* cbAccuracy = nullptr;

  ui::LogView* memoResult = nullptr;
  plot::TTrajectoryPlot* plot_ = nullptr;  // the content of tsGraph

  QWidget* pnlBottom = nullptr;
  QPushButton* btnCalc = nullptr;
  QProgressBar* pbProgress = nullptr;
  QLabel* lbl0 = nullptr;
  QLabel* lblMax = nullptr;
  QLabel* lblSpeed = nullptr;
  QTimer* UpdateTimer = nullptr;

  QMenu* miFile = nullptr;
  QAction* miSaveResult = nullptr;
  QAction* miExport = nullptr;
  QAction* miLoad = nullptr;
  QAction* miSave = nullptr;
  QMenu* miSettings = nullptr;
  QAction* miAutoScale = nullptr;
  QAction* miBigPoints = nullptr;
  QMenu* miInitial = nullptr;
  QAction* miShowPointsDef = nullptr;
  QAction* miShowNumbersDef = nullptr;
  QAction* miAutoSave = nullptr;
  QMenu* N1 = nullptr;
  QMenu* miMax = nullptr;
  QMenu* miEdit = nullptr;
  QAction* miCopyX = nullptr;
  QMenu* miHelp = nullptr;
  QAction* miInstruction = nullptr;
  QAction* miAbout = nullptr;

 private:
  info::IterationLimitMenu* iterationLimitMenu_ = nullptr;
  info::PriorityMenu* priorityMenu_ = nullptr;
  std::unique_ptr<ui::EventPump> pump_;
  bool scrollLogWhenShown_ = false;
  std::unique_ptr<plot::TrajectorySource> plotSource_;
  QWidget* shownPage_ = nullptr;  // the page before the last page change
  // The settings store, from window creation to close.
  std::unique_ptr<store::TdRegistry> registry_;

 public:
  // The run data: the evaluators of the formula and of the line search's
  // derivative, the differentiator, the settings and the run flags.
  formula::TFormulaEvaluator ceFunction;
  formula::TFormulaEvaluator ceFunction2;
  formula::TFormulaDifferentiator Differentiator;
  SearchSettings settings_ = InitialSettings();
  RunState state_;
};

}  // namespace veltrane::minimizer
