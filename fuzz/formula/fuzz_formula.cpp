// SPDX-License-Identifier: GPL-3.0-or-later
// Arbitrary bytes as a formula: parse, evaluate, differentiate, and parse
// the derivative again. Errors the engine reports are fine; a crash, a
// sanitizer report, a hang, a derivative that the evaluator cannot read, or
// an evaluation whose fast paths disagree with the plain form are not.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "formula/formula_differentiator.h"
#include "formula/formula_evaluator.h"
#include "formula/formula_program.h"
#include "shell/core/errors.h"

namespace {

using veltrane::EAppError;
using veltrane::formula::TFormulaDifferentiator;
using veltrane::formula::TFormulaEvaluator;

const std::vector<std::string>& Names() {
  static const std::vector<std::string> names = {"x1", "x2", "x3", "x4", "x5", "x6", "x7", "x8"};
  return names;
}

// Deepest "(" nesting of a text, which the evaluator bounds.
int Nesting(const std::string& text) {
  int depth = 0, deepest = 0;
  for (char c : text) {
    if (c == '(') deepest = std::max(deepest, ++depth);
    if (c == ')') --depth;
  }
  return deepest;
}

void EvaluateAt(const TFormulaEvaluator& evaluator, const std::vector<long double>& point) {
  // A heap copy of exactly the values given, so that ASan sees any read
  // past them.
  const auto values = std::make_unique<long double[]>(point.size());
  std::copy(point.begin(), point.end(), values.get());
  try {
    evaluator.Evaluate(values.get(), static_cast<int>(point.size()) - 1);
  } catch (const EAppError&) {
  }
}

// The value's bits, or the fault's message.
template <class F>
std::string Outcome(F evaluate) {
  try {
    const long double value = evaluate();
    return std::string(reinterpret_cast<const char*>(&value), 10);
  } catch (const EAppError& error) {
    return error.what();
  }
}

// All eight values, as the plain form reads any slot the formula names.
void CompareWithPlainForm(const TFormulaEvaluator& evaluator, const std::vector<long double>& point) {
  if (!evaluator.IsValid()) return;
  const std::string fast = Outcome([&] { return evaluator.Evaluate(point.data(), 7); });
  const std::string plain =
      Outcome([&] { return veltrane::formula::detail::EvaluatePlainly(evaluator.Formula(), Names(), point.data()); });
  if (fast != plain) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);

  int rejections = 0;
  TFormulaEvaluator evaluator;
  evaluator.SetRejectHandler([&](const std::string&) { ++rejections; });
  evaluator.SetVariables(Names());
  evaluator.SetFormula(text);
  if (rejections != (evaluator.IsValid() ? 0 : 1)) std::abort();
  EvaluateAt(evaluator, {0.5L, -1.25L, 2, 0, 1e-3L, 3e3L, -7, 1});
  CompareWithPlainForm(evaluator, {0.5L, -1.25L, 2, 0, 1e-3L, 3e3L, -7, 1});
  CompareWithPlainForm(evaluator, {0, -0.0L, 1e4000L, -1, 1e-4940L, 11357, 2147483647, 0.5L});
  EvaluateAt(evaluator, {0, 0});
  EvaluateAt(evaluator, {});

  TFormulaDifferentiator differentiator;
  differentiator.SetFormula(text);
  for (const char* variable : {"x1", "x2"}) {
    std::string derivative;
    try {
      derivative = differentiator.Differentiate(variable);
    } catch (const EAppError&) {
      continue;
    }
    // What the evaluator read, it must read differentiated too: the
    // derivative names no function or variable the formula did not.
    TFormulaEvaluator gradient;
    gradient.SetVariables(Names());
    gradient.SetFormula(derivative);
    if (evaluator.IsValid() && !gradient.IsValid() && Nesting(derivative) <= 1000) std::abort();
    EvaluateAt(gradient, {0.5L, -1.25L, 2, 0, 1e-3L, 3e3L, -7, 1});
  }
  return 0;
}
