// SPDX-License-Identifier: GPL-3.0-or-later
// Optimor's methods side by side: a run of the input page on data of its
// own, as optimor-cli's run makes one, and a series of such runs, one per
// method, with the comparison table of how each ended.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>

#include "formula/formula_differentiator.h"
#include "formula/formula_evaluator.h"
#include "minimizer/minimization_run.h"
#include "minimizer/optimor_inputs.h"
#include "shell/compare/comparison_table.h"
#include "shell/store/iteration_csv.h"

namespace veltrane::minimizer {

// A run of the page on data of its own: the objective of the page's
// variables and formula, a phi' evaluator and a differentiator of its own,
// the initial settings with the page's accuracy and the iteration limit,
// fresh run flags; the trajectory is the process's store.
class StandaloneRun {
 public:
  StandaloneRun(InputPage page, int maxIterations);

  // The run by `host`, or the input error that kept it from starting: a
  // formula that does not parse ("Ошибка в формуле!"), then what
  // RunMinimization refuses.
  RunResult Run(run::RunHost& host);

  // The run's iterations as the export writes them.
  store::IterationTable Iterations() const;

 private:
  InputPage page_;
  formula::TFormulaEvaluator function_;
  formula::TFormulaEvaluator function2_;
  formula::TFormulaDifferentiator differentiator_;
  SearchSettings settings_;
  RunState state_;
};

// Optimor's comparison table without rows: x1..xn of the page, F and the
// derivative evaluations, the numbers in the format of the page's accuracy.
compare::ComparisonTable EmptyComparison(const InputPage& page);

struct MethodSeries {
  std::optional<std::string> inputError;  // a run refused the page: the series ended there
  compare::ComparisonTable table;
};

// Each method of `items` (kMethodList's items) in their order on the page,
// each run as a single run of it runs: its item on the page, then
// `beforeEach` (the generator's state a single run starts from), then a
// StandaloneRun by `host`, whose log is that of the single run. A fault in
// one run is that row's verdict; an input error ends the series.
MethodSeries CompareMethods(const InputPage& page, std::span<const int> items, int maxIterations,
                            const std::function<void()>& beforeEach, run::RunHost& host);

}  // namespace veltrane::minimizer
