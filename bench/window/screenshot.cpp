// optimor_screenshot FILE [PAGE]: the picture of the README. Runs the
// instruction's example (steepest descent on (x1-1)^2+4*(x2-1)^2 from the
// origin) in the real window on the offscreen platform and saves the window
// as a PNG picture, showing the page PAGE (result by default; data, graph).
// The settings live in a temporary folder, never in the user's.
#include <QComboBox>
#include <QDir>
#include <QPixmap>
#include <QTabWidget>
#include <QTemporaryDir>
#include <cstdio>
#include <filesystem>

#include "minimizer/window/optimor_window.h"
#include "shell/info/guarded_application.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  if (argc < 2) {
    std::fprintf(stderr, "usage: optimor_screenshot FILE [data|result|graph]\n");
    return 2;
  }
  veltrane::info::GuardedApplication app(argc, argv);
  app.setApplicationName(QStringLiteral("Optimor"));
  QTemporaryDir settings;
  veltrane::minimizer::TfrmOptimor window(
      veltrane::info::SettingsLocation::File(std::filesystem::path(settings.path().toStdString()) / "Optimor.conf"));
  window.show();
  window.findChild<QComboBox*>("cbFunction")->setEditText(QStringLiteral("(x1-1)^2+4*(x2-1)^2"));
  window.SetFunction();
  window.findChild<QComboBox*>("cbMethod")->setCurrentIndex(veltrane::minimizer::kSteepestDescentItem);
  window.cbMethodChange();
  window.btnCalcClick();

  const QString page = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("result");
  auto* pages = window.findChild<QTabWidget*>("PageControl");
  if (page == "data") pages->setCurrentWidget(window.findChild<QWidget*>("tsData"));
  if (page == "graph") pages->setCurrentWidget(window.findChild<QWidget*>("tsGraph"));
  QCoreApplication::processEvents();
  const bool saved = window.grab().save(QString::fromLocal8Bit(argv[1]), "PNG");
  if (!saved) std::fprintf(stderr, "cannot write %s\n", argv[1]);
  return saved ? 0 : 1;
}
