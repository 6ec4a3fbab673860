// SPDX-License-Identifier: GPL-3.0-or-later
#include "formula/formula_syntax.h"

#include <vector>

namespace veltrane::formula {
namespace {

struct FunctionName {
  std::string_view name;
  TokenKind code;
  bool alias;  // known to the evaluator only
};

constexpr FunctionName kFunctionNames[] = {
    {"cos", kCos, false},     {"sin", kSin, false},     {"tg", kTg, false},         {"ctg", kCtg, false},
    {"abs", kAbs, false},     {"sgn", kSgn, false},     {"sign", kSgn, false},      {"sqrt", kSqrt, false},
    {"ln", kLn, false},       {"exp", kExp, false},     {"arcsin", kArcsin, false}, {"arccos", kArccos, false},
    {"arctg", kArctg, false}, {"arctan", kArctg, true}, {"arcctg", kArcctg, false}, {"sh", kSh, false},
    {"sinh", kSh, true},      {"ch", kCh, false},       {"cosh", kCh, true},        {"th", kTh, false},
    {"tanh", kTh, true},      {"cth", kCth, false},     {"coth", kCth, true},       {"heaviside", kHeaviside, false},
    {"h", kHeaviside, false},
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }

bool IsFunction(TokenKind kind) { return kind >= kCos && kind <= kHeaviside; }

// Reads the text token by token. `current` and `previous` are the kinds of
// the last two tokens read; the end of the text leaves them as they are.
class Scanner {
 public:
  Scanner(std::string_view text, bool aliases) : text_(text), aliases_(aliases) {}

  // Reads one token into kind()/text(); false for a character or a number
  // that the language does not allow.
  bool Next() {
    while (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;
    if (pos_ == text_.size()) {
      kind_ = kEnd;
      token_ = {};
      return true;
    }
    const std::size_t start = pos_;
    const char c = text_[pos_];
    TokenKind kind;
    switch (c) {
      case '(':
        kind = kOpen, ++pos_;
        break;
      case ')':
        kind = kClose, ++pos_;
        break;
      case '+':
        kind = kPlus, ++pos_;
        break;
      case '*':
        kind = kTimes, ++pos_;
        break;
      case '/':
        kind = kDivide, ++pos_;
        break;
      case '^':
        kind = kPower, ++pos_;
        break;
      case '-':
        ++pos_;
        kind = kMinus;
        // At the start or right after "(" a "-" before a digit is part of
        // the number: -2^2 is (-2)^2.
        if (pos_ < text_.size() && IsDigit(text_[pos_]) && (current_ == kEnd || current_ == kOpen)) {
          if (!SkipNumber()) return false;
          kind = kNumber;
        }
        break;
      default:
        if (IsDigit(c)) {
          if (!SkipNumber()) return false;
          kind = kNumber;
        } else if (IsLetter(c)) {
          while (pos_ < text_.size() && (IsLetter(text_[pos_]) || IsDigit(text_[pos_]))) ++pos_;
          const TokenKind function = FunctionCode(text_.substr(start, pos_ - start), aliases_);
          kind = function != kEnd ? function : kVariable;
        } else {
          return false;
        }
    }
    token_ = text_.substr(start, pos_ - start);
    kind_ = kind;
    previous_ = current_;
    current_ = kind;
    return true;
  }

  TokenKind kind() const { return kind_; }
  std::string_view text() const { return token_; }
  TokenKind previous() const { return previous_; }

 private:
  // number := digits ["." digits] [("e" | "E") ["+" | "-"] digits]
  bool SkipNumber() {
    SkipDigits();
    if (pos_ < text_.size() && text_[pos_] == '.') {
      ++pos_;
      if (!SkipDigits()) return false;
    }
    if (pos_ < text_.size() && (text_[pos_] == 'e' || text_[pos_] == 'E')) {
      ++pos_;
      if (pos_ < text_.size() && (text_[pos_] == '+' || text_[pos_] == '-')) ++pos_;
      if (!SkipDigits()) return false;
    }
    return true;
  }

  bool SkipDigits() {
    const std::size_t start = pos_;
    while (pos_ < text_.size() && IsDigit(text_[pos_])) ++pos_;
    return pos_ > start;
  }

  std::string_view text_;
  bool aliases_;
  std::size_t pos_ = 0;
  TokenKind kind_ = kEnd;
  std::string_view token_;
  TokenKind current_ = kEnd;
  TokenKind previous_ = kEnd;
};

// The parser keeps the state of every open "(" in a vector instead of on
// the call stack: derivative texts nest thousands of levels deep.
class Parser {
 public:
  Parser(std::string_view text, const SyntaxRules& rules, SyntaxSink& sink)
      : scan_(text, rules.functionAliases), rules_(rules), sink_(sink) {
    // Room for the nesting of a derivative's text at once, rather than
    // grown an allocation at a time on every parse.
    open_.reserve(kTypicalNesting);
  }

  // expression := term { ("+" | "-") term }
  // term       := ["-"] ["+"] factor { ("*" | "/") factor }   sign only first in "(" or the text
  // factor     := primary { "^" exponent }
  // primary    := "(" expression ")" | number | variable | function "(" expression ")"
  bool Run() {
    Pending pending;
    bool termStarts = true;
    for (;;) {
      // Step 1: a term starts with its sign.
      if (termStarts && (!scan_.Next() || !ReadSign(pending))) return false;
      // Step 2: a primary; "(" and a function open a level, and a term
      // starts inside it.
      const Primary primary = ReadPrimary(pending);
      if (primary == Primary::kFail) return false;
      termStarts = primary == Primary::kOpened;
      if (termStarts) continue;
      // Step 3: the rest of the factor, the term and the expression; a ")"
      // closes a level and goes on after its primary.
      switch (FinishPrimary(pending)) {
        case Continue::kFail:
          return false;
        case Continue::kDone:
          return true;
        case Continue::kNextTerm:
          termStarts = true;
          break;
        case Continue::kNextFactor:
          break;
      }
    }
  }

 private:
  // What the enclosing expression, term and factor wait for.
  struct Pending {
    TokenKind sum = kEnd;      // "+" or "-" whose left operand is done
    TokenKind product = kEnd;  // "*" or "/" whose left operand is done
    bool negate = false;       // the term began with "-"
  };
  // One "(" or function call waiting for its ")".
  struct Level {
    Pending outer;
    TokenKind function;  // kEnd for plain parentheses
    std::string_view name;
  };
  enum class Primary { kFail, kLeaf, kOpened };
  enum class Continue { kFail, kDone, kNextTerm, kNextFactor };

  // sign := ["-"] ["+"], allowed at the start of the text and after "("
  bool ReadSign(Pending& pending) {
    pending.negate = false;
    if (scan_.previous() != kEnd && scan_.previous() != kOpen) return true;
    if (scan_.kind() == kMinus) {
      pending.negate = true;
      if (!scan_.Next()) return false;
    }
    if (scan_.kind() == kPlus && !scan_.Next()) return false;
    return true;
  }

  // primary := "(" expression ")" | number | variable | function "(" expression ")"
  Primary ReadPrimary(Pending& pending) {
    const TokenKind kind = scan_.kind();
    if (kind == kNumber) return sink_.Number(scan_.text()) ? Primary::kLeaf : Primary::kFail;
    if (kind == kVariable) return sink_.Variable(scan_.text()) ? Primary::kLeaf : Primary::kFail;
    if (kind != kOpen && !IsFunction(kind)) return Primary::kFail;
    Level level{pending, kEnd, {}};
    if (kind != kOpen) {
      level.function = kind;
      level.name = scan_.text();
      if (!scan_.Next() || scan_.kind() != kOpen) return Primary::kFail;
    }
    if (rules_.maxNesting > 0 && static_cast<int>(open_.size()) >= rules_.maxNesting) return Primary::kFail;
    open_.push_back(level);
    pending = Pending{};
    return Primary::kOpened;
  }

  // exponent := number | variable | "(" (number | variable) ")"
  bool ReadExponent() {
    if (!scan_.Next()) return false;
    const bool parenthesised = scan_.kind() == kOpen;
    if (parenthesised && !scan_.Next()) return false;
    if (scan_.kind() == kNumber) {
      if (!sink_.Number(scan_.text())) return false;
    } else if (scan_.kind() == kVariable && rules_.variableExponents) {
      if (!sink_.Variable(scan_.text())) return false;
    } else {
      return false;
    }
    if (parenthesised && (!scan_.Next() || scan_.kind() != kClose)) return false;
    return sink_.Binary(kPower);
  }

  // After a primary: its exponents, then the operators that end the factor,
  // the term and the expression, closing levels at ")".
  Continue FinishPrimary(Pending& pending) {
    for (;;) {
      if (!scan_.Next()) return Continue::kFail;
      while (scan_.kind() == kPower) {
        if (!ReadExponent() || !scan_.Next()) return Continue::kFail;
      }
      if (pending.product != kEnd && !sink_.Binary(pending.product)) return Continue::kFail;
      pending.product = kEnd;
      if (scan_.kind() == kTimes || scan_.kind() == kDivide) {
        pending.product = scan_.kind();
        if (!scan_.Next()) return Continue::kFail;
        return Continue::kNextFactor;
      }
      if (pending.negate && !sink_.Negate()) return Continue::kFail;
      pending.negate = false;
      if (pending.sum != kEnd && !sink_.Binary(pending.sum)) return Continue::kFail;
      pending.sum = kEnd;
      if (scan_.kind() == kPlus || scan_.kind() == kMinus) {
        pending.sum = scan_.kind();
        return Continue::kNextTerm;
      }
      if (scan_.kind() == kEnd) return open_.empty() ? Continue::kDone : Continue::kFail;
      // A ")" at the top level, or any other token, ends the text wrongly.
      if (scan_.kind() != kClose || open_.empty()) return Continue::kFail;
      const Level level = open_.back();
      open_.pop_back();
      if (level.function != kEnd && !sink_.Function(level.function, level.name)) return Continue::kFail;
      pending = level.outer;
    }
  }

  static constexpr std::size_t kTypicalNesting = 64;

  Scanner scan_;
  const SyntaxRules& rules_;
  SyntaxSink& sink_;
  std::vector<Level> open_;
};

}  // namespace

TokenKind FunctionCode(std::string_view name, bool aliases) {
  for (const FunctionName& f : kFunctionNames) {
    if (f.name == name && (aliases || !f.alias)) return f.code;
  }
  return kEnd;
}

bool ParseFormula(std::string_view text, const SyntaxRules& rules, SyntaxSink& sink) {
  return Parser(text, rules, sink).Run();
}

}  // namespace veltrane::formula
