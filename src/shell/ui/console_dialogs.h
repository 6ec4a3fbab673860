// SPDX-License-Identifier: GPL-3.0-or-later
// The dialogs of a window that runs without its user (a picture made from
// the command line): a message box is a line on standard error and is
// answered at once, Ok or No, as a user who declines; a file dialog is
// cancelled; a beep is silent. Nothing waits for anyone.
#pragma once

#include <QString>
#include <optional>

#include "shell/ui/dialogs.h"

namespace veltrane::ui {

class ConsoleDialogs final : public UserDialogs {
 public:
  // Installed for its life (SetDialogs); each line begins with `command`
  // and ": ".
  explicit ConsoleDialogs(QString command);
  ~ConsoleDialogs() override;
  ConsoleDialogs(const ConsoleDialogs&) = delete;
  ConsoleDialogs& operator=(const ConsoleDialogs&) = delete;

  MessageAnswer Message(QWidget* owner, const QString& caption, const QString& text, MessageIcon icon,
                        MessageButtons buttons) override;
  std::optional<QString> SaveFileName(QWidget* owner, const FileDialogRequest& request) override;
  std::optional<QString> OpenFileName(QWidget* owner, const FileDialogRequest& request) override;
  void Beep(int frequencyHz, int durationMs) override;

  // `text` on standard error as a box's line.
  void Say(const QString& text) const;

 private:
  QString command_;
};

}  // namespace veltrane::ui
