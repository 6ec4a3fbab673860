// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/frame/table_keys.h"

#include <QAbstractItemView>
#include <QAction>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <utility>

#include "shell/ui/guarded.h"
#include "shell/ui/object_names.h"

namespace veltrane::frame {

// Recognises a table view's copy and menu keys and runs the page's callbacks for them. A key
// arrives first as ShortcutOverride, which is only claimed. The KeyPress that follows acts, either
// copying or going on to PopUpTableMenu.
bool TakeTableKey(QAbstractItemView& view, QEvent* event, const TablePageActions& actions) {
  if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress) return false;
  const auto* key = static_cast<QKeyEvent*>(event);
  const bool copy = key->matches(QKeySequence::Copy);
  const bool menu = key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier;
  if (!copy && !menu) return false;
  // Accepting the ShortcutOverride makes Qt deliver the key as a KeyPress instead of firing a
  // matching shortcut.
  event->accept();
  if (event->type() == QEvent::KeyPress) {
    ui::Guarded(view.window(), [&] {
      if (copy) actions.copy();
      if (menu) PopUpTableMenu(view, actions, view.visualRect(view.currentIndex()).center());
    });
  }
  return true;
}

void PopUpTableMenu(QAbstractItemView& view, const TablePageActions& actions, const QPoint& where) {
  QMenu* menu = actions.createMenu(&view);
  // popup() returns at once, so the menu has to free itself on closing.
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(view.viewport()->mapToGlobal(where));
}

QAction* AddTableCopyItem(QMenu* menu, const QString& caption, const char* name, QWidget* owner,
                          std::function<void()> copy) {
  QAction* item = ui::Named(menu->addAction(caption), name);
  item->setShortcut(QKeySequence::Copy);
  // With owner as the context object, the connection ends when owner is destroyed, so the captured
  // pointer is not used afterwards.
  QObject::connect(item, &QAction::triggered, owner,
                   [owner, copy = std::move(copy)] { ui::Guarded(owner->window(), copy); });
  return item;
}

}  // namespace veltrane::frame
