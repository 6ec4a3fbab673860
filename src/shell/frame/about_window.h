// SPDX-License-Identifier: GPL-3.0-or-later
// The About window: the program's name and version, a line on what it
// does, and an OK button that is both default and cancel (Enter and Escape
// close it). A new window is made for every request.
#pragma once

#include <QDialog>

namespace veltrane::frame {

struct AboutTexts {
  QString program;      // name and version, e.g. "Example 1.0"
  QString description;  // one line on what the program does
};

class TfrmAbout : public QDialog {
  Q_OBJECT
 public:
  TfrmAbout(QWidget* owner, const AboutTexts& texts);

  // The window of the current request while it is shown, else nullptr.
  static TfrmAbout* Current();

 private:
  void btnOKClick();
};

// miAboutClick: a fresh About window, shown modally, released when closed.
void ShowAbout(QWidget* owner, const AboutTexts& texts);

}  // namespace veltrane::frame
