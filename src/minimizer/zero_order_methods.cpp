// SPDX-License-Identifier: GPL-3.0-or-later
// Optimor's zero-order methods: the shared searches over the trajectory
// store, with the typed formula as the objective.
#include "minimizer/method_context.h"
#include "minimizer/optimor_texts.h"

namespace veltrane::minimizer {
namespace {

search::ZeroOrderRun ZeroOrder(RunContext& context) {
  TrajectoryStore& store = context.store;
  const search::PointStoreView view{store.points[0].data(), PointVector().size(), store.values.data(),
                                    TrajectoryStore::kEntries};
  // The evaluator gets all eight values of the point; `function` is read at
  // each call, so a formula replaced during the run takes effect at once.
  formula::TFormulaEvaluator& function = context.function;
  return search::ZeroOrderRun{view,
                              [&function](const long double* point) { return function.Evaluate(point, 7); },
                              context.settings,
                              context.state,
                              context.host,
                              kOptimorLogStyle};
}

}  // namespace

MethodEnd RunBlindSearch(RunContext& context) { return search::RunBlindSearch(ZeroOrder(context)); }

MethodEnd RunSimplex(RunContext& context) { return search::RunSimplex(ZeroOrder(context)); }

}  // namespace veltrane::minimizer
