// SPDX-License-Identifier: GPL-3.0-or-later
// A window's export command as the user gives it: the path chosen in its
// save dialog, then the file it wrote.
#pragma once

#include <QAction>
#include <QFile>
#include <QString>
#include <QWidget>
#include <string>

#include "support/scripted_dialogs.h"
#include "support/test_files.h"

namespace veltrane::testing {

// What the export of `window` (its miExport) writes to `path`; "" when it
// writes nothing there.
inline std::string ExportTo(QWidget& window, ScriptedDialogs& dialogs, const QString& path) {
  dialogs.files.push_back(path);
  window.findChild<QAction*>(QStringLiteral("miExport"))->trigger();
  return FileBytes(path).toStdString();
}

}  // namespace veltrane::testing
