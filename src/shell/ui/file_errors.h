// SPDX-License-Identifier: GPL-3.0-or-later
// What a window says when a file could not be read or written: the step
// that failed and the reason (store::FileFault) in the program's language,
// from a table of texts the program installs. Without one, the stores' own
// English texts, as the command-line tools print them.
#pragma once

#include <QString>
#include <vector>

#include "shell/store/file_io.h"
#include "shell/store/registry.h"

namespace veltrane::ui {

struct FileErrorTexts {
  // A save that failed, by its step: %1 the file, %2 the reason.
  QString cannotCreate;
  QString cannotWrite;
  QString cannotReplace;
  QString cannotReadBeforeWrite;  // the file there could not be read, so it was not written over
  // A settings write that failed: %1 the value's name, %2 the settings
  // file, %3 the reason.
  QString cannotWriteSettings;

  struct Reason {
    int error;  // errno
    QString text;
  };
  // An error number missing here is said in the system's own words.
  std::vector<Reason> reasons;
  QString missingFile;     // ENOENT while reading; while writing it is the folder that is missing
  QString notRegularFile;  // a folder, a device or a pipe
  QString aboveReadLimit;  // %1 the file's size, %2 the limit, in bytes
  QString unknownReason;   // a settings write whose reason could not be found
};

// The texts the program's windows speak from now on; installed again when
// the language changes.
void SetFileErrorTexts(FileErrorTexts texts);
// Back to the stores' English texts.
void ClearFileErrorTexts();

// The reason alone: "на диске нет места".
QString FileFaultReason(const store::FileFault& fault);
// The whole message of a failed save, or of a settings write.
QString FileWriteMessage(const store::EFileWriteError& error);
QString SettingsWriteMessage(const store::ERegistryError& error);

}  // namespace veltrane::ui
