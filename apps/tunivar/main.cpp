// Tunivar: the command line, the application object, the main window and
// the event loop.
#include <QIcon>
#include <variant>

#include "looptuner/window/tunivar_window.h"
#include "shell/core/file_size_signal.h"
#include "shell/info/guarded_application.h"
#include "shell/info/program_arguments.h"
#include "shell/store/registry.h"
#include "shell/ui/qt_language.h"

int main(int argc, char** argv) {
  using namespace veltrane;
  IgnoreFileSizeSignal();
  const auto arguments = info::ReadProgramArguments(argc, argv, info::TunivarIdentity());
  if (const int* status = std::get_if<int>(&arguments)) return *status;
  info::GuardedApplication app(argc, argv);
  app.setApplicationName(QStringLiteral("Tunivar"));
  app.setOrganizationName(QStringLiteral("Veltrane"));
  // The desktop matches the window to its menu entry and icon by these.
  app.setDesktopFileName(QStringLiteral("org.veltrane.Tunivar"));
  app.setWindowIcon(QIcon::fromTheme(QStringLiteral("org.veltrane.Tunivar")));
  // Qt's own dialogs speak Ukrainian with the rest of the window.
  ui::InstallQtLanguage(QStringLiteral("uk"));
  looptuner::TfrmOptimor window(info::SettingsLocation::UserStore(store::kTunivarApplication));
  window.show();
  info::ApplyProgramArguments(std::get<info::ProgramArguments>(arguments), window,
                              [&window](const QString& path) { window.OpenDataFile(path); });
  return app.exec();
}
