// SPDX-License-Identifier: GPL-3.0-or-later
// A menu as the user reads it.
#pragma once

#include <QAction>
#include <QMenu>
#include <QStringList>

namespace veltrane::testing {

// The items' captions in order, "-" for a separator, " (hidden)" after an
// item that is not shown.
inline QStringList Captions(const QMenu* menu) {
  QStringList items;
  for (QAction* action : menu->actions())
    items << (action->isSeparator() ? QStringLiteral("-") : action->text()) + (action->isVisible() ? "" : " (hidden)");
  return items;
}

}  // namespace veltrane::testing
