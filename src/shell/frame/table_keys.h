// SPDX-License-Identifier: GPL-3.0-or-later
// What a table page does with its view's keys and its context menu: Ctrl+C
// copies the whole table (not the current cell, as the view has it) and is
// taken before the window's shortcuts see it; Shift+F10 opens the page's
// menu as the menu key does; the menu's copy item has Ctrl+C beside it.
#pragma once

#include <QString>
#include <functional>

class QAbstractItemView;
class QAction;
class QEvent;
class QMenu;
class QPoint;
class QWidget;

namespace veltrane::frame {

struct TablePageActions {
  std::function<void()> copy;                         // the table on the clipboard
  std::function<QMenu*(QWidget* parent)> createMenu;  // the page's context menu
};

// The view's event filter's part: true when `event` was one of the page's
// keys, taken (the page acted on it at the press, guarded for the view's
// window); false: the view has it.
bool TakeTableKey(QAbstractItemView& view, QEvent* event, const TablePageActions& actions);

// The page's menu at `where` in the view's viewport, not waited for,
// deleted when it closes.
void PopUpTableMenu(QAbstractItemView& view, const TablePageActions& actions, const QPoint& where);

// The menu's copy item, named `name`, with Ctrl+C beside it; `copy` runs
// guarded for `owner`'s window.
QAction* AddTableCopyItem(QMenu* menu, const QString& caption, const char* name, QWidget* owner,
                          std::function<void()> copy);

}  // namespace veltrane::frame
