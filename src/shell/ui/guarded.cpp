// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/ui/guarded.h"

#include <new>

#include "shell/ui/dialogs.h"
#include "shell/ui/file_errors.h"

namespace veltrane::ui {

// Turns a caught exception into one message and shows it. ErrorText rethrows the stored exception
// to sort it by type, and ReportCurrentError must run inside a catch block, where
// std::current_exception still holds one.
QString ErrorText(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::bad_alloc&) {
    return QStringLiteral("Out of memory");
  } catch (const store::EFileWriteError& e) {
    return FileWriteMessage(e);
  } catch (const store::ERegistryError& e) {
    return SettingsWriteMessage(e);
  } catch (const std::exception& e) {
    // Handlers are tried from the top, so this general one stays below std::bad_alloc.
    return QString::fromUtf8(e.what());
  } catch (...) {
    return QStringLiteral("Unknown error");
  }
}

void ReportCurrentError(QWidget* owner) {
  const QString text = ErrorText(std::current_exception());
  // The report itself must not throw back into the caller's frame.
  try {
    ShowErrorReport(owner, text);
  } catch (...) {
  }
}

}  // namespace veltrane::ui
