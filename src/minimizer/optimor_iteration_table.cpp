// SPDX-License-Identifier: GPL-3.0-or-later
#include "minimizer/optimor_iteration_table.h"

#include <algorithm>
#include <memory>

#include "formula/formula_evaluator.h"
#include "shell/core/errors.h"
#include "shell/core/fpfault.h"

namespace veltrane::minimizer {

// The rows are not built here: the table gets two closures that read a row when asked. Both hold
// the store by reference, so it must outlive the table, and a later run's points would show
// through. Copies of the second closure share one evaluator through the shared_ptr, so the formula
// is parsed only once.
store::IterationTable OptimorIterationTable(const TrajectoryStore& store, const RunSummary& run) {
  // An empty variable list still gives one column, x1.
  const int n = std::clamp(static_cast<int>(run.variables.size()), 1, kMaxVariables);
  auto function = std::make_shared<formula::TFormulaEvaluator>();
  function->SetVariables(run.variables);
  function->SetFormula(run.formula);
  return {{VariableNames(n), "F"},
          std::clamp(run.lastRow, 0, TrajectoryStore::kEntries - 1),
          [&store](int k) { return store.points[static_cast<std::size_t>(k)].data(); },
          [&store, function](int k) -> std::optional<long double> {
            try {
              // 7 is the highest index of the eight-value point, not a count.
              return function->Evaluate(store.points[static_cast<std::size_t>(k)].data(), 7);
            } catch (const EAppError&) {
              ClearFpFaults();
              return std::nullopt;
            }
          }};
}

}  // namespace veltrane::minimizer
