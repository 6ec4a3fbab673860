// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/frame/instruction_window.h"

#include <QPlainTextEdit>
#include <QPointer>
#include <QVBoxLayout>

#include "shell/ui/window_placement.h"

namespace veltrane::frame {
namespace {

// Builds a read-only text window and runs it modally: ShowInstruction creates a new one for each
// request, records it here for Current() and blocks in exec() until it closes. The guarded pointer
// becomes null when the window is destroyed.
QPointer<TfrmInstruction> current;

}  // namespace

TfrmInstruction::TfrmInstruction(QWidget* owner, const QString& text)
    : QDialog(owner, Qt::Tool | Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("frmInstruction"));
  setWindowTitle(QStringLiteral("Инструкция по использованию"));
  resize(515, 263);

  memoInstruction = new QPlainTextEdit(this);
  memoInstruction->setObjectName(QStringLiteral("memoInstruction"));
  memoInstruction->setReadOnly(true);
  memoInstruction->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  memoInstruction->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // The button-face colour of the window behind the text.
  QPalette palette = memoInstruction->palette();
  // Base is the role the editor paints behind its text; the colour comes from the same palette, so
  // it follows the user's theme.
  palette.setColor(QPalette::Base, palette.color(QPalette::Window));
  memoInstruction->setPalette(palette);
  memoInstruction->setPlainText(text);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(memoInstruction);

  ui::CentreOnScreen(*this);
}

TfrmInstruction* TfrmInstruction::Current() { return current.data(); }

void ShowInstruction(QWidget* owner, const QString& text) {
  auto* window = new TfrmInstruction(owner, text);
  // exec() deletes a window with this attribute before returning, so nothing may touch it after
  // that call.
  window->setAttribute(Qt::WA_DeleteOnClose);
  current = window;
  window->exec();
}

}  // namespace veltrane::frame
