// SPDX-License-Identifier: GPL-3.0-or-later
// Resizing a window while its trajectory plot draws, as a user dragging a
// window's corner does: each resize arrives at an event pass of a drawing.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QImage>
#include <QSize>
#include <QTimer>
#include <QWidget>
#include <array>
#include <functional>

#include "shell/plot/trajectory_plot.h"
#include "support/level_lines_wait.h"

namespace veltrane::testing {

struct ResizeStorm {
  int duringDrawing = 0;    // resizes that came while the plot was drawing
  int duringLevelPass = 0;  // resizes that came while its picture awaited level lines
};

// Resizes `window` (a shown main window whose current page is `plot`'s)
// `resizes` times, each time at the first event pass of a drawing, then lets
// events run until the plot is idle, its picture of its image's size and
// not stale. The window starts at 600 x 475.
inline ResizeStorm ResizeWhileDrawing(QWidget& window, plot::TrajectoryPlot& plot, int resizes) {
  static constexpr std::array<QSize, 4> kSizes{QSize(700, 500), QSize(640, 520), QSize(760, 560), QSize(610, 480)};
  ResizeStorm storm;
  int done = 0;
  // A fresh single-shot call for each step: a timer's own slot is never
  // entered again from the event passes it causes.
  std::function<void()> step = [&] {
    if (done >= resizes) return;
    if (done == 0 || plot.Drawing()) {
      storm.duringDrawing += plot.Drawing() ? 1 : 0;
      storm.duringLevelPass += plot.LevelLinesAwaited() ? 1 : 0;
      ++done;
      QTimer::singleShot(0, &window, step);
      window.resize(kSizes[static_cast<std::size_t>(done - 1) % kSizes.size()]);
    } else {
      QTimer::singleShot(0, &window, step);
    }
  };
  QTimer::singleShot(0, &window, step);
  const QWidget* image = plot.findChild<QWidget*>(QStringLiteral("imgGraph"));
  for (QDeadlineTimer deadline(60000); !deadline.hasExpired();) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    if (done >= resizes && !plot.Drawing() && !plot.PlotStale() && plot.Picture().size() == image->size()) break;
  }
  EXPECT_EQ(done, resizes);
  EXPECT_FALSE(plot.Drawing());
  EXPECT_FALSE(plot.PlotStale());
  EXPECT_EQ(plot.Picture().size(), image->size());
  return storm;
}

// The picture after a storm is the whole picture of the last size: drawing
// it again, with the level lines at hand, changes no pixel.
inline void ExpectWholePicture(plot::TrajectoryPlot& plot) {
  ASSERT_TRUE(WaitForLevelLines(plot));
  ASSERT_NE(plot.PictureLevelLines(), nullptr);
  const QImage after = plot.Picture().copy();
  plot.sbDrawGraphClick();
  EXPECT_FALSE(plot.LevelLinesAwaited()) << "the lines of that size and bounds were at hand";
  EXPECT_TRUE(plot.Picture() == after);
}

}  // namespace veltrane::testing
