// SPDX-License-Identifier: GPL-3.0-or-later
// Random formulas for the differential tests of the formula engine, with the
// leaves and exponents that pick the engine's special cases: squares and
// other small integer powers, zero and one, literals beyond the extended
// range, negative literals, every function name.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <random>
#include <string>

namespace veltrane::formula {

class FormulaMaker {
 public:
  // The evaluator's language, or the differentiator's: no alias function
  // names, only numbers as exponents, names compared with their case.
  enum class Language { kEvaluator, kDifferentiator };

  FormulaMaker(std::uint64_t seed, Language language = Language::kEvaluator)
      : random_(seed), differentiator_(language == Language::kDifferentiator) {}

  std::string Formula() { return Expression(0); }

  // x1 op (x2 op (... )) `depth` levels deep: a program beyond the small
  // value stack.
  std::string Deep(int depth) {
    std::string text, close;
    for (int i = 0; i < depth; ++i) {
      text += Leaf() + Pick({"+", "-", "*", "/"}) + (Chance(2) ? Leaf() + Pick({"*", "/", "+"}) : "") + "(";
      close += ")";
    }
    return text + Leaf() + close;
  }

 private:
  bool Chance(int outOf) { return random_() % outOf == 0; }
  std::string Pick(std::initializer_list<const char*> choices) {
    return *(choices.begin() + random_() % choices.size());
  }

  // expression := term { ("+" | "-") term }; a sign only on the first term.
  std::string Expression(int depth) {
    std::string text = Pick({"", "", "", "-", "+", "-+"}) + Term(depth);
    while (Chance(depth + 2)) text += Pick({"+", "-"}) + Term(depth);
    return text;
  }
  std::string Term(int depth) {
    std::string text = Factor(depth);
    while (Chance(depth + 2)) text += Pick({"*", "/"}) + Factor(depth);
    return text;
  }
  std::string Factor(int depth) {
    std::string text = Primary(depth);
    while (Chance(3)) text += "^" + Exponent();
    return text;
  }
  std::string Primary(int depth) {
    if (depth >= 4 || Chance(2)) return Leaf();
    if (Chance(3)) return "(" + Expression(depth + 1) + ")";
    const std::string name =
        differentiator_ ? Pick({"cos",    "sin",    "tg",    "ctg",    "abs", "sgn", "sign", "sqrt", "ln",        "exp",
                                "arcsin", "arccos", "arctg", "arcctg", "sh",  "ch",  "th",   "cth",  "heaviside", "h"})
                        : Pick({"cos",  "sin",    "tg",     "ctg",   "abs",    "sgn",       "sign", "sqrt", "ln",
                                "exp",  "arcsin", "arccos", "arctg", "arctan", "arcctg",    "sh",   "sinh", "ch",
                                "cosh", "th",     "tanh",   "cth",   "coth",   "heaviside", "h"});
    return name + "(" + Expression(depth + 1) + ")";
  }
  std::string Leaf() { return Chance(2) ? Variable() : Number(); }
  std::string Variable() {
    return differentiator_ ? Pick({"x1", "x2", "x3", "x1", "X1", "y"}) : Pick({"x1", "x2", "x3", "x1", "x2"});
  }
  std::string Number() {
    return Pick({"0", "1", "2", "3", "0.5", "2.5", "10", "1e3", "1.5e-3", "0.1", "3.0", "11357", "1e4000", "1e-4940",
                 "1e-5000", "1e5000", "2147483648"});
  }
  // exponent := number | variable | "(" (number | variable) ")", a
  // negative number only in parentheses, no variable for the differentiator.
  std::string Exponent() {
    if (!differentiator_ && Chance(4)) return Chance(3) ? "(" + Variable() + ")" : Variable();
    const std::string number = Pick({"0", "1", "2", "2", "2", "3", "4", "7", "10", "0.5", "2.5", "2.0", "2147483647",
                                     "2147483648", "1e5000", "1e-5000"});
    if (Chance(3)) return "(" + std::string(Chance(2) ? "-" : "") + number + ")";
    return number;
  }

  std::mt19937_64 random_;
  bool differentiator_;
};

}  // namespace veltrane::formula
