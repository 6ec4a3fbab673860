// SPDX-License-Identifier: GPL-3.0-or-later
#include "formula/formula_differentiator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "formula/formula_math.h"
#include "formula/formula_syntax.h"
#include "shell/core/errors.h"
#include "shell/core/fpfault.h"
#include "shell/core/numtext.h"

namespace veltrane::formula {
namespace {

// The formula's nodes and the raw derivative's nodes together must fit.
constexpr int kMaxNodes = 5000;

const char* const kFormulaError = "Error in formula.";

// One node; index 0 means no node.
struct TTree {
  std::uint32_t kind = kEnd;
  std::int32_t left = 0;
  std::int32_t right = 0;
  // A number's text as read, once the simplification has read it: its rules
  // test the same numbers several times.
  bool read = false;
  std::string text;  // number: literal or folded value; variable, function: name
  long double value = 0;
};

// The derivative of a function f(a) is prefix T(a) middle a' "))".
struct FunctionTemplate {
  TokenKind code;
  const char* prefix;
  const char* middle;
};

constexpr FunctionTemplate kFunctionTemplates[] = {
    {kCos, "(-sin(", ")*("},
    {kSin, "(cos(", ")*("},
    {kTg, "(1/(cos(", ")^2)*("},
    {kCtg, "(-1/(sin(", ")^2)*("},
    {kAbs, "(sgn(", ")*("},
    {kSqrt, "(0.5/sqrt(", ")*("},
    {kLn, "(1/(", ")*("},
    {kExp, "(exp(", ")*("},
    {kArcsin, "(1/sqrt(1-(", ")^2)*("},
    {kArccos, "(-1/sqrt(1-(", ")^2)*("},
    {kArctg, "(1/(1+(", ")^2)*("},
    {kArcctg, "(-1/(1+(", ")^2)*("},
    {kSh, "(ch(", ")*("},
    {kCh, "(sh(", ")*("},
    {kTh, "(1/(ch(", ")^2)*("},
    {kCth, "(-1/(sh(", ")^2)*("},
};

bool IsFunction(std::uint32_t kind) { return kind >= kCos && kind <= kHeaviside; }
bool IsSumOrNegation(std::uint32_t kind) { return kind == kPlus || kind == kMinus || kind == kNegate; }

// One piece of text still to be written: literal text, or the expansion of
// a node by one of the three writers.
struct Piece {
  enum Kind {
    kText,             // `text`
    kNodeText,         // the node's text
    kExponentLessOne,  // p - 1 of the exponent node, as a number
    kFull,             // the node fully parenthesised: T
    kDerivative,       // the node's raw derivative: D
    kPrinted,          // the simplified node with the fewest parentheses: P
  } kind;
  std::string_view text;
  std::int32_t node;
};

Piece Text(std::string_view text) { return {Piece::kText, text, 0}; }
Piece Full(std::int32_t node) { return {Piece::kFull, {}, node}; }
Piece Derivative(std::int32_t node) { return {Piece::kDerivative, {}, node}; }
Piece Printed(std::int32_t node) { return {Piece::kPrinted, {}, node}; }

}  // namespace

struct TFormulaDifferentiator::Impl final : SyntaxSink {
  std::vector<TTree> nodes = std::vector<TTree>(kMaxNodes + 1);
  int count = 0;
  std::string formula = "0";
  std::string target = "t";

  // Parser output: the subtrees built so far.
  std::vector<std::int32_t> operands;
  // Writer state: pieces still to expand, last first.
  std::vector<Piece> pending;
  // Simplification state and the raw derivative's text, kept between calls
  // with their capacity.
  struct Visit {
    std::int32_t node;
    bool childrenDone;
  };
  std::vector<Visit> visits;
  std::vector<std::int32_t> simplified;
  std::string raw;

  // `bounded`: stop writing a raw derivative that cannot fit the table.
  std::string Differentiate(const std::string& variable, bool bounded);

  // --- parsing into the table -------------------------------------------
  std::int32_t NewNode(std::uint32_t kind, std::string_view text, std::int32_t left, std::int32_t right) {
    // A table overflow ("Too long formula") is a syntax error like any other.
    if (count >= kMaxNodes) {
      count = 0;
      return 0;
    }
    TTree& node = nodes[++count];
    node.kind = kind;
    node.text.assign(text);
    node.left = left;
    node.right = right;
    node.read = false;
    return count;
  }
  bool Leaf(std::uint32_t kind, std::string_view text) {
    const std::int32_t node = NewNode(kind, text, 0, 0);
    operands.push_back(node);
    return node != 0;
  }
  std::int32_t PopOperand() {
    const std::int32_t node = operands.back();
    operands.pop_back();
    return node;
  }
  bool Unary(std::uint32_t kind, std::string_view text) {
    const std::int32_t node = NewNode(kind, text, operands.back(), 0);
    operands.back() = node;
    return node != 0;
  }
  bool Number(std::string_view text) override { return Leaf(kNumber, text); }
  bool Variable(std::string_view name) override { return Leaf(kVariable, name); }
  bool Binary(TokenKind op) override {
    const std::int32_t right = PopOperand();
    const std::int32_t node = NewNode(op, {}, operands.back(), right);
    operands.back() = node;
    return node != 0;
  }
  bool Negate() override { return Unary(kNegate, {}); }
  bool Function(TokenKind code, std::string_view name) override { return Unary(code, name); }

  // Parses `text` into the table after the nodes already there.
  std::int32_t Parse(std::string_view text, int maxNesting) {
    SyntaxRules rules;
    rules.functionAliases = false;
    rules.variableExponents = false;
    rules.maxNesting = maxNesting;
    operands.clear();
    if (!ParseFormula(text, rules, *this)) throw EAppError(kFormulaError);
    return operands.back();
  }

  // --- numbers of the table ---------------------------------------------
  bool IsNumber(std::int32_t node) const { return nodes[node].kind == kNumber; }
  long double Value(std::int32_t node) {
    TTree& n = nodes[node];
    if (!n.read) {
      n.value = ParseFloat(n.text);
      n.read = true;
    }
    return n.value;
  }
  bool IsNumberEqualTo(std::int32_t node, long double value) { return IsNumber(node) && Value(node) == value; }
  // The number is its text in the general form; what the text reads as is
  // known when it is read.
  std::int32_t MakeNumber(std::int32_t node, long double value) {
    TTree& n = nodes[node];
    n.kind = kNumber;
    n.text.clear();
    AppendSignificant(n.text, value, 15);
    n.read = false;
    n.left = n.right = 0;
    return node;
  }

  // --- writing: T, D and P expand piece by piece, without recursion ------
  void Push(std::initializer_list<Piece> pieces) {
    for (auto it = pieces.end(); it != pieces.begin();) pending.push_back(*--it);
  }
  void Parenthesised(std::int32_t node, bool parentheses) {
    if (parentheses) {
      Push({Text("("), Printed(node), Text(")")});
    } else {
      Push({Printed(node)});
    }
  }
  // False, with `out` cut short, once `out` is longer than `limit`.
  bool Write(Piece first, std::size_t limit, std::string& out);
  bool HasUnreadableExponent() const;
  void PushFull(std::int32_t node);
  void PushDerivative(std::int32_t node);
  void PushPrinted(std::int32_t node);

  // --- simplification -----------------------------------------------------
  std::int32_t Simplify(std::int32_t root);
  std::int32_t SimplifyNode(std::int32_t node);
};

bool TFormulaDifferentiator::Impl::Write(Piece first, std::size_t limit, std::string& out) {
  out.clear();
  pending.assign(1, first);
  while (!pending.empty()) {
    const Piece piece = pending.back();
    pending.pop_back();
    switch (piece.kind) {
      case Piece::kText:
        out += piece.text;
        break;
      case Piece::kNodeText:
        out += nodes[piece.node].text;
        break;
      case Piece::kExponentLessOne:
        AppendSignificant(out, Value(piece.node) - 1, 15);
        break;
      case Piece::kFull:
        PushFull(piece.node);
        break;
      case Piece::kDerivative:
        PushDerivative(piece.node);
        break;
      case Piece::kPrinted:
        PushPrinted(piece.node);
        break;
    }
    if (out.size() > limit) return false;
  }
  return true;
}

bool TFormulaDifferentiator::Impl::HasUnreadableExponent() const {
  for (int i = 1; i <= count; ++i) {
    if (nodes[i].kind == kPower && !TryParseFloat(nodes[nodes[i].right].text)) return true;
  }
  return false;
}

void TFormulaDifferentiator::Impl::PushFull(std::int32_t node) {
  const TTree& n = nodes[node];
  switch (n.kind) {
    case kPlus:
      return Push({Text("(("), Full(n.left), Text(")+("), Full(n.right), Text("))")});
    case kMinus:
      return Push({Text("(("), Full(n.left), Text(")-("), Full(n.right), Text("))")});
    case kTimes:
      return Push({Text("(("), Full(n.left), Text(")*("), Full(n.right), Text("))")});
    case kDivide:
      return Push({Text("(("), Full(n.left), Text(")/("), Full(n.right), Text("))")});
    case kPower:
      return Push({Text("(("), Full(n.left), Text(")^("), Full(n.right), Text("))")});
    case kNegate:
      return Push({Text("(-("), Full(n.left), Text("))")});
    default:
      if (IsFunction(n.kind)) return Push({{Piece::kNodeText, {}, node}, Text("("), Full(n.left), Text(")")});
      return Push({{Piece::kNodeText, {}, node}});
  }
}

void TFormulaDifferentiator::Impl::PushDerivative(std::int32_t node) {
  const TTree& n = nodes[node];
  const std::int32_t a = n.left, b = n.right;
  switch (n.kind) {
    case kPlus:
      return Push({Text("(("), Derivative(a), Text(")+("), Derivative(b), Text("))")});
    case kMinus:
      return Push({Text("(("), Derivative(a), Text(")-("), Derivative(b), Text("))")});
    case kTimes:
      return Push({Text("(("), Derivative(a), Text(")*("), Full(b), Text(")+("), Derivative(b), Text(")*("), Full(a),
                   Text("))")});
    case kDivide:
      return Push({Text("(("), Derivative(a), Text(")*("), Full(b), Text(")-("), Derivative(b), Text(")*("), Full(a),
                   Text("))/("), Full(b), Text(")^2")});
    case kNumber:
      return Push({Text("0")});
    case kVariable:
      return Push({Text(n.text == target ? "1" : "0")});
    case kNegate:
      return Push({Text("(-("), Derivative(a), Text("))")});
    case kPower:
      return Push({Text("(("),
                   Full(b),
                   Text(")*("),
                   Full(a),
                   Text(")^("),
                   {Piece::kExponentLessOne, {}, b},
                   Text(")*("),
                   Derivative(a),
                   Text("))")});
    default:
      for (const FunctionTemplate& f : kFunctionTemplates) {
        if (f.code == n.kind) return Push({Text(f.prefix), Full(a), Text(f.middle), Derivative(a), Text("))")});
      }
      return Push({Text("0")});  // sgn and heaviside are steps
  }
}

void TFormulaDifferentiator::Impl::PushPrinted(std::int32_t node) {
  const TTree& n = nodes[node];
  const std::int32_t a = n.left, b = n.right;
  switch (n.kind) {
    case kPlus:
      return Push({Printed(a), Text("+"), Printed(b)});
    case kMinus:
      Parenthesised(b, IsSumOrNegation(nodes[b].kind));
      return Push({Printed(a), Text("-")});
    case kTimes:
      Parenthesised(b, IsSumOrNegation(nodes[b].kind));
      Push({Text("*")});
      return Parenthesised(a, IsSumOrNegation(nodes[a].kind));
    case kDivide: {
      const std::uint32_t right = nodes[b].kind;
      Parenthesised(b, IsSumOrNegation(right) || right == kTimes || right == kDivide);
      Push({Text("/")});
      return Parenthesised(a, IsSumOrNegation(nodes[a].kind));
    }
    case kNumber:
      if (Value(node) < 0) return Push({Text("("), {Piece::kNodeText, {}, node}, Text(")")});
      return Push({{Piece::kNodeText, {}, node}});
    case kVariable:
      return Push({{Piece::kNodeText, {}, node}});
    case kNegate: {
      const std::uint32_t operand = nodes[a].kind;
      Push({Text(")")});
      Parenthesised(a, operand != kNumber && operand != kVariable && !IsFunction(operand));
      return Push({Text("(-")});
    }
    case kPower: {
      Push({Text("^"), Printed(b)});
      const std::uint32_t base = nodes[a].kind;
      return Parenthesised(a, base != kNumber && base != kVariable);
    }
    default:
      return Push({{Piece::kNodeText, {}, node}, Text("("), Printed(a), Text(")")});
  }
}

// Bottom-up: the children first, stored back into the node, then the
// node's own rule.
std::int32_t TFormulaDifferentiator::Impl::Simplify(std::int32_t root) {
  std::vector<Visit>& work = visits;
  std::vector<std::int32_t>& results = simplified;
  work.assign(1, {root, false});
  results.clear();
  while (!work.empty()) {
    const Visit visit = work.back();
    work.pop_back();
    TTree& n = nodes[visit.node];
    if (!visit.childrenDone) {
      work.push_back({visit.node, true});
      if (n.right != 0) work.push_back({n.right, false});
      if (n.left != 0) work.push_back({n.left, false});
      continue;
    }
    if (n.right != 0) n.right = results.back(), results.pop_back();
    if (n.left != 0) n.left = results.back(), results.pop_back();
    results.push_back(SimplifyNode(visit.node));
  }
  return results.back();
}

namespace {

// x op y for op one of + - * /, raising its floating-point fault.
long double FoldArithmetic(std::uint32_t op, long double x, long double y) {
  return FpChecked([&] {
    switch (op) {
      case kPlus:
        return x + y;
      case kMinus:
        return x - y;
      case kTimes:
        return x * y;
      default:
        return x / y;
    }
  });
}

// A constant function value as folding computes it: tg and ctg as quotients
// of sine and cosine, the steps as 1, -1 and 0.
long double FoldFunction(std::uint32_t code, long double x) {
  FaultCheck check;
  switch (code) {
    case kTg: {
      const long double sine = check.Op(std::sin(x));
      return check.Op(sine / check.Op(std::cos(x)));
    }
    case kCtg: {
      const long double cosine = check.Op(std::cos(x));
      return check.Op(cosine / check.Op(std::sin(x)));
    }
    default:
      return ApplyFunction(check, static_cast<TokenKind>(code), x);
  }
}

// |a|^p as exp(p ln|a|), negative for a < 0 unless p/2 is an integer
// (rounded to even).
long double FoldPower(long double a, long double p) {
  FaultCheck check;
  const long double log = check.Op(std::log(std::fabs(a)));
  const long double magnitude = check.Op(std::exp(check.Op(p * log)));
  const long double half = p / 2;
  return a < 0 && std::nearbyint(half) != half ? -magnitude : magnitude;
}

}  // namespace

std::int32_t TFormulaDifferentiator::Impl::SimplifyNode(std::int32_t node) {
  TTree& n = nodes[node];
  const std::int32_t a = n.left, b = n.right;
  // For the four operations the first rule is the same: two numbers fold.
  if (n.kind >= kPlus && n.kind <= kDivide && IsNumber(a) && IsNumber(b)) {
    return MakeNumber(node, FoldArithmetic(n.kind, Value(a), Value(b)));
  }
  switch (n.kind) {
    case kPlus:
      if (IsNumberEqualTo(a, 0)) return b;
      if (IsNumberEqualTo(b, 0)) return a;
      return node;
    case kMinus:
      if (IsNumberEqualTo(a, 0)) {
        n.kind = kNegate;
        n.left = b;
        n.right = 0;
        return node;
      }
      if (IsNumberEqualTo(b, 0)) return a;
      return node;
    case kTimes:
      if (IsNumberEqualTo(a, 0) || IsNumberEqualTo(b, 0)) return MakeNumber(node, 0);
      if (IsNumberEqualTo(a, 1)) return b;
      if (IsNumberEqualTo(b, 1)) return a;
      return node;
    case kDivide:
      if (IsNumberEqualTo(a, 0)) return MakeNumber(node, 0);
      if (IsNumberEqualTo(b, 0)) throw EAppError("Dividion by zero.");
      if (IsNumberEqualTo(b, 1)) return a;
      return node;
    case kNegate:
      if (IsNumber(a)) return MakeNumber(node, -Value(a));
      return node;
    case kPower:
      if (IsNumberEqualTo(a, 0)) return MakeNumber(node, 0);
      if (IsNumberEqualTo(b, 0)) return MakeNumber(node, 1);
      if (IsNumber(a)) {
        const long double x = Value(a), p = Value(b);
        return MakeNumber(node, FpChecked([&] { return FoldPower(x, p); }));
      }
      if (IsNumberEqualTo(b, 1)) return a;
      return node;
    case kNumber:
    case kVariable:
      return node;
    default: {
      if (!IsFunction(n.kind) || !IsNumber(a)) return node;
      const long double x = Value(a);
      if (n.kind == kSgn) return MakeNumber(node, x < 0 ? -1 : (x > 0 ? 1 : 0));
      if (n.kind == kHeaviside) return MakeNumber(node, x >= 0 ? 1 : 0);
      const std::uint32_t code = n.kind;
      return MakeNumber(node, FpChecked([&] { return FoldFunction(code, x); }));
    }
  }
}

std::string TFormulaDifferentiator::Impl::Differentiate(const std::string& variable, bool bounded) {
  // Step 1: the target; the table starts again at node 1.
  target = variable;
  count = 0;
  // Step 2: the formula, with the nesting bound of typed formulas.
  const std::int32_t formulaRoot = Parse(formula, kMaxNesting);
  // Step 3: the raw derivative as text, parsed after the formula's nodes.
  // Its parse overflows the table for sure once the text is longer than
  // every node's share allows (at most 32 characters of template around a
  // node, and its own text), so the writing stops there: the raw text of a
  // long product grows with the square of its length. Only an exponent that
  // is not a number in range could fail before the parse does, as it is
  // written; such a formula is written in full.
  std::size_t longestText = 32;
  for (int i = 1; i <= count; ++i) longestText = std::max(longestText, nodes[i].text.size());
  if (!Write(Derivative(formulaRoot), bounded ? kMaxNodes * (64 + longestText) : std::string::npos, raw)) {
    if (!HasUnreadableExponent()) {
      count = 0;
      throw EAppError(kFormulaError);
    }
    Write(Derivative(formulaRoot), std::string::npos, raw);
  }
  const std::int32_t derivativeRoot = Parse(raw, 0);
  // Step 4: simplify and print.
  std::string result;
  Write(Printed(Simplify(derivativeRoot)), std::string::npos, result);
  // Step 5: the table is free again.
  count = 0;
  return result;
}

TFormulaDifferentiator::TFormulaDifferentiator() : impl_(std::make_unique<Impl>()) {}

TFormulaDifferentiator::~TFormulaDifferentiator() = default;

void TFormulaDifferentiator::SetFormula(const std::string& text) { impl_->formula = text; }

const std::string& TFormulaDifferentiator::Formula() const { return impl_->formula; }

std::string TFormulaDifferentiator::Differentiate(const std::string& variable) {
  return impl_->Differentiate(variable, true);
}

namespace detail {
std::string DifferentiatePlainly(TFormulaDifferentiator& differentiator, const std::string& variable) {
  return differentiator.impl_->Differentiate(variable, false);
}
}  // namespace detail

}  // namespace veltrane::formula
