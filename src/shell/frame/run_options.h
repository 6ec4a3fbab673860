// SPDX-License-Identifier: GPL-3.0-or-later
// The menus around a run that both programs carry: the iteration limit and
// the process priority. The handlers' effects on the program's own data
// (the limit, the progress label, the stored priority) are the caller's.
#pragma once

#include <QObject>
#include <QString>
#include <array>
#include <functional>
#include <span>
#include <string_view>

#include "shell/frame/process_priority.h"
#include "shell/run/run_settings.h"

class QAction;
class QActionGroup;
class QMenu;
class QWidget;

namespace veltrane::frame {

// The nine exclusive radio items of the iteration-limit menu.
class IterationLimitMenu : public QObject {
  Q_OBJECT
 public:
  // OnMaxStepClick's own part: `chosen` receives the item's tag and caption
  // after the item has been checked.
  using Handler = std::function<void(int tag, const QString& caption)>;
  IterationLimitMenu(QMenu* menu, Handler chosen);

  QAction* Item(int tag) const;  // nullptr for a tag no item has
  int CheckedTag() const;

 private:
  QActionGroup* group_;
};

struct PriorityCaptions {
  QString high, aboveNormal, normal, belowNormal, idle;
};

// The exclusive radio items of the priority menu: high, normal and idle,
// and the two hidden items between them that offer nothing.
class PriorityMenu : public QObject {
  Q_OBJECT
 public:
  // `store` writes the registry value Priority; the normal and idle items
  // call it with their tags, the high item never does.
  using Store = std::function<void(int tag)>;
  PriorityMenu(QMenu* menu, const PriorityCaptions& captions, Store store);

  QAction* Item(PriorityClass priority) const;
  PriorityClass Checked() const;
  // What choosing the item does: check it, apply the class (a refused change
  // is silent; the check mark moves anyway), store normal and idle.
  void Choose(PriorityClass priority);

 private:
  QActionGroup* group_;
  Store store_;
};

// miSaveResultClick: offers the save dialog ("Сохранить результат в файл...",
// a fresh "result_" + date-time name, default extension "txt", `filter` of
// the program; in the folder of the last result, ui::FileKind::Result) and
// writes the lines as Windows-1251 text with CR LF, replacing the file all
// or nothing. Cancelling writes nothing. A failed write raises
// EFileWriteError (the old file is then unchanged).
void SaveResultCommand(QWidget* owner, const QString& filter, std::span<const std::string_view> lines);

}  // namespace veltrane::frame
