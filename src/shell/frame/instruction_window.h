// SPDX-License-Identifier: GPL-3.0-or-later
// The instruction window: the program's text on how to use it, in a
// read-only, word-wrapping text box. A new window is made for every request.
#pragma once

#include <QDialog>

class QPlainTextEdit;

namespace veltrane::frame {

class TfrmInstruction : public QDialog {
  Q_OBJECT
 public:
  TfrmInstruction(QWidget* owner, const QString& text);

  static TfrmInstruction* Current();

 private:
  QPlainTextEdit* memoInstruction;
};

// miInstructionClick: a fresh instruction window with `text`, shown modally.
void ShowInstruction(QWidget* owner, const QString& text);

}  // namespace veltrane::frame
