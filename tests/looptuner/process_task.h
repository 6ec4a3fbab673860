// SPDX-License-Identifier: GPL-3.0-or-later
// The task the transient plot tests draw: the input page's defaults, read
// as the window reads them, with a found setting that differs from the
// typed one.
#pragma once

#include "looptuner/tuning.h"

namespace veltrane::looptuner::testing {

inline TuningTask DefaultTask() {
  TuningTask task;
  ReadTask(TaskTexts{}, task);
  task.KpOpt = 1.8;
  task.TpOpt = 120;
  return task;
}

}  // namespace veltrane::looptuner::testing
