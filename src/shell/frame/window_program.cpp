#include "shell/frame/window_program.h"

#include <QIcon>

#include "shell/ui/qt_language.h"

namespace veltrane::frame {

void SetUpApplication(GuardedApplication& app, const ProgramIdentity& identity) {
  app.setApplicationName(QString::fromLatin1(identity.application));
  app.setOrganizationName(QStringLiteral("Veltrane"));
  const QString desktopId = QString::fromLatin1(identity.desktopId);
  app.setDesktopFileName(desktopId);
  app.setWindowIcon(QIcon::fromTheme(desktopId));
  ui::InstallQtLanguage(QString::fromLatin1(identity.qtLanguage));
}

}  // namespace veltrane::frame
