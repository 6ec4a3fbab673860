// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/ui/console_dialogs.h"

#include <QByteArray>
#include <cstdio>
#include <utility>

namespace veltrane::ui {

// Answers a window's dialogs without waiting: messages go to standard error and file dialogs give
// no name. The constructor installs the object and the destructor passes null, not an earlier
// object, so two lifetimes must not overlap.
ConsoleDialogs::ConsoleDialogs(QString command) : command_(std::move(command)) { SetDialogs(this); }

ConsoleDialogs::~ConsoleDialogs() { SetDialogs(nullptr); }

MessageAnswer ConsoleDialogs::Message(QWidget*, const QString&, const QString& text, MessageIcon,
                                      MessageButtons buttons) {
  Say(text);
  // Declines only a Yes/No question; any other set of buttons gets Ok.
  return buttons == MessageButtons::YesNo ? MessageAnswer::No : MessageAnswer::Ok;
}

std::optional<QString> ConsoleDialogs::SaveFileName(QWidget*, const FileDialogRequest&) { return std::nullopt; }

std::optional<QString> ConsoleDialogs::OpenFileName(QWidget*, const FileDialogRequest&) { return std::nullopt; }

void ConsoleDialogs::Beep(int, int) {}

void ConsoleDialogs::Say(const QString& text) const {
  // A box's text may run over several lines; each stays one line here.
  const QByteArray line =
      (command_ + QStringLiteral(": ") + QString(text).replace(QLatin1Char('\n'), QLatin1Char(' '))).toUtf8() + '\n';
  std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), stderr);
  std::fflush(stderr);
}

}  // namespace veltrane::ui
