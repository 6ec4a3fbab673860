// SPDX-License-Identifier: GPL-3.0-or-later
// The test side of the dialog interface: every message box and file dialog
// is recorded and answered from a script, so no test blocks on a modal
// window. One QApplication (the guarded one) serves the whole binary.
#pragma once

#include <QString>
#include <deque>
#include <functional>
#include <optional>
#include <ostream>
#include <vector>

#include "shell/ui/dialogs.h"

// Readable failure messages for Qt's strings.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace veltrane::testing {

struct ShownMessage {
  QString caption;
  QString text;
  ui::MessageIcon icon;
  ui::MessageButtons buttons;
};

struct ShownFileDialog {
  bool save;
  ui::FileDialogRequest request;
};

class ScriptedDialogs final : public ui::UserDialogs {
 public:
  ScriptedDialogs() { ui::SetDialogs(this); }
  ~ScriptedDialogs() override { ui::SetDialogs(nullptr); }

  std::vector<ShownMessage> messages;
  std::vector<ShownFileDialog> fileDialogs;
  int beeps = 0;
  // Answers, used in order; when a queue is empty a question is answered
  // No and a file dialog is cancelled.
  std::deque<ui::MessageAnswer> answers;
  std::deque<std::optional<QString>> files;
  // Runs inside every message box or file dialog, as the user (or the
  // dialog's own event loop) would act while it is open.
  std::function<void(const ShownMessage&)> onMessage;
  std::function<void(const ShownFileDialog&)> onFileDialog;

  ui::MessageAnswer Message(QWidget*, const QString& caption, const QString& text, ui::MessageIcon icon,
                            ui::MessageButtons buttons) override {
    messages.push_back({caption, text, icon, buttons});
    if (onMessage) onMessage(messages.back());
    if (buttons == ui::MessageButtons::Ok) return ui::MessageAnswer::Ok;
    if (answers.empty()) return ui::MessageAnswer::No;
    const ui::MessageAnswer answer = answers.front();
    answers.pop_front();
    return answer;
  }
  std::optional<QString> SaveFileName(QWidget*, const ui::FileDialogRequest& request) override {
    fileDialogs.push_back({true, request});
    if (onFileDialog) onFileDialog(fileDialogs.back());
    return NextFile();
  }
  std::optional<QString> OpenFileName(QWidget*, const ui::FileDialogRequest& request) override {
    fileDialogs.push_back({false, request});
    if (onFileDialog) onFileDialog(fileDialogs.back());
    return NextFile();
  }
  void Beep(int, int) override { ++beeps; }

 private:
  std::optional<QString> NextFile() {
    std::optional<QString> file;
    if (!files.empty()) {
      file.swap(files.front());
      files.pop_front();
    }
    return file;
  }
};

}  // namespace veltrane::testing
