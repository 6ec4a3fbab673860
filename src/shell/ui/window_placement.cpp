// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/ui/window_placement.h"

#include <QScreen>
#include <QWidget>

namespace veltrane::ui {

void CentreOnScreen(QWidget& window) {
  if (QScreen* screen = window.screen()) window.move(screen->availableGeometry().center() - window.rect().center());
}

void OpenAtMinimumSize(QWidget& window, QSize size) {
  window.resize(size);
  window.setMinimumSize(size);
  // Centring reads window.rect(), so it has to follow the resize; the old size would put the
  // window off centre.
  CentreOnScreen(window);
}

}  // namespace veltrane::ui
