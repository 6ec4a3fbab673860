// A menu turned off for a while (the File menu during a run) with its
// shortcuts: Qt fires an item's shortcut whatever the state of the menu that
// shows it, so turning off the menu alone would leave Ctrl+O working.
#pragma once

#include <QAction>
#include <QMenu>

namespace veltrane::ui {

// The menu, every item in it and every submenu's items, on or off together.
inline void SetMenuEnabled(QMenu* menu, bool enabled) {
  menu->setEnabled(enabled);
  menu->menuAction()->setEnabled(enabled);
  for (QAction* action : menu->actions()) {
    action->setEnabled(enabled);
    if (QMenu* submenu = action->menu()) SetMenuEnabled(submenu, enabled);
  }
}

}  // namespace veltrane::ui
