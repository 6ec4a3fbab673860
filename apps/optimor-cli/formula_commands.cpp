// SPDX-License-Identifier: GPL-3.0-or-later
// diff and eval: the formula engine on the command line.
#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "commands.h"
#include "formula/formula_differentiator.h"
#include "formula/formula_evaluator.h"
#include "minimizer/optimor_run_data.h"
#include "shell/core/numtext.h"

namespace veltrane::cli {
namespace {

using minimizer::kMaxVariables;

// Runs the formula engine once per command and prints a single line. Both commands check the
// argument count first, then set up the engine inside a try block, so an exception derived from
// std::exception becomes a message on standard error and status 1. Wrong usage, or a value that is
// not a number, ends with 2 instead.
int Fail(const char* message) {
  std::fprintf(stderr, "%s\n", message);
  return 1;
}

}  // namespace

int DiffCommand(const std::vector<std::string>& args) {
  if (args.size() != 2) return Usage();
  try {
    formula::TFormulaDifferentiator differentiator;
    differentiator.SetFormula(args[0]);
    const std::string derivative = differentiator.Differentiate(args[1]);
    std::printf("%s\n", derivative.c_str());
    return OutputWritten(kSuccess);
  } catch (const std::exception& e) {
    return Fail(e.what());
  }
}

int EvalCommand(const std::vector<std::string>& args) {
  if (args.empty() || args.size() > 1 + kMaxVariables) return Usage();
  // Zeroed so that variables without an argument count as 0.
  long double values[kMaxVariables] = {};
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::optional<long double> value = TryParseFloat(args[i]);
    if (!value) {
      std::fprintf(stderr, "%s\n", NotAFloatMessage(args[i]).c_str());
      return 2;
    }
    // args[0] is the formula, so args[1] is the value of the first variable.
    values[i - 1] = *value;
  }
  try {
    formula::TFormulaEvaluator evaluator;
    evaluator.SetVariables(minimizer::VariableNames(kMaxVariables));
    evaluator.SetFormula(args[0]);
    if (!evaluator.IsValid()) return Fail("Ошибка в формуле!");
    // The call passes the highest index of the array, not its length.
    std::printf("%s\n", FormatGeneral(evaluator.Evaluate(values, kMaxVariables - 1)).c_str());
    return OutputWritten(kSuccess);
  } catch (const std::exception& e) {
    return Fail(e.what());
  }
}

}  // namespace veltrane::cli
