// SPDX-License-Identifier: GPL-3.0-or-later
// The end of a window program's session, as the end of a desktop session
// ends it, whatever is open at that moment (--quit-after asks for it):
//   1. every box, dialog and menu closes as if cancelled;
//   2. a run or a drawing under way is asked to stop, as the stop press asks;
//   3. once nothing is under way and the loops of what was closed have
//      returned, the window closes as a close request closes it (its
//      settings written), and the event loop ends with status 0.
// The steps repeat every few milliseconds until the window has closed: a
// run stops after its iteration, and what it does after (its save offer)
// may open another box, which the next round closes.
#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

class QMainWindow;

namespace veltrane::frame {

class SessionEnd : public QObject {
  Q_OBJECT
 public:
  // `window`: a main window whose central widget is a WindowFrame. `quit`
  // ends the event loop once the window has closed (empty:
  // QCoreApplication::exit(0)).
  explicit SessionEnd(QMainWindow& window, std::function<void()> quit = {});

  // Begins ending the session `afterMs` milliseconds from now.
  void Start(int afterMs);
  // The window has closed this way.
  bool Ended() const { return ended_; }

 private:
  void Step();

  QPointer<QMainWindow> window_;
  std::function<void()> quit_;
  bool ended_ = false;
  bool closing_ = false;  // inside the window's close, which may show a box
};

}  // namespace veltrane::frame
