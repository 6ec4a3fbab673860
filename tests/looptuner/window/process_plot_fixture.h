// SPDX-License-Identifier: GPL-3.0-or-later
// A transient plot on a shown window, with the window's side played by the
// test: the task, the result flag, the settings, the run flag, the read-out
// labels, HideXTimer and the error report, all recorded.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QRect>
#include <QString>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "looptuner/process_plot_math.h"
#include "looptuner/process_task.h"
#include "looptuner/tuning.h"
#include "looptuner/window/process_plot.h"
#include "shell/core/errors.h"
#include "shell/plot/graph_image.h"
#include "shell/plot/plot_canvas.h"
#include "shell/plot/plot_fixture.h"  // RecordingDialogs, readable Qt values
#include "support/picture_pixels.h"

namespace veltrane::looptuner::testing {

// Pixels of text in `colour`, its anti-aliased edges included: black is
// dark; a colour's own channels stand well above the ones it lacks.
inline bool IsInkOf(QRgb pixel, QRgb colour) {
  const int channels[3] = {qRed(pixel), qGreen(pixel), qBlue(pixel)};
  const int wanted[3] = {qRed(colour), qGreen(colour), qBlue(colour)};
  int lowestOwn = 255, highestOther = 0;
  for (int i = 0; i < 3; ++i) {
    if (wanted[i] > 0) lowestOwn = std::min(lowestOwn, channels[i]);
    if (wanted[i] == 0) highestOther = std::max(highestOther, channels[i]);
  }
  if (lowestOwn == 255 && wanted[0] + wanted[1] + wanted[2] == 0) return highestOther < 110;  // black
  return lowestOwn - highestOther > 40;
}

inline bool HasInkOf(const QImage& image, const QRect& box, QRgb colour) {
  for (int y = box.top(); y <= box.bottom(); ++y)
    for (int x = box.left(); x <= box.right(); ++x)
      if (image.valid(x, y) && IsInkOf(image.pixel(x, y), colour)) return true;
  return false;
}

using veltrane::testing::CountPixels;

class ProcessPlotTest : public ::testing::Test {
 protected:
  // Hooks that play the window from the fixture's fields.
  ProcessHooks Hooks() {
    ProcessHooks hooks;
    hooks.readTask = [this] {
      ++tasksRead;
      if (!badField.empty()) throw EConvertError("'" + badField + "' is not a valid floating point value");
      return task;
    };
    hooks.hasResult = [this] { return hasResult; };
    hooks.accuracy = [this] { return accuracy; };
    hooks.numberFormat = [this] { return numberFormat; };
    hooks.running = [this] { return running; };
    hooks.lblX1 = lblX1;
    hooks.lblX2 = lblX2;
    hooks.enableHideXTimer = [this](bool enabled) { hideXTimer.push_back(enabled); };
    if (recordReports) hooks.reportError = [this](const QString& message) { reports.push_back(message); };
    if (drawSize) hooks.drawSize = drawSize;
    return hooks;
  }

  // The plot filling a shown window of `width` x `height`, with read-out
  // labels of its own.
  void Make(int width = 584, int height = 340) {
    window = std::make_unique<QWidget>();
    window->resize(width, height);
    lblX1 = new QLabel(window.get());
    lblX2 = new QLabel(window.get());
    lblX1->hide();
    lblX2->hide();
    plot = new ProcessPlot(Hooks(), window.get());
    plot->setGeometry(0, 0, width, height);
    window->show();
    QCoreApplication::processEvents();
  }

  // The picture's pixel of sample value `y` and time `t` of the last drawing.
  int X(long double t) const { return static_cast<int>(*ProcessX(plot->View(), t)); }
  int Y(long double y) const { return static_cast<int>(*ProcessY(plot->View(), y)); }
  QRgb Pixel(int x, int y) const { return plot->Picture().pixel(x, y); }

  plot::testing::RecordingDialogs dialogs;
  TuningTask task = DefaultTask();
  std::string badField;  // non-empty: ReadTask fails on this text
  bool hasResult = true;
  long double accuracy = 1e-3L;
  std::string numberFormat = "0.000";
  bool running = false;
  bool recordReports = true;  // false: the default report, through the dialogs
  std::function<QSize()> drawSize;
  int tasksRead = 0;
  std::vector<bool> hideXTimer;
  std::vector<QString> reports;
  std::unique_ptr<QWidget> window;
  QLabel* lblX1 = nullptr;
  QLabel* lblX2 = nullptr;
  ProcessPlot* plot = nullptr;
};

}  // namespace veltrane::looptuner::testing
