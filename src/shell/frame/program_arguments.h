// SPDX-License-Identifier: GPL-3.0-or-later
// The command line of both window programs: at most one data file, which
// is opened as the load command opens it (a file manager passes it on a
// double click), --help and --version, for scripted checks a time after
// which the window closes by itself, and --picture, which runs the file's
// task without showing a window and writes a plot page's picture
// (picture_program.h). Read before the application object exists, so that
// --help works without a display.
#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <span>
#include <variant>

#include "shell/frame/picture_request.h"

class QWidget;

namespace veltrane::frame {
class SessionEnd;
}

namespace veltrane::frame {

// Who the program is; each window program hands in its own.
struct ProgramIdentity {
  const char* command;       // "example": the usage's and the version line's name
  const char* dataFileHint;  // "FILE.ext"
  const char* dataFileWhat;  // what the file holds, for the usage text
  const char* application;   // "Example": Qt's application name
  const char* desktopId;     // "org.veltrane.Example": the desktop file's name and the theme icon's
  const char* qtLanguage;    // "ru": the language of Qt's own dialogs, that of the window
  const char* settingsKey;   // the settings store's application (store::TdRegistry)
  // The plot pages --picture writes, the first when --page is not given.
  std::span<const PicturePageName> picturePages;
};

struct ProgramArguments {
  std::optional<QString> dataFile;
  std::optional<int> quitAfterMs;  // --quit-after: close the window after this many milliseconds
  // --picture, with --page and --size.
  std::optional<PictureRequest> picture;
};

// The usage text, ending with a line feed.
QString ProgramUsage(const ProgramIdentity& identity);

// The arguments after the program's name. --help or --version alone prints
// the usage or "<command> <version>" on standard output and gives the exit
// status 0 (1 when standard output cannot be written); wrong usage prints
// what is wrong and the usage on standard error and gives 2.
std::variant<ProgramArguments, int> ReadProgramArguments(int argc, char** argv, const ProgramIdentity& identity);

// Once the window is shown: starts the session's end after --quit-after's
// time, then opens the data file through `open` (which reports a file that
// cannot be read as the load command does, in a box the session's end
// closes when its time comes).
void ApplyProgramArguments(const ProgramArguments& arguments, SessionEnd& sessionEnd,
                           const std::function<void(const QString& path)>& open);

}  // namespace veltrane::frame
