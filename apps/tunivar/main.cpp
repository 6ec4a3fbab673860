// Tunivar: the application object, the main window and the event loop.
#include "looptuner/window/tunivar_window.h"
#include "shell/core/file_size_signal.h"
#include "shell/info/guarded_application.h"
#include "shell/store/registry.h"

int main(int argc, char** argv) {
  veltrane::IgnoreFileSizeSignal();
  veltrane::info::GuardedApplication app(argc, argv);
  app.setApplicationName(QStringLiteral("Tunivar"));
  app.setOrganizationName(QStringLiteral("Veltrane"));
  veltrane::looptuner::TfrmOptimor window(
      veltrane::info::SettingsLocation::UserStore(veltrane::store::kTunivarApplication));
  window.show();
  return app.exec();
}
