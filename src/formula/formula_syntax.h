// SPDX-License-Identifier: GPL-3.0-or-later
// The scanner and parser of the formula language, shared by the evaluator
// and the differentiator. The parser hands the formula to a sink in postfix
// order (operands before their operator, the left operand before the right
// one), and the sink builds what its owner needs: a program or a node table.
#pragma once

#include <string_view>

#include "formula/formula_evaluator.h"

namespace veltrane::formula {

// Deepest nesting of "(" (function calls included) a typed formula may have.
// Nothing in the engine recurses on the nesting, but the evaluator sizes its
// value stack from this bound.
inline constexpr int kMaxNesting = 1000;

// What differs between the evaluator's and the differentiator's language.
struct SyntaxRules {
  // "arctan", "sinh", "cosh", "tanh" and "coth" name functions; otherwise
  // they are ordinary identifiers.
  bool functionAliases = true;
  // A variable may be an exponent (x1^x2); otherwise only a number may.
  bool variableExponents = true;
  // Deeper nesting is a syntax error; 0 sets no bound.
  int maxNesting = kMaxNesting;
};

// Receives the parsed formula in postfix order. Returning false rejects it.
class SyntaxSink {
 public:
  // The literal as written, with the "-" of a negative literal.
  virtual bool Number(std::string_view text) = 0;
  // An identifier that is not a function name, as written.
  virtual bool Variable(std::string_view name) = 0;
  // kPlus, kMinus, kTimes, kDivide or kPower on the last two operands.
  virtual bool Binary(TokenKind op) = 0;
  virtual bool Negate() = 0;
  virtual bool Function(TokenKind code, std::string_view name) = 0;

 protected:
  ~SyntaxSink() = default;
};

// True when the whole text is one formula and the sink accepted every part.
// Stops at the first error; the sink may hold a partial result then.
bool ParseFormula(std::string_view text, const SyntaxRules& rules, SyntaxSink& sink);

// The function code of `name` (exact comparison), or kEnd for none.
TokenKind FunctionCode(std::string_view name, bool aliases);

}  // namespace veltrane::formula
