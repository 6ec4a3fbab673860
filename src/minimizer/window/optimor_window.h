// SPDX-License-Identifier: GPL-3.0-or-later
// TfrmOptimor: Optimor's main window. It holds its pages (the input page
// tsData, a DataPage; the result log; the plot page), the menus, the run and
// the settings; the parts both programs' windows share come from the window
// kit (shell/ui, shell/frame): the frame of pages with the result log, the
// log's run host, the progress display, the run menus, Enter's button.
//
// One user-interface thread: a run happens inside btnCalcClick and keeps
// the window alive by letting events run once per iteration; re-entrance is
// made safe by the run flags and the disabled controls.
//
// Controls carry their names as object names; the handlers are public so
// that a test can run them as their events would (the input page's own are
// the page's; the window passes on those a run's tests call).
#pragma once

#include <QMainWindow>
#include <QString>
#include <memory>
#include <string>

#include "formula/formula_differentiator.h"
#include "formula/formula_evaluator.h"
#include "minimizer/minimization_run.h"
#include "minimizer/optimor_inputs.h"
#include "minimizer/optimor_run_data.h"
#include "shell/frame/settings_location.h"
#include "shell/store/iteration_csv.h"

class QAction;
class QMenu;
class QPushButton;
class QTabWidget;

namespace veltrane::compare {
struct ComparisonTable;
}
namespace veltrane::ui {
class FileFolders;
class LogView;
}  // namespace veltrane::ui
namespace veltrane::plot {
class PictureCommands;
class TrajectoryPlot;
class TrajectorySource;
}  // namespace veltrane::plot
namespace veltrane::frame {
struct ProgramKit;
class ProgressPanel;
class RunComparison;
class RunMenus;
class WindowFrame;
}  // namespace veltrane::frame

namespace veltrane::minimizer {

class DataPage;

class TfrmOptimor : public QMainWindow {
  Q_OBJECT
 public:
  // The window keeps its settings where `settings` says.
  explicit TfrmOptimor(frame::SettingsLocation settings, QWidget* parent = nullptr);
  ~TfrmOptimor() override;

  // The input page's handlers of the same names.
  void cbMethodChange();
  void SetFunction();
  void SetAccuracy();

  // The run.
  void btnCalcClick();
  // miCompareMethods: every method from the page's inputs as one run.
  void miCompareMethodsClick();
  void ShowProgress(bool visible);
  void UpdateTimerTimer();
  void miCopyXClick();

  // Menus.
  void miSaveResultClick();
  void miSaveClick();
  void miLoadClick();
  // The load command after its dialog, also for a file named on the command
  // line: a file that cannot be read or holds no inputs of this program is
  // reported and changes nothing (false).
  bool OpenDataFile(const QString& path);
  void OnMaxStepClick(int tag, const QString& caption);

  // The picture commands and their plot pages (a picture made from the
  // command line writes one of them).
  plot::PictureCommands& PagePictures() const { return *pictures_; }

  // The runs kept to compare them as a table, the oldest first (null while
  // none is kept); the comparison's comparisonChanged() says when it changes.
  const compare::ComparisonTable* Comparison() const;
  frame::RunComparison& RunsCompared() const { return *comparison_; }

  // What the window's controls have set, read-only.
  bool Running() const { return state_.running; }
  const SearchSettings& Settings() const { return settings_; }
  const RunState& State() const { return state_; }
  const formula::TFormulaEvaluator& Function() const { return ceFunction; }

 private:
  class RunHost;

  void BuildPages(const frame::ProgramKit& kit);
  void BuildBottomPanel();
  // The parts of the window kit take their texts from `kit`.
  void BuildMenu(const frame::ProgramKit& kit);
  void MakeRunHost();
  void FormCreate(const frame::ProgramKit& kit);
  void FormShow();
  void ShowInputError(const std::string& message);
  // The window's steps of a run before and after the sequence's own.
  void BeginRun();
  void FinishRun(const run::RunOutcome& outcome);
  void RestoreIdle();
  // One run of `page` as the calculate button runs it, kept for the
  // comparison; none when its inputs were refused (their message shown).
  std::optional<run::RunOutcome> RunPage(const InputPage& page);
  void KeepRun(const InputPage& page, const run::RunOutcome& outcome);
  // The last run's iterations, as the export writes them.
  store::IterationTable LastRunIterations() const;
  // The last run's iterations for the export, once its method has returned
  // (none when no method ran).
  void OfferExport(std::optional<search::MethodEnd> end);
  // The plot's part of a run's start: its buttons off, its read-out hidden.
  void PlotBeforeRun();
  // The objective of the plot's level lines: the run's formula.
  void PlotLevelObjective();
  void BuildPlotPage(const frame::ProgramKit& kit);
  void BuildPlotOptionsMenu();
  // Writes of single settings (the registry values of the program).
  void WriteBool(const char* name, bool value);
  void WriteInteger(const char* name, int value);

  // The frame of pages and bottom panel, the window's central widget.
  frame::WindowFrame* frame_ = nullptr;
  // Controls, named as in the rest of the program.
  QTabWidget* PageControl = nullptr;
  DataPage* tsData = nullptr;
  QWidget* tsResult = nullptr;
  QWidget* tsGraph = nullptr;

  ui::LogView* memoResult = nullptr;
  plot::TrajectoryPlot* plot_ = nullptr;       // the content of tsGraph
  plot::PictureCommands* pictures_ = nullptr;  // save and copy the picture shown

  QWidget* pnlBottom = nullptr;
  QPushButton* btnCalc = nullptr;
  frame::ProgressPanel* progress_ = nullptr;

  QMenu* miFile = nullptr;
  QMenu* miSettings = nullptr;
  QAction* miAutoScale = nullptr;
  QAction* miBigPoints = nullptr;
  QAction* miShowPointsDef = nullptr;
  QAction* miShowNumbersDef = nullptr;
  QAction* miCopyX = nullptr;
  frame::RunMenus* runMenus_ = nullptr;
  frame::RunComparison* comparison_ = nullptr;

  std::unique_ptr<RunHost> host_;
  std::unique_ptr<plot::TrajectorySource> plotSource_;
  const frame::SettingsLocation settingsLocation_;
  // The settings store, from window creation to close.
  std::unique_ptr<store::TdRegistry> registry_;
  // The folders the file dialogs open in, kept in that store.
  ui::FileFolders* folders_ = nullptr;

  // The run data: the evaluators of the formula and of the line search's
  // derivative, the differentiator, the settings and the run flags.
  formula::TFormulaEvaluator ceFunction;
  formula::TFormulaEvaluator ceFunction2;
  formula::TFormulaDifferentiator Differentiator;
  SearchSettings settings_ = InitialSettings();
  RunState state_;
};

}  // namespace veltrane::minimizer
