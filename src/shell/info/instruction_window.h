// The instruction window: a fixed text on how to use the minimizer, in a
// read-only, word-wrapping text box. A new window is made for every request.
#pragma once

#include <QDialog>

class QPlainTextEdit;

namespace veltrane::info {

class TfrmInstruction : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmInstruction(QWidget* owner);

  static TfrmInstruction* Current();
  // The text the window shows, one entry per line.
  static QString Text();

 private:
  QPlainTextEdit* memoInstruction;
};

// miInstructionClick: a fresh instruction window, shown modally.
void ShowInstruction(QWidget* owner);

}  // namespace veltrane::info
