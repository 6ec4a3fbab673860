// SPDX-License-Identifier: GPL-3.0-or-later
// The formula evaluator: parses a formula of named variables once into a
// tree and evaluates it in extended precision as often as needed.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace veltrane::formula {

// Token codes of the formula language, shared with the differentiator.
enum TokenKind : std::uint32_t {
  kEnd = 0,
  kOpen = 1,
  kClose = 2,
  kPlus = 3,
  kMinus = 4,
  kTimes = 5,
  kDivide = 6,
  kNumber = 7,
  kVariable = 8,
  kNegate = 9,
  kCos = 10,
  kSin = 11,
  kTg = 12,
  kCtg = 13,
  kAbs = 14,
  kSgn = 15,
  kSqrt = 16,
  kLn = 17,
  kExp = 18,
  kArcsin = 19,
  kArccos = 20,
  kArctg = 21,
  kArcctg = 22,
  kSh = 23,
  kCh = 24,
  kTh = 25,
  kCth = 26,
  kHeaviside = 27,
  kPower = 31,
};

struct FormulaNode;

class TFormulaEvaluator {
 public:
  // Called once for every assignment of a formula that does not parse; the
  // window shows the box "Ошибка в формуле!" from it.
  using RejectHandler = std::function<void(const std::string& formula)>;

  TFormulaEvaluator();  // Formula "0", no variables
  ~TFormulaEvaluator();
  TFormulaEvaluator(const TFormulaEvaluator&) = delete;
  TFormulaEvaluator& operator=(const TFormulaEvaluator&) = delete;

  // Stores the text in lower case and parses it. Never throws; a syntax
  // error leaves the tree empty and calls the reject handler once.
  void SetFormula(const std::string& text);
  const std::string& Formula() const;

  const std::vector<std::string>& Variables() const;
  // Editing in place does not re-parse: slots already in the tree keep the
  // meaning they had at the last parse.
  std::vector<std::string>& EditVariables();
  // Replaces the list and re-parses the stored formula.
  void SetVariables(const std::vector<std::string>& names);

  void SetRejectHandler(RejectHandler handler);

  // True when the last parse succeeded.
  bool IsValid() const;

  // The value for values[0..high]; slot i of the tree reads values[i].
  // Floating-point faults raise EMathError subclasses with their messages;
  // an empty tree raises EAppError "Error in formula.".
  long double Evaluate(const long double* values, int high) const;
  long double Evaluate(std::span<const long double> values) const {
    return Evaluate(values.data(), static_cast<int>(values.size()) - 1);
  }

  // The calls of Evaluate so far, those that raised included: an objective
  // that counts its own work, which a method's counts are held against.
  std::uint64_t Evaluations() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// The calls of Evaluate of every evaluator on the calling thread so far:
// with Evaluations(), the count of evaluators a method makes for itself
// (its derivatives).
std::uint64_t EvaluationsOnThisThread();

}  // namespace veltrane::formula
