// SPDX-License-Identifier: GPL-3.0-or-later
// The whole of a window program: the command line read before any window
// exists, the application object, the window and the event loop.
#pragma once

#include <QIcon>
#include <QString>
#include <optional>
#include <variant>

#include "shell/core/file_size_signal.h"
#include "shell/frame/guarded_application.h"
#include "shell/frame/picture_program.h"
#include "shell/frame/program_arguments.h"
#include "shell/frame/session_end.h"
#include "shell/frame/settings_location.h"

namespace veltrane::frame {

// The program's icon as its package installs it: the hicolor theme's PNG
// sizes (or its SVG) under the data folders, what QIcon::fromTheme finds for
// a program's own icon; null when none is installed.
QIcon InstalledProgramIcon(const QString& desktopId);

// The application's names, the desktop's matching of the window to its menu
// entry and icon, and Qt's own dialogs in the window's language.
void SetUpApplication(GuardedApplication& app, const ProgramIdentity& identity);

// `Window` is built on the user's settings store and opens a data file by
// OpenDataFile(path); for --picture it is run as picture_program.h says.
template <class Window>
int RunWindowProgram(int argc, char** argv, const ProgramIdentity& identity) {
  IgnoreFileSizeSignal();
  const auto arguments = ReadProgramArguments(argc, argv, identity);
  if (const int* status = std::get_if<int>(&arguments)) return *status;
  const std::optional<PictureRequest>& picture = std::get<ProgramArguments>(arguments).picture;
  if (picture) ChooseOffscreenPlatform();
  GuardedApplication app(argc, argv);
  SetUpApplication(app, identity);
  if (picture) return WritePictureOfRun<Window>(identity, *std::get<ProgramArguments>(arguments).dataFile, *picture);
  Window window(SettingsLocation::UserStore(identity.settingsKey));
  window.show();
  SessionEnd sessionEnd(window);
  ApplyProgramArguments(std::get<ProgramArguments>(arguments), sessionEnd,
                        [&window](const QString& path) { window.OpenDataFile(path); });
  // The session may have ended in a box that opening the file showed,
  // before the event loop ever ran.
  if (sessionEnd.Ended()) return 0;
  return app.exec();
}

}  // namespace veltrane::frame
