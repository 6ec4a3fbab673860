// No exception ever crosses the event loop: handler bodies run guarded, and
// the application object catches whatever still gets through, showing it in
// the standard error report while the window keeps running.
#pragma once

#include <QApplication>
#include <exception>
#include <utility>

namespace veltrane::info {

// The message the standard error report shows for a caught exception.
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

class GuardedApplication : public QApplication {
 public:
  GuardedApplication(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace veltrane::info
