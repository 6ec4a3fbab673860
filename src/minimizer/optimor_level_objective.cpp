// SPDX-License-Identifier: GPL-3.0-or-later
#include "minimizer/optimor_level_objective.h"

#include <memory>
#include <utility>

#include "formula/formula_evaluator.h"

namespace veltrane::minimizer {
namespace {

// Holds a private evaluator and a private copy of the point. Value writes into that copy, so one
// instance must not be used by two threads at once.
class FormulaFunction final : public plot::LevelFunction {
 public:
  FormulaFunction(const std::string& formula, const std::vector<std::string>& variables, const PointVector& point)
      : values_(point) {
    evaluator_.SetVariables(variables);
    evaluator_.SetFormula(formula);
  }
  long double Value(long double x, long double y) override {
    // Only slots 0 and 1 change between calls; the others keep the values copied from the point at
    // construction.
    values_[0] = x;
    values_[1] = y;
    return evaluator_.Evaluate(values_.data(), static_cast<int>(values_.size()) - 1);
  }

 private:
  formula::TFormulaEvaluator evaluator_;
  PointVector values_;
};

}  // namespace

plot::LevelObjective FormulaLevelObjective(std::string formula, std::vector<std::string> variables,
                                           const PointVector& point) {
  // The closure owns its strings and point, so it may outlive the caller's arguments and be called
  // repeatedly, each call building a separate evaluator.
  return [formula = std::move(formula), variables = std::move(variables), point] {
    return std::make_unique<FormulaFunction>(formula, variables, point);
  };
}

}  // namespace veltrane::minimizer
