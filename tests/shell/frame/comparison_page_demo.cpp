// SPDX-License-Identifier: GPL-3.0-or-later
// The comparison page on its own, in a window as Optimor's would show it:
// a look at the page without a series to run. With a file name it writes
// the window's picture there (PNG) and ends.
#include <QApplication>
#include <QMainWindow>
#include <QTabWidget>
#include <QTimer>

#include "minimizer/window/optimor_kit.h"
#include "shell/frame/comparison_page.h"
#include "shell/frame/window_frame.h"
#include "support/comparison_sample.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QMainWindow window;
  veltrane::frame::WindowFrameTexts texts;
  texts.calculate = QStringLiteral("Рассчитать");
  texts.comparison = veltrane::minimizer::OptimorKit().comparison;
  auto* frame = new veltrane::frame::WindowFrame(texts, &window);
  frame->AddPage("tsData", QStringLiteral("Исходные данные"));
  frame->AddResultLog(frame->AddPage("tsResult", QStringLiteral("Результат")));
  frame->AddPage("tsGraph", QStringLiteral("График"));
  const veltrane::compare::ComparisonTable table = veltrane::testing::ComparisonSample();
  frame->ShowComparison(&table);
  frame->PageControl()->setCurrentWidget(frame->Comparison());
  window.resize(1100, 320);
  window.show();
  if (argc > 1) {
    QTimer::singleShot(0, &window, [&] {
      window.grab().save(QString::fromLocal8Bit(argv[1]));
      application.quit();
    });
  }
  return QApplication::exec();
}
