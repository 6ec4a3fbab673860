// SPDX-License-Identifier: GPL-3.0-or-later
#include "minimizer/optimor_method_comparison.h"

#include <algorithm>
#include <utility>

#include "minimizer/optimor_iteration_table.h"

namespace veltrane::minimizer {

// page_ is declared before settings_ and so is initialised first; settings_ can therefore read the
// accuracy from page_ after the parameter has been moved from. Swapping the two members would
// break this.
StandaloneRun::StandaloneRun(InputPage page, int maxIterations)
    : page_(std::move(page)),
      settings_(run::PageSettings(InitialSettings(), kAccuracyList, page_.accuracy, maxIterations)) {
  // As the input page sets the objective: variables x1..xn, then the formula.
  function_.SetVariables(VariableNames(page_.variableCount));
  function_.SetFormula(page_.formula);
  function2_.SetVariables({"s"});
}

RunResult StandaloneRun::Run(run::RunHost& host) {
  // Checked first, so RunMinimization is entered only with an objective that parsed.
  if (!function_.IsValid()) return {"Ошибка в формуле!", {}};
  return RunMinimization({function_, function2_, differentiator_, settings_, state_, Trajectory()}, page_, host);
}

// The points come from the process-wide store, so this must be called before another run
// overwrites them.
store::IterationTable StandaloneRun::Iterations() const {
  return OptimorIterationTable(Trajectory(),
                               {function_.Formula(), VariableNames(settings_.variableCount), state_.currentIteration});
}

compare::ComparisonTable EmptyComparison(const InputPage& page) {
  // A count of 0 still yields the column x1, and 12 yields no more than kMaxVariables columns.
  return compare::EmptyTable({VariableNames(std::clamp(page.variableCount, 1, kMaxVariables)), "F"}, kMethodList,
                             kAccuracyList, page.accuracy);
}

namespace {
// The row of an item outside the list: no names, no step.
constexpr MethodEntry kUnlistedMethod{};
}  // namespace

MethodSeries CompareMethods(const InputPage& page, std::span<const int> items, int maxIterations,
                            const std::function<void()>& beforeEach, run::RunHost& host) {
  MethodSeries series{std::nullopt, EmptyComparison(page)};
  for (const int item : items) {
    // A fresh copy for each item leaves the caller's page, and its method, unchanged.
    InputPage itemPage = page;
    itemPage.method = item;
    if (beforeEach) beforeEach();
    StandaloneRun single(std::move(itemPage), maxIterations);
    const RunResult result = single.Run(host);
    // The rows of the runs already finished are returned along with the error.
    if (result.inputError) return {result.inputError, std::move(series.table)};
    const MethodEntry* entry = run::EntryAt(kMethodList, item);
    // The row is made before the next pass of the loop, because the next run reuses the same
    // trajectory store.
    series.table.rows.push_back(compare::RowOfRun(entry != nullptr ? *entry : kUnlistedMethod, result.outcome,
                                                  single.Iterations(), page.step, kAccuracyList, page.accuracy));
  }
  return series;
}

}  // namespace veltrane::minimizer
