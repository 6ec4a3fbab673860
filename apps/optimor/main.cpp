// Optimor: the application object, the main window and the event loop.
#include "minimizer/window/optimor_window.h"
#include "shell/core/file_size_signal.h"
#include "shell/info/guarded_application.h"
#include "shell/store/registry.h"
#include "shell/ui/qt_language.h"

int main(int argc, char** argv) {
  veltrane::IgnoreFileSizeSignal();
  veltrane::info::GuardedApplication app(argc, argv);
  app.setApplicationName(QStringLiteral("Optimor"));
  app.setOrganizationName(QStringLiteral("Veltrane"));
  // Qt's own dialogs speak Russian with the rest of the window.
  veltrane::ui::InstallQtLanguage(QStringLiteral("ru"));
  veltrane::minimizer::TfrmOptimor window(
      veltrane::info::SettingsLocation::UserStore(veltrane::store::kOptimorApplication));
  window.show();
  return app.exec();
}
