// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/frame/run_options.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

#include "shell/store/file_names.h"
#include "shell/store/result_log.h"
#include "shell/ui/dialogs.h"
#include "shell/ui/file_folders.h"

namespace veltrane::frame {

// Provides two exclusive option menus and the command that saves the result log. Each item carries
// its value as the action's data, and the lookups read it back from there, so the action group is
// the only record of the choice. A click on a limit goes straight to the handler with its tag and
// caption. A click on a priority goes through Choose, which other code may also call and which
// checks, applies and perhaps stores it.
IterationLimitMenu::IterationLimitMenu(QMenu* menu, Handler chosen) : QObject(menu), group_(new QActionGroup(this)) {
  group_->setExclusive(true);
  for (const run::IterationLimitItem& item : run::kIterationLimitItems) {
    QAction* action = menu->addAction(QString::fromUtf8(item.caption));
    action->setObjectName(QString::fromLatin1(item.objectName));
    action->setCheckable(true);
    action->setData(item.tag);
    // The item matching the initial limit starts checked, the same constant that gives the
    // progress bar its first range.
    action->setChecked(item.tag == run::kInitialIterationLimit);
    group_->addAction(action);
    // The handler is captured by copy, because the constructor's parameter is gone when a click
    // comes.
    connect(action, &QAction::triggered, this, [action, chosen] {
      action->setChecked(true);
      if (chosen) chosen(action->data().toInt(), action->text());
    });
  }
}

QAction* IterationLimitMenu::Item(int tag) const {
  for (QAction* action : group_->actions())
    if (action->data().toInt() == tag) return action;
  return nullptr;
}

int IterationLimitMenu::CheckedTag() const {
  QAction* checked = group_->checkedAction();
  // 0 means that no item is checked.
  return checked != nullptr ? checked->data().toInt() : 0;
}

PriorityMenu::PriorityMenu(QMenu* menu, const PriorityCaptions& captions, Store store)
    : QObject(menu), group_(new QActionGroup(this)), store_(std::move(store)) {
  struct Entry {
    PriorityClass priority;
    const char* objectName;
    const QString& caption;
    bool offered;
  };
  // All five items are created, but the two not offered are hidden and unconnected. Item still
  // finds them, so Choose can check them from code.
  const Entry entries[] = {
      {PriorityClass::High, "miHighPriority", captions.high, true},
      {PriorityClass::AboveNormal, "miAboveNormalPriority", captions.aboveNormal, false},
      {PriorityClass::Normal, "miNormalPriority", captions.normal, true},
      {PriorityClass::BelowNormal, "miBelowNormalPriority", captions.belowNormal, false},
      {PriorityClass::Idle, "miIdlePriority", captions.idle, true},
  };
  group_->setExclusive(true);
  for (const Entry& entry : entries) {
    QAction* action = menu->addAction(entry.caption);
    action->setObjectName(QString::fromLatin1(entry.objectName));
    action->setCheckable(true);
    action->setData(static_cast<int>(entry.priority));
    action->setVisible(entry.offered);
    action->setChecked(entry.priority == PriorityClass::Normal);
    group_->addAction(action);
    if (entry.offered) {
      // Copied for the lambda, since the entries array ends with the constructor.
      const PriorityClass priority = entry.priority;
      connect(action, &QAction::triggered, this, [this, priority] { Choose(priority); });
    }
  }
}

QAction* PriorityMenu::Item(PriorityClass priority) const {
  for (QAction* action : group_->actions())
    if (action->data().toInt() == static_cast<int>(priority)) return action;
  return nullptr;
}

PriorityClass PriorityMenu::Checked() const {
  QAction* checked = group_->checkedAction();
  return checked != nullptr ? static_cast<PriorityClass>(checked->data().toInt()) : PriorityClass::Normal;
}

void PriorityMenu::Choose(PriorityClass priority) {
  // setChecked emits toggled but not triggered, so this does not call Choose again.
  if (QAction* action = Item(priority)) action->setChecked(true);
  ApplyPriority(priority);
  // Other priorities are applied without being stored: Idle followed by High leaves Idle as the
  // last value handed to the store.
  if (store_ && (priority == PriorityClass::Normal || priority == PriorityClass::Idle))
    store_(static_cast<int>(priority));
}

void SaveResultCommand(QWidget* owner, const QString& filter, std::span<const std::string_view> lines) {
  ui::FileDialogRequest request;
  request.title = QStringLiteral("Сохранить результат в файл...");
  request.filter = filter;
  request.defaultSuffix = QStringLiteral("txt");
  request.initialName = QString::fromStdString(store::DefaultResultFileName());
  request.confirmOverwrite = true;
  const std::optional<QString> chosen = ui::ChooseSaveFile(owner, ui::FileKind::Result, request);
  // Cancelling ends here, before anything is written. Errors from the write below are not caught
  // here and reach the caller.
  if (!chosen) return;
  store::SaveResultLog(ui::FilePath(*chosen), lines);
}

}  // namespace veltrane::frame
