// SPDX-License-Identifier: GPL-3.0-or-later
// Where the programs' windows open: centred on their screen (the position
// the desktop gives otherwise depends on its window manager).
#pragma once

#include <QSize>

class QWidget;

namespace veltrane::ui {

void CentreOnScreen(QWidget& window);
// `size` both the window's first size and its smallest; centred.
void OpenAtMinimumSize(QWidget& window, QSize size);

}  // namespace veltrane::ui
