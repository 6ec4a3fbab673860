// SPDX-License-Identifier: GPL-3.0-or-later
// The application object of both programs: whatever exception gets past
// the guarded handlers (shell/ui/guarded.h) is caught here and shown in the
// standard error report while the window keeps running.
#pragma once

#include <QApplication>

namespace veltrane::frame {

class GuardedApplication : public QApplication {
 public:
  GuardedApplication(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace veltrane::frame
