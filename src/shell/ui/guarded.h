// SPDX-License-Identifier: GPL-3.0-or-later
// No exception crosses the event loop: a handler's body runs guarded, and
// what it raises goes to the standard error report owned by its window,
// which keeps running.
#pragma once

#include <QObject>
#include <QString>
#include <exception>
#include <functional>
#include <utility>

class QWidget;

namespace veltrane::ui {

// The message the standard error report shows for a caught exception: a
// failed save or settings write in the program's language (file_errors.h).
QString ErrorText(const std::exception_ptr& error);

// Shows the standard error report for the exception being handled.
void ReportCurrentError(QWidget* owner);

// Runs `body`; an exception it raises goes to the standard error report
// owned by `owner`. Returns false when `body` raised.
template <typename Body>
bool Guarded(QWidget* owner, Body&& body) {
  try {
    std::forward<Body>(body)();
    return true;
  } catch (...) {
    ReportCurrentError(owner);
    return false;
  }
}

// Connects `signal` of `sender` to `handler`, run guarded for `window` (the
// receiver, so the connection ends with it). The signal's arguments are not
// passed on: a handler reads what it needs from its controls.
template <typename Sender, typename Signal, typename Handler>
QMetaObject::Connection ConnectGuarded(Sender* sender, Signal signal, QWidget* window, Handler handler) {
  return QObject::connect(sender, signal, window, [window, handler = std::move(handler)] { Guarded(window, handler); });
}

// The same for a handler that is a member function of the window.
template <typename Sender, typename Signal, typename Window>
QMetaObject::Connection ConnectGuarded(Sender* sender, Signal signal, Window* window, void (Window::*handler)()) {
  return ConnectGuarded(sender, signal, window, [window, handler] { (window->*handler)(); });
}

// The same for a handler that is a member function of a part of a window (a
// page): the part is the receiver, and the report is owned by the window the
// part is in when the signal comes.
template <typename Sender, typename Signal, typename Part>
QMetaObject::Connection ConnectGuardedInWindow(Sender* sender, Signal signal, Part* part, void (Part::*handler)()) {
  return QObject::connect(sender, signal, part,
                          [part, handler] { Guarded(part->window(), [part, handler] { (part->*handler)(); }); });
}

}  // namespace veltrane::ui
