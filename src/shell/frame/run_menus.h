// SPDX-License-Identifier: GPL-3.0-or-later
// The menu items both programs carry around a run, fed by a table of each
// program's captions: saving the result and exporting its iterations,
// automatic saving, the priority and iteration-limit submenus, and the
// instruction and About items. A window adds each group where its own menu
// has it and keeps its own items (data files, plot options) around them.
#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

#include "shell/frame/about_window.h"
#include "shell/frame/run_options.h"
#include "shell/store/iteration_csv.h"
#include "shell/store/registry.h"

class QAction;
class QMenu;
class QWidget;

namespace veltrane::ui {
class LogView;
}

namespace veltrane::frame {

class ComparisonPage;

// What a program's items say and show (its frame::ProgramKit's runMenus).
struct RunMenuCaptions {
  QString saveResult;          // miSaveResult, Ctrl+R
  QString exportResult;        // miExport: the last run's iterations as CSV
  QString exportTitle;         // its save dialog's title
  QString exportFilter;        // and filter
  QString resultFilter;        // the filter of the result's save dialog
  QString autoSave;            // miAutoSave
  QString priorityMenu;        // N1
  PriorityCaptions priority;   // its items
  QString iterationLimitMenu;  // miMax
  QString instruction;         // miInstruction
  QString instructionText;     // its window's text; none: the item and the separator after it are hidden
  QString about;               // miAbout
  AboutTexts aboutTexts;       // what the About window says of the program
};

class RunMenus : public QObject {
  Q_OBJECT
 public:
  // The program's side of the items; an empty one does nothing.
  struct Handlers {
    std::function<void(bool checked)> autoSaveChanged;  // miAutoSaveClick: store AutoSave
    PriorityMenu::Store storePriority;                  // store Priority (normal and idle only)
    IterationLimitMenu::Handler limitChosen;            // OnMaxStepClick: the limit and lblMax
  };
  // `log` is what the result items save. Every handler runs guarded.
  RunMenus(QWidget* window, const ui::LogView& log, RunMenuCaptions captions, Handlers handlers);

  // miSaveResult (Ctrl+R) and miExport, at the end of `file`.
  void AddResultItems(QMenu* file);
  // miAutoSave, checkable.
  void AddAutoSave(QMenu* settings);
  // N1 with its five items, and miMax with its nine.
  void AddPriorityMenu(QMenu* settings);
  void AddIterationLimitMenu(QMenu* settings);
  // miInstruction, a separator, miAbout.
  void AddHelpItems(QMenu* help);

  // miSaveResultClick: the save dialog with a fresh "result_" name, then the
  // log as Windows-1251 text with CR LF, the file replaced all or nothing
  // (EFileWriteError when that fails). Cancelling writes nothing.
  void SaveResult() const;

  // What miExport writes: the last run's table, set when its method has
  // returned; none before the first run and while a run rewrites the store.
  // The item is enabled while there is one.
  void SetExportTable(std::optional<store::IterationTable> table);
  // miExportClick: the save dialog with a fresh "result_" + date-time +
  // ".csv" name, in the folder of the last export (ui::FileKind::Export),
  // then the table as CSV, the file replaced all or nothing (EFileWriteError
  // when that fails). Cancelling writes nothing.
  void ExportResult() const;
  // While `page` is set (the comparison page shows), miExport writes its
  // table (ComparisonPage::Csv) in place of the last run's, with the same
  // dialog, and is enabled; null: the last run's table again.
  void SetExportPage(const ComparisonPage* page);

  // The stored options of these menus: miAutoSave's check, and the idle
  // priority, the only one that survives a restart.
  void ApplyStoredOptions(const store::ShellOptions& options);

  QAction* Export() const { return miExport; }
  QAction* AutoSave() const { return miAutoSave; }
  PriorityMenu& Priority() const { return *priority_; }
  IterationLimitMenu& Limits() const { return *limits_; }
  const RunMenuCaptions& Captions() const { return captions_; }

 private:
  bool HasExport() const { return exportTable_.has_value() || exportPage_ != nullptr; }

  QWidget* window_;
  const ui::LogView& log_;
  RunMenuCaptions captions_;
  Handlers handlers_;
  QAction* miExport = nullptr;
  std::optional<store::IterationTable> exportTable_;
  const ComparisonPage* exportPage_ = nullptr;
  QAction* miAutoSave = nullptr;
  PriorityMenu* priority_ = nullptr;
  IterationLimitMenu* limits_ = nullptr;
};

}  // namespace veltrane::frame
