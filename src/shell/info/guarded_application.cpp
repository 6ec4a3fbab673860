/*
 * Turns an exception that escapes an event handler into an error report: notify catches it,
 * ReportCurrentError words it through ErrorText and shows it, and the event loop goes on.
 */
#include "shell/info/guarded_application.h"

#include <QWidget>
#include <new>

#include "shell/ui/dialogs.h"

namespace veltrane::info {

QString ErrorText(const std::exception_ptr& error) {
  try {
    // Rethrowing brings back the exception's type for the handlers below; bad_alloc stands before
    // its base std::exception, which would otherwise take it.
    std::rethrow_exception(error);
  } catch (const std::bad_alloc&) {
    return QStringLiteral("Out of memory");
  } catch (const std::exception& e) {
    return QString::fromUtf8(e.what());
  } catch (...) {
    return QStringLiteral("Unknown error");
  }
}

void ReportCurrentError(QWidget* owner) {
  const QString text = ErrorText(std::current_exception());
  // The report itself must not throw back into the caller's frame.
  try {
    ui::ShowErrorReport(owner, text);
  } catch (...) {
  }
}

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    QWidget* owner = QApplication::activeWindow();
    ReportCurrentError(owner);
    // The receiver's own answer was lost with the exception, so the event counts as handled.
    return true;
  }
}

}  // namespace veltrane::info
