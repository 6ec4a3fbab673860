// SPDX-License-Identifier: GPL-3.0-or-later
// The two gradient methods. Both differentiate the objective symbolically
// once per run and evaluate one derivative evaluator per variable at every
// iteration.
#include <algorithm>
#include <memory>
#include <vector>

#include "minimizer/method_context.h"
#include "minimizer/optimor_texts.h"
#include "shell/core/errors.h"
#include "shell/core/fpfault.h"
#include "shell/core/numtext.h"
#include "shell/search/log_line.h"

namespace veltrane::minimizer {
namespace {

using formula::TFormulaEvaluator;
using search::DiscardStrayFpFlags;
using search::LogLine;

// Owned for one run and freed whatever the outcome; only those created are.
using DerivativeEvaluators = std::vector<std::unique_ptr<TFormulaEvaluator>>;

// dF/dx1 .. dF/dxn, each in its own evaluator over the objective's
// variables.
void PrepareDerivatives(RunContext& context, int n, DerivativeEvaluators& derivatives) {
  context.differentiator.SetFormula(context.function.Formula());
  for (int j = 1; j <= n; ++j) {
    auto& evaluator = derivatives.emplace_back(std::make_unique<TFormulaEvaluator>());
    evaluator->SetVariables(context.function.Variables());
    evaluator->SetFormula(context.differentiator.Differentiate("x" + std::to_string(j)));
  }
}

// Each partial derivative counts as one evaluation, the one that raises too.
void EvaluateGradient(const DerivativeEvaluators& derivatives, const PointVector& point, PointVector& gradient,
                      search::WorkCounts& work) {
  for (std::size_t j = 0; j < derivatives.size(); ++j) {
    ++work.derivatives;
    gradient[j] = derivatives[j]->Evaluate(point.data(), 7);
  }
}

// F at points[k], for the line.
long double ObjectiveAt(const RunContext& context, int k, search::WorkCounts& work) {
  ++work.evaluations;
  return context.function.Evaluate(context.store.points[k].data(), 7);
}

// "k=..:     X=(x1, .., xn);   grad=(g1, .., gn)", the start of both methods' lines.
LogLine& GradientLine(LogLine& line, const RunContext& context, int k, int n) {
  return line.Start(context.settings.numberFormat)
      .IterationPrefix(k, "X=(")
      .Numbers(context.store.points[k].data(), n)
      .Text(");   grad=(")
      .Numbers(context.store.gradients[k].data(), n);
}

// The move and the stop test: points[k+1] := points[k] - step * gradients[k],
// and the criterion holds when S < eps^2 (strictly), S being the squared
// point change (rbEpsilon) or the squared gradient norm (rbDelta).
void StepAgainstGradient(RunContext& context, int k, int n) {
  const bool pointChange = context.host.PointChangeCriterion();
  DiscardStrayFpFlags();
  const PointVector& point = context.store.points[k];
  const PointVector& gradient = context.store.gradients[k];
  PointVector& next = context.store.points[k + 1];
  const long double step = context.settings.step;
  long double sum = 0;
  for (int j = 0; j < n; ++j) {
    next[j] = point[j] - step * gradient[j];
    search::CheckFinite(next[j]);
    const long double term = pointChange ? next[j] - point[j] : gradient[j];
    sum += term * term;
  }
  search::CheckFinite(sum);
  if (sum < context.settings.accuracy * context.settings.accuracy) context.state.criterionReached = true;
}

// The run's replay record, sized by the store.
search::ReplayRecord* BeginRecord(RunContext& context, int n) {
  return search::BeginRecord(context.host, n, TrajectoryStore::kEntries);
}

// After the line of iteration k: events, then the limit and the stop request.
// Flags the host leaves behind are dropped here only when the method ends;
// otherwise what runs next either drops them itself (the line search) or
// does not read them (the evaluators clear before they look), and
// StepAgainstGradient drops them after its own host call, before the move.
bool EndsAfterLine(RunContext& context, int k) {
  context.host.ProcessEvents();
  const bool ends =
      k >= search::IterationLimit(context.settings, TrajectoryStore::kEntries) || context.state.abortRequested;
  if (ends) DiscardStrayFpFlags();
  return ends;
}

}  // namespace

MethodEnd RunSimplestGradient(RunContext& context) {
  RunState& state = context.state;
  TrajectoryStore& store = context.store;
  const int n = std::clamp(context.settings.variableCount, 1, 8);
  DerivativeEvaluators derivatives;
  LogLine line;
  search::WorkCounts work;
  try {
    ClearFpFaults();
    // Preparation: iteration 0, then the derivatives.
    state.currentIteration = 0;
    PrepareDerivatives(context, n, derivatives);
    search::ReplayRecord* const record = BeginRecord(context, n);
    for (int k = 0;; ++k) {
      // The criterion was met by the move of the previous iteration.
      if (state.criterionReached) break;
      state.currentIteration = k;
      EvaluateGradient(derivatives, store.points[k], store.gradients[k], work);
      // The objective's value is computed for the line only.
      GradientLine(line, context, k, n).Text(");   F=").Number(ObjectiveAt(context, k, work));
      context.host.AppendLine(line.View());
      if (EndsAfterLine(context, k)) break;
      StepAgainstGradient(context, k, n);
      if (search::IterationRecord* entry = record != nullptr ? record->Put(k) : nullptr) {
        entry->kind = search::IterationKind::kGradientStep;
        const long double h = context.settings.step;
        entry->gradient.step = {static_cast<double>(h * store.gradients[k][0]),
                                static_cast<double>(h * store.gradients[k][1])};
      }
    }
    search::ReportWork(context.host, state, work);
    return MethodEnd::kByIterationChecks;
  } catch (const EAppError& error) {
    search::LogMethodError(context.host, kOptimorLogStyle.errorPrefix, error);
    search::ReportWork(context.host, state, work);
    return MethodEnd::kFailed;
  }
}

MethodEnd RunSteepestDescent(RunContext& context) {
  RunState& state = context.state;
  SearchSettings& settings = context.settings;
  TrajectoryStore& store = context.store;
  const int n = std::clamp(settings.variableCount, 1, 8);
  DerivativeEvaluators derivatives;
  LogLine line;
  search::WorkCounts work;
  try {
    ClearFpFaults();
    // Preparation: as the simplest gradient method, then no step yet.
    state.currentIteration = 0;
    PrepareDerivatives(context, n, derivatives);
    settings.step = 0;
    search::ReplayRecord* const record = BeginRecord(context, n);
    // x1..x8 of the objective become ((x)-s*(g)); those beyond n stay empty.
    std::array<std::string, 8> substitutions;
    for (int k = 0;; ++k) {
      if (state.criterionReached) break;
      state.currentIteration = k;
      EvaluateGradient(derivatives, store.points[k], store.gradients[k], work);
      // "h" is the step that produced this point: 0 on line 0.
      GradientLine(line, context, k, n).Text(");   h=").Number(settings.step);
      line.Text(";   F=").Number(ObjectiveAt(context, k, work));
      context.host.AppendLine(line.View());
      if (EndsAfterLine(context, k)) break;
      // The gradient once more, and the line x - s g as text, with the
      // numbers in the general form (15 significant digits).
      EvaluateGradient(derivatives, store.points[k], store.gradients[k], work);
      for (int j = 0; j < n; ++j) {
        std::string& text = substitutions[j];
        text.assign("(");
        AppendSignificant(text, store.points[k][j], 15);
        text += ")-s*(";
        AppendSignificant(text, store.gradients[k][j], 15);
        text += ')';
      }
      // phi(s) = F(x - s g) as text, and its derivative into ceFunction2.
      context.differentiator.SetFormula(SubstituteVariables(context.function.Formula(), substitutions));
      context.function2.SetFormula(context.differentiator.Differentiate("s"));
      // The step: where phi' changes sign along the line.
      const formula::TFormulaEvaluator& phiPrime = context.function2;
      const auto countedPhiPrime = [&phiPrime, &work](long double s) {
        ++work.derivatives;
        return phiPrime.Evaluate(&s, 0);
      };
      settings.step = LineSearch(countedPhiPrime, settings.accuracy, settings.accuracy, 1.0L);
      StepAgainstGradient(context, k, n);
      if (search::IterationRecord* entry = record != nullptr ? record->Put(k) : nullptr) {
        entry->kind = search::IterationKind::kLineStep;
        entry->line.direction = {static_cast<double>(-store.gradients[k][0]),
                                 static_cast<double>(-store.gradients[k][1])};
        entry->line.point = search::PlaneOf(store.points[k + 1].data());
        entry->line.step = static_cast<double>(settings.step);
      }
    }
    search::ReportWork(context.host, state, work);
    return MethodEnd::kByIterationChecks;
  } catch (const EAppError& error) {
    search::LogMethodError(context.host, kOptimorLogStyle.errorPrefix, error);
    search::ReportWork(context.host, state, work);
    return MethodEnd::kFailed;
  }
}

}  // namespace veltrane::minimizer
