// SPDX-License-Identifier: GPL-3.0-or-later
#include "looptuner/tunivar_iteration_table.h"

#include <algorithm>

#include "looptuner/tuning_run.h"
#include "shell/core/errors.h"
#include "shell/core/fpfault.h"

namespace veltrane::looptuner {

// Describes a run's rows through callbacks that look the store up when a row is asked for, so the
// store must outlive the table, while the run summary is copied.
store::IterationTable TunivarIterationTable(const TrajectoryStore& store, const RunSummary& run) {
  // Row numbers index the store, so they are held to 0..kEntries - 1; a lastRow of -1 becomes 0.
  const int lastRow = std::clamp(run.lastRow, 0, TrajectoryStore::kEntries - 1);
  return {{{"Kp", "Tp"}, "I"},
          lastRow,
          [&store](int k) { return store.Point(k); },
          [&store, run, lastRow](int k) -> std::optional<long double> {
            if (k < lastRow || !run.failed) return store.Value(k);
            try {
              return SettingCriterion(run.task, {run.task.dT, run.task.Alfa}, store.Point(k));
            } catch (const EAppError&) {
              ClearFpFaults();
              return std::nullopt;
            }
          }};
}

}  // namespace veltrane::looptuner
