// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/frame/guarded_application.h"

#include <QWidget>

#include "shell/ui/guarded.h"

namespace veltrane::frame {

// Wraps Qt's event delivery in a catch-all, so an exception from a handler becomes an error report
// and the event counts as handled.
GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    QWidget* owner = QApplication::activeWindow();
    ui::ReportCurrentError(owner);
    return true;
  }
}

}  // namespace veltrane::frame
