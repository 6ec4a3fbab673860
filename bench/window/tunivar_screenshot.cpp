// SPDX-License-Identifier: GPL-3.0-or-later
// tunivar_screenshot FILE [PAGE [RULES]]: Tunivar's picture of the README.
// Runs the simplex on the default task in the real window on the offscreen
// platform and saves the window as a PNG picture, showing the page PAGE
// (process by default; data, result, graph, rules), with the responses of
// the tuning rules RULES (their ids, comma-separated: zn,amigo; "markers"
// for their markers on the trajectory) checked in the settings menu. The rules page widens the window to its table. The
// settings live in a temporary folder, never in the user's.
#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QPixmap>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <cstdio>
#include <filesystem>

#include "looptuner/tunivar_inputs.h"
#include "looptuner/window/tunivar_window.h"
#include "shell/core/rng.h"
#include "shell/frame/guarded_application.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  if (argc < 2) {
    std::fprintf(stderr, "usage: tunivar_screenshot FILE [data|result|graph|process|rules [RULE,...]]\n");
    return 2;
  }
  veltrane::frame::GuardedApplication app(argc, argv);
  app.setApplicationName(QStringLiteral("Tunivar"));
  QTemporaryDir settings;
  veltrane::looptuner::TfrmOptimor window(
      veltrane::frame::SettingsLocation::File(std::filesystem::path(settings.path().toStdString()) / "Morvant.conf"));
  window.show();
  window.findChild<QComboBox*>("cbMethod")->setCurrentIndex(veltrane::looptuner::kSimplexItem);
  veltrane::Random::SetState(20240101);
  window.btnCalcClick();

  const QString page = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("process");
  if (argc > 3) {
    for (const QString& rule : QString::fromLocal8Bit(argv[3]).split(',', Qt::SkipEmptyParts)) {
      auto* item =
          window.findChild<QAction*>(rule == QStringLiteral("markers") ? QStringLiteral("miRuleMarkers")
                                                                       : QStringLiteral("miRuleResponse_") + rule);
      if (item == nullptr) {
        std::fprintf(stderr, "no rule %s\n", qPrintable(rule));
        return 2;
      }
      item->trigger();
    }
  }
  auto* pages = window.findChild<QTabWidget*>("PageControl");
  const char* names[][2] = {
      {"data", "tsData"}, {"result", "tsResult"}, {"graph", "tsGraph"}, {"process", "tsProcess"}, {"rules", "tsRules"}};
  for (const auto& [shown, name] : names)
    if (page == shown) pages->setCurrentWidget(window.findChild<QWidget*>(name));
  QCoreApplication::processEvents();
  if (page == QStringLiteral("rules")) {
    const auto* table = window.findChild<QTableWidget*>(QStringLiteral("sgTable"));
    window.resize(table->horizontalHeader()->length() + 40, window.height());
    QCoreApplication::processEvents();
  }
  const bool saved = window.grab().save(QString::fromLocal8Bit(argv[1]), "PNG");
  if (!saved) std::fprintf(stderr, "cannot write %s\n", argv[1]);
  return saved ? 0 : 1;
}
