// SPDX-License-Identifier: GPL-3.0-or-later
// The main of a benchmark that needs a Qt application: Qt's offscreen
// platform unless the environment names one, so that the figures do not
// depend on a display.
#pragma once

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QString>

namespace veltrane::bench {

template <class Application = QApplication>
int RunQtBenchmarks(int argc, char** argv, const QString& applicationName = {}) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  Application application(argc, argv);
  if (!applicationName.isEmpty()) application.setApplicationName(applicationName);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace veltrane::bench
