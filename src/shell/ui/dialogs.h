// SPDX-License-Identifier: GPL-3.0-or-later
// Message boxes, file dialogs and the beep, behind one replaceable interface.
//
// Every modal question the windows ask goes through Dialogs(), so that tests
// install a scripted implementation and never block on a modal window.
#pragma once

#include <QString>
#include <cstdint>
#include <filesystem>
#include <optional>

class QWidget;

namespace veltrane::ui {

enum class MessageIcon { Information, Warning, Error, Question };
enum class MessageButtons { Ok, YesNo };
enum class MessageAnswer { Ok, Yes, No };

struct FileDialogRequest {
  QString title;
  // Filter entries in the "Description|pattern|Description|pattern" form that
  // the programs' texts use; the implementation turns it into its own form.
  QString filter;
  QString defaultSuffix;  // without the dot; "txt"
  QString initialName;    // proposed file name, may be empty
  // The folder the dialog opens in, initialName proposed there; empty: the
  // process's working directory.
  QString folder;
  bool confirmOverwrite = true;
  // A name typed without extension gets that of the filter chosen (its
  // first pattern's, unless it is "*"); defaultSuffix until one is chosen.
  bool suffixFollowsFilter = false;
};

class UserDialogs {
 public:
  virtual ~UserDialogs() = default;
  virtual MessageAnswer Message(QWidget* owner, const QString& caption, const QString& text, MessageIcon icon,
                                MessageButtons buttons) = 0;
  // The chosen path, or nothing when the user cancelled.
  virtual std::optional<QString> SaveFileName(QWidget* owner, const FileDialogRequest& request) = 0;
  virtual std::optional<QString> OpenFileName(QWidget* owner, const FileDialogRequest& request) = 0;
  virtual void Beep(int frequencyHz, int durationMs) = 0;
};

// The implementation in force: Qt's own widgets unless a test replaced it.
UserDialogs& Dialogs();
// Installs `dialogs` (not owned); nullptr restores Qt's implementation.
void SetDialogs(UserDialogs* dialogs);

// A name a dialog gave as the file system's path (its own encoding of file
// names).
std::filesystem::path FilePath(const QString& name);

// While it lives, the wait cursor over the application: a file that takes a
// moment to make and write.
class WaitCursor {
 public:
  WaitCursor();
  ~WaitCursor();
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

// "A|a|B|b" -> "A;;B" with the patterns checked against the descriptions,
// as QFileDialog expects its filters.
QString QtFilter(const QString& pipeFilter);

// The standard error report for an error that no handler caught: an error
// box owned by `owner` with the application's name as caption.
void ShowErrorReport(QWidget* owner, const QString& message);
// How many standard error reports have been shown so far.
std::uint64_t ErrorReportsShown();

}  // namespace veltrane::ui
