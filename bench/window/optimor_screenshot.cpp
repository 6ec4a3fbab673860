// SPDX-License-Identifier: GPL-3.0-or-later
// optimor_screenshot FILE [PAGE]: the pictures of the README. Runs the
// instruction's example (steepest descent on (x1-1)^2+4*(x2-1)^2 from the
// origin) in the real window on the offscreen platform and saves the window
// as a PNG picture, showing the page PAGE (result by default; data, graph).
// PAGE valley: steepest descent zigzagging through Rosenbrock's valley from
// (-1.2, 1), on the plot page with its level lines, in a larger window.
// The settings live in a temporary folder, never in the user's.
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QPixmap>
#include <QTabWidget>
#include <QTemporaryDir>
#include <cstdio>
#include <filesystem>

#include "minimizer/window/init_point_grid.h"
#include "minimizer/window/optimor_window.h"
#include "shell/frame/guarded_application.h"
#include "shell/plot/trajectory_plot.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  if (argc < 2) {
    std::fprintf(stderr, "usage: optimor_screenshot FILE [data|result|graph|valley]\n");
    return 2;
  }
  veltrane::frame::GuardedApplication app(argc, argv);
  app.setApplicationName(QStringLiteral("Optimor"));
  QTemporaryDir settings;
  veltrane::minimizer::TfrmOptimor window(
      veltrane::frame::SettingsLocation::File(std::filesystem::path(settings.path().toStdString()) / "Optimor.conf"));
  const QString page = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("result");
  const bool valley = page == "valley";
  if (valley) window.resize(720, 540);
  window.show();
  window.findChild<QComboBox*>("cbFunction")
      ->setEditText(valley ? QStringLiteral("100*(x2-x1^2)^2+(1-x1)^2") : QStringLiteral("(x1-1)^2+4*(x2-1)^2"));
  window.SetFunction();
  if (valley) {
    auto* start = window.findChild<veltrane::minimizer::InitPointGrid*>("sgInitX");
    start->SetCell(1, 0, QStringLiteral("-1.2"));
    start->SetCell(1, 1, QStringLiteral("1"));
    window.findChild<QComboBox*>("cbAccuracy")->setCurrentIndex(3);  // 1.0E-4
    window.SetAccuracy();
  }
  window.findChild<QComboBox*>("cbMethod")->setCurrentIndex(veltrane::minimizer::kSteepestDescentItem);
  window.cbMethodChange();
  window.btnCalcClick();

  auto* pages = window.findChild<QTabWidget*>("PageControl");
  if (page == "data") pages->setCurrentWidget(window.findChild<QWidget*>("tsData"));
  if (page == "graph" || valley) pages->setCurrentWidget(window.findChild<QWidget*>("tsGraph"));
  QCoreApplication::processEvents();
  // The level lines come from worker threads after the path.
  auto* plot = window.findChild<veltrane::plot::TrajectoryPlot*>();
  for (QDeadlineTimer deadline(10000); plot->LevelLinesAwaited() && !deadline.hasExpired();)
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  const bool saved = window.grab().save(QString::fromLocal8Bit(argv[1]), "PNG");
  if (!saved) std::fprintf(stderr, "cannot write %s\n", argv[1]);
  return saved ? 0 : 1;
}
