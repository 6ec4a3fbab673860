// SPDX-License-Identifier: GPL-3.0-or-later
// TfrmOptimor: Tunivar's main window. It holds its pages (the input page
// tsData, a DataPage with the plant, the controller, the criterion and the
// search settings; the transient-response page), the menus, the run and
// the settings; the rest is the window kit: the frame of pages and bottom
// panel with the result log and the trajectory plot
// (shell/frame/window_frame.h), the run menus, and the run contract
// (RunTuning).
//
// One user-interface thread: a run happens inside btnCalcClick and keeps
// the window alive by letting events run once per iteration; re-entrance is
// made safe by the run flags and the disabled controls. A press of the
// calculate button during a trajectory drawing stops the drawing; the run
// starts once the drawing and whatever handler started it have returned.
//
// Controls carry their names as object names; the handlers are public so
// that a test can run them as their events would (the input page's are the
// page's).
#pragma once

#include <QMainWindow>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "looptuner/tuning.h"
#include "looptuner/tunivar_inputs.h"
#include "shell/frame/settings_location.h"
#include "shell/run/run_sequence.h"
#include "shell/store/iteration_csv.h"

class QAction;
class QMenu;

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
namespace veltrane::store {
class TdRegistry;
}

namespace veltrane::looptuner {

class DataPage;
class ProcessPlot;
class RuleItems;
class SettingsPage;

class TfrmOptimor : public QMainWindow {
  Q_OBJECT
 public:
  // The window keeps its settings where `settings` says.
  explicit TfrmOptimor(frame::SettingsLocation settings, QWidget* parent = nullptr);
  ~TfrmOptimor() override;

  // The run.
  void btnCalcClick();
  // miCompareMethods: every method from the page's inputs as one run.
  void miCompareMethodsClick();
  void ShowProgress(bool visible);
  void UpdateTimerTimer();
  void miCopyClick();
  void MarkPlotsStale();
  void SetMenusEnabled(bool enabled);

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
  const TuningTask& Task() const { return task_; }
  // Some search has ended through its iteration checks: KpOpt, TpOpt hold
  // a setting it found.
  bool HasResult() const { return hasResult_; }

 private:
  class RunHost;
  class KeyPreview;

  void BuildPages(const frame::ProgramKit& kit);
  // The parts of the window kit take their texts from `kit`.
  void BuildMenu(const frame::ProgramKit& kit);
  void BuildPlotPages(const frame::ProgramKit& kit);
  // The settings comparison page and the rules' items of the settings menu.
  void BuildRulesPage();
  // The rules' markers on the trajectory: those of the last run's plant
  // while their item is checked, else none.
  void UpdateRuleMarkers();
  void FormCreate(const frame::ProgramKit& kit);
  void FormShow();
  // The input page's fields into the task record, as the run reads them.
  const TuningTask& ReadTaskFromPage();

  // The run's steps around the sequence (the host's hooks call them).
  void BeginRun();
  void AfterHeader();
  void RestoreIdle();
  // The last run's iterations for the export, once its method has returned
  // (none when no method ran).
  void OfferExport(std::optional<search::MethodEnd> end);
  void FinishRun();
  // `runs` (a run, a series) as one press of the calculate button, with
  // the idle state restored whatever they raise, and the steps after the
  // time line once.
  void RunAndFinish(const std::function<void()>& runs);
  // One run of `page`, kept for the comparison.
  run::RunOutcome RunPage(const InputPage& page);
  // The last run's iterations, as the export writes them.
  store::IterationTable LastRunIterations(
      bool failed) const;  // A press that a drawing deferred: the run starts once the handler that
  // ran the drawing has returned, never inside it.
  void QueueRun();
  void StartQueuedRun();

  // The frame of pages and bottom panel, the window's central widget.
  frame::WindowFrame* frame_ = nullptr;
  // Controls, named as in the rest of the program.
  DataPage* tsData = nullptr;
  QWidget* tsResult = nullptr;
  QWidget* tsGraph = nullptr;
  QWidget* tsProcess = nullptr;
  QWidget* tsRules = nullptr;

  ui::LogView* memoResult = nullptr;
  plot::TrajectoryPlot* plot_ = nullptr;       // the content of tsGraph
  ProcessPlot* process_ = nullptr;             // the content of tsProcess
  plot::PictureCommands* pictures_ = nullptr;  // save and copy the picture shown
  frame::ProgressPanel* progress_ = nullptr;

  QMenu* miFile = nullptr;
  QMenu* miSettings = nullptr;
  QMenu* miMax = nullptr;
  QAction* miAutoScale = nullptr;
  QAction* miCopy = nullptr;
  frame::RunMenus* runMenus_ = nullptr;
  frame::RunComparison* comparison_ = nullptr;
  std::unique_ptr<SettingsPage> rulesPage_;
  std::unique_ptr<RuleItems> ruleItems_;

  std::unique_ptr<RunHost> host_;
  std::unique_ptr<plot::TrajectorySource> plotSource_;
  const frame::SettingsLocation settingsLocation_;
  // The settings store, from window creation to close.
  std::unique_ptr<store::TdRegistry> registry_;
  // The folders the file dialogs open in, kept in that store.
  ui::FileFolders* folders_ = nullptr;

  // The run data: the task record, the settings and the run flags.
  TuningTask task_;
  SearchSettings settings_ = TunivarSearchSettings();
  RunState state_;
  bool hasResult_ = false;
  // The task of the last run begun: the trajectory's plant, whose rules the
  // markers show.
  std::optional<TuningTask> plottedTask_;
  // Failures of the steps after the search, reported after the time line.
  std::vector<QString> runReports_;
  // A run is under way, its finishing steps included; and it has got past
  // its input checks.
  bool inRun_ = false;
  bool runBegun_ = false;
  // A deferred press waits for the run under way to finish.
  bool runQueued_ = false;
};

}  // namespace veltrane::looptuner
