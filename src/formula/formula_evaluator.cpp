// SPDX-License-Identifier: GPL-3.0-or-later
#include "formula/formula_evaluator.h"

#include "formula/formula_program.h"
#include "shell/core/errors.h"

namespace veltrane::formula {

struct TFormulaEvaluator::Impl {
  std::string formula = "0";
  std::vector<std::string> variables;
  RejectHandler onReject;
  Program program;
  bool valid = false;
  std::uint64_t evaluations = 0;

  // Parses the stored formula; a failure empties the program and tells the
  // handler, once.
  void Parse() {
    valid = CompileFormula(formula, variables, program);
    if (valid || !onReject) return;
    const RejectHandler handler = onReject;  // it may replace itself
    handler(formula);
  }
};

TFormulaEvaluator::TFormulaEvaluator() : impl_(std::make_unique<Impl>()) { impl_->Parse(); }

TFormulaEvaluator::~TFormulaEvaluator() = default;

void TFormulaEvaluator::SetFormula(const std::string& text) {
  // Only ASCII letters change: the text may hold any bytes. Lowered in the
  // stored text's own storage, which a formula set at every iteration reuses.
  std::string& lower = impl_->formula;
  lower = text;
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  impl_->Parse();
}

const std::string& TFormulaEvaluator::Formula() const { return impl_->formula; }

const std::vector<std::string>& TFormulaEvaluator::Variables() const { return impl_->variables; }

std::vector<std::string>& TFormulaEvaluator::EditVariables() { return impl_->variables; }

void TFormulaEvaluator::SetVariables(const std::vector<std::string>& names) {
  impl_->variables = names;
  impl_->Parse();
}

void TFormulaEvaluator::SetRejectHandler(RejectHandler handler) { impl_->onReject = std::move(handler); }

bool TFormulaEvaluator::IsValid() const { return impl_->valid; }

namespace {

thread_local std::uint64_t evaluationsOnThisThread = 0;

// The error paths, out of line so that Evaluate stays a few checks and a
// jump to the program.
[[noreturn, gnu::cold, gnu::noinline]] void ThrowInvalidFormula() { throw EAppError("Error in formula."); }

[[noreturn, gnu::cold, gnu::noinline]] void ThrowMissingValue(const Program& program, int high) {
  throw EAppError("No value for variable '" + program.highestSlotName + "' (slot " +
                  std::to_string(program.highestSlot) + "): " + std::to_string(high < 0 ? 0 : high + 1) +
                  " values given.");
}

}  // namespace

long double TFormulaEvaluator::Evaluate(const long double* values, int high) const {
  ++impl_->evaluations;
  ++evaluationsOnThisThread;
  if (!impl_->valid) ThrowInvalidFormula();
  const Program& program = impl_->program;
  if (values == nullptr) high = -1;
  // The slots were fixed when parsing; a list edited in place or a short
  // array must not make the program read past the values given.
  if (program.highestSlot > high) ThrowMissingValue(program, high);
  return RunProgram(program, values);
}

std::uint64_t TFormulaEvaluator::Evaluations() const { return impl_->evaluations; }

std::uint64_t EvaluationsOnThisThread() { return evaluationsOnThisThread; }

}  // namespace veltrane::formula
