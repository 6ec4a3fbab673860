// SPDX-License-Identifier: GPL-3.0-or-later
// Waiting for the level lines a trajectory plot's picture awaits.
#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>

#include "shell/plot/trajectory_plot.h"

namespace veltrane::testing {

// Lets events run until `plot` holds the lines it awaits, for at most
// `timeoutMs`; true when it holds them.
inline bool WaitForLevelLines(const plot::TrajectoryPlot& plot, int timeoutMs = 20000) {
  for (QDeadlineTimer deadline(timeoutMs); plot.LevelLinesAwaited() && !deadline.hasExpired();)
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
  return !plot.LevelLinesAwaited();
}

}  // namespace veltrane::testing
