// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/frame/run_menus.h"

#include <QAction>
#include <QMenu>
#include <string_view>
#include <vector>

#include "shell/frame/comparison_page.h"
#include "shell/frame/instruction_window.h"
#include "shell/store/file_io.h"
#include "shell/store/file_names.h"
#include "shell/ui/dialogs.h"
#include "shell/ui/file_folders.h"
#include "shell/ui/guarded.h"
#include "shell/ui/log_view.h"
#include "shell/ui/object_names.h"

namespace veltrane::frame {

// Builds the run-related menu items and carries out saving and exporting for them. Clicks lead
// either to this class's own commands or to the window's handlers, which are tested for being
// empty at the time of the click. Export has two sources, a table owned here and a comparison page
// only pointed to, and the page wins while it is set. AddAutoSave and AddPriorityMenu must have
// run before ApplyStoredOptions, which uses their items.
RunMenus::RunMenus(QWidget* window, const ui::LogView& log, RunMenuCaptions captions, Handlers handlers)
    : QObject(window), window_(window), log_(log), captions_(std::move(captions)), handlers_(std::move(handlers)) {}

void RunMenus::AddResultItems(QMenu* file) {
  QAction* save = ui::Named(file->addAction(captions_.saveResult), "miSaveResult");
  save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
  ui::ConnectGuarded(save, &QAction::triggered, window_, [this] { SaveResult(); });
  miExport = ui::Named(file->addAction(captions_.exportResult), "miExport");
  // A table or page may have been set before this item existed; the setters skip a missing item,
  // so its state is worked out here.
  miExport->setEnabled(HasExport());
  ui::ConnectGuarded(miExport, &QAction::triggered, window_, [this] { ExportResult(); });
}

void RunMenus::AddAutoSave(QMenu* settings) {
  miAutoSave = ui::Named(settings->addAction(captions_.autoSave), "miAutoSave");
  miAutoSave->setCheckable(true);
  ui::ConnectGuarded(miAutoSave, &QAction::triggered, window_, [this] {
    if (handlers_.autoSaveChanged) handlers_.autoSaveChanged(miAutoSave->isChecked());
  });
}

void RunMenus::AddPriorityMenu(QMenu* settings) {
  QMenu* menu = ui::Named(settings->addMenu(captions_.priorityMenu), "N1");
  priority_ = new PriorityMenu(menu, captions_.priority, [this](int tag) {
    // PriorityMenu connects its items without a guard, so the handler is guarded here.
    ui::Guarded(window_, [&] {
      if (handlers_.storePriority) handlers_.storePriority(tag);
    });
  });
}

void RunMenus::AddIterationLimitMenu(QMenu* settings) {
  QMenu* menu = ui::Named(settings->addMenu(captions_.iterationLimitMenu), "miMax");
  limits_ = new IterationLimitMenu(menu, [this](int tag, const QString& caption) {
    ui::Guarded(window_, [&] {
      if (handlers_.limitChosen) handlers_.limitChosen(tag, caption);
    });
  });
}

void RunMenus::AddHelpItems(QMenu* help) {
  const bool offersInstruction = !captions_.instructionText.isEmpty();
  QAction* instruction = ui::Named(help->addAction(captions_.instruction), "miInstruction");
  instruction->setVisible(offersInstruction);
  ui::ConnectGuarded(instruction, &QAction::triggered, window_,
                     [this] { ShowInstruction(window_, captions_.instructionText); });
  help->addSeparator()->setVisible(offersInstruction);
  QAction* about = ui::Named(help->addAction(captions_.about), "miAbout");
  ui::ConnectGuarded(about, &QAction::triggered, window_, [this] { ShowAbout(window_, captions_.aboutTexts); });
}

void RunMenus::SaveResult() const {
  // These are views, not copies, so the log's lines must stay unchanged until SaveResultCommand
  // returns, its dialog included.
  std::vector<std::string_view> lines;
  lines.reserve(log_.LineCount());
  for (std::size_t i = 0; i < log_.LineCount(); ++i) lines.push_back(log_.Line(i));
  SaveResultCommand(window_, captions_.resultFilter, lines);
}

void RunMenus::ApplyStoredOptions(const store::ShellOptions& options) {
  // setChecked does not emit triggered, so loading the option does not store it again.
  miAutoSave->setChecked(options.autoSave);
  // Any other stored value leaves the menu at its initial Normal. Choose also applies the idle
  // priority and hands it to the store handler once more.
  if (options.priority == static_cast<int>(PriorityClass::Idle)) priority_->Choose(PriorityClass::Idle);
}

void RunMenus::SetExportTable(std::optional<store::IterationTable> table) {
  exportTable_ = std::move(table);
  if (miExport != nullptr) miExport->setEnabled(HasExport());
}

void RunMenus::SetExportPage(const ComparisonPage* page) {
  // The pointer is not owned: it must be set to null before the page is destroyed.
  exportPage_ = page;
  if (miExport != nullptr) miExport->setEnabled(HasExport());
}

void RunMenus::ExportResult() const {
  if (!HasExport()) return;
  ui::FileDialogRequest request;
  request.title = captions_.exportTitle;
  request.filter = captions_.exportFilter;
  request.defaultSuffix = QStringLiteral("csv");
  // The base name comes from the same function as the saved result's, with the extension added
  // here.
  request.initialName = QString::fromStdString(store::DefaultResultFileName() + ".csv");
  request.confirmOverwrite = true;
  const std::optional<QString> chosen = ui::ChooseSaveFile(window_, ui::FileKind::Export, request);
  if (!chosen) return;
  // The largest run's table takes a moment to make and write.
  const ui::WaitCursor wait;
  // The page takes precedence even when a run's table is present; without a page, the check at the
  // top has required a table.
  if (exportPage_ != nullptr) {
    store::ReplaceFile(ui::FilePath(*chosen), exportPage_->Csv());
  } else {
    store::SaveIterationTable(ui::FilePath(*chosen), *exportTable_);
  }
}

}  // namespace veltrane::frame
