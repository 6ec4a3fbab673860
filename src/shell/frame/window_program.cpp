// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/frame/window_program.h"

#include <QIcon>
#include <QSize>
#include <QStandardPaths>

#include "shell/ui/qt_language.h"

namespace veltrane::frame {
namespace {

// The sizes the package renders the icon in (cmake/Install.cmake).
constexpr int kInstalledIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

}  // namespace

QIcon InstalledProgramIcon(const QString& desktopId) {
  // Where a package puts a program's icon, looked up file by file: the
  // theme's own lookup (QIcon::fromTheme) reads the whole index of the
  // user's theme first, a fifth of the program's start, for an icon that is
  // in hicolor alone.
  QIcon icon;
  for (const int size : kInstalledIconSizes) {
    const QString file =
        QStandardPaths::locate(QStandardPaths::GenericDataLocation,
                               QStringLiteral("icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(desktopId));
    if (!file.isEmpty()) icon.addFile(file, QSize(size, size));
  }
  if (!icon.isNull()) return icon;
  const QString scalable = QStandardPaths::locate(QStandardPaths::GenericDataLocation,
                                                  QStringLiteral("icons/hicolor/scalable/apps/%1.svg").arg(desktopId));
  if (!scalable.isEmpty()) icon.addFile(scalable);
  return icon;
}

void SetUpApplication(GuardedApplication& app, const ProgramIdentity& identity) {
  app.setApplicationName(QString::fromLatin1(identity.application));
  app.setOrganizationName(QStringLiteral("Veltrane"));
  const QString desktopId = QString::fromLatin1(identity.desktopId);
  app.setDesktopFileName(desktopId);
  app.setWindowIcon(InstalledProgramIcon(desktopId));
  ui::InstallQtLanguage(QString::fromLatin1(identity.qtLanguage));
}

}  // namespace veltrane::frame
