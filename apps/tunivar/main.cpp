// Tunivar: the application object, the main window and the event loop.
#include "looptuner/window/tunivar_window.h"
#include "shell/core/file_size_signal.h"
#include "shell/info/guarded_application.h"
#include "shell/store/registry.h"
#include "shell/ui/qt_language.h"

int main(int argc, char** argv) {
  veltrane::IgnoreFileSizeSignal();
  veltrane::info::GuardedApplication app(argc, argv);
  app.setApplicationName(QStringLiteral("Tunivar"));
  app.setOrganizationName(QStringLiteral("Veltrane"));
  // Qt's own dialogs speak Ukrainian with the rest of the window.
  veltrane::ui::InstallQtLanguage(QStringLiteral("uk"));
  veltrane::looptuner::TfrmOptimor window(
      veltrane::info::SettingsLocation::UserStore(veltrane::store::kTunivarApplication));
  window.show();
  return app.exec();
}
