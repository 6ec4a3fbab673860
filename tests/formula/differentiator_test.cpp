// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "formula/formula_differentiator.h"
#include "formula/formula_evaluator.h"
#include "shell/core/errors.h"

namespace veltrane::formula {
namespace {

// Checks the differentiator by the exact text it prints, by the messages of its errors, at its
// size limits and against numeric slopes. Table-driven cases go through one helper that
// differentiates on a fresh instance, and a second helper wraps it to turn a thrown error into its
// message. The limit tests build formulas just inside and just outside a bound. One test instead
// keeps a single instance through several calls, to show that neither success nor failure leaves
// anything behind. The last test feeds the printed derivative to the evaluator and compares its
// value with a central difference.
struct DerivativeCase {
  const char* formula;
  const char* variable;
  // In the table of errors this holds the expected message instead.
  const char* derivative;
};

// The new instance keeps cases independent of each other. Errors pass through to the caller,
// whichever of the two calls raises them.
std::string Derivative(const std::string& formula, const std::string& variable) {
  TFormulaDifferentiator d;
  d.SetFormula(formula);
  return d.Differentiate(variable);
}

// The comparison is of text, not of value, so a change in term order, parentheses or printed
// digits fails here even if the result is mathematically equal.
TEST(Differentiator, BuildsSimplifiesAndPrints) {
  const DerivativeCase cases[] = {
      {"x1^2+x2^2", "x1", "2*x1"},
      {"x1^2+x2^2", "x3", "0"},
      {"(x1-1)^2+4*(x2-1)^2", "x1", "2*(x1-1)"},
      {"(x1-1)^2+4*(x2-1)^2", "x2", "2*(x2-1)*4"},  // siblings only are folded
      {"x1*x2", "x1", "x2"},
      {"x1/x2", "x2", "((-x1))/x2^2"},
      {"5", "x1", "0"},
      {"x1", "x1", "1"},
      {"-x1", "x1", "(-1)"},
      {"X1^2", "x1", "0"},    // names compare exactly
      {"0^0*x1", "x1", "0"},  // folding takes 0^0 as 0
      {"sin(x1)", "x1", "cos(x1)"},
      {"exp(2*x1)", "x1", "exp(2*x1)*2"},
      {"cos(x1)", "x1", "(-sin(x1))"},
      {"tg(x1)", "x1", "1/(cos(x1))^2"},
      {"ctg(x1)", "x1", "(-1)/(sin(x1))^2"},
      {"abs(x1)", "x1", "sgn(x1)"},
      {"sgn(x1)+sign(x1)+h(x1)+heaviside(x1)", "x1", "0"},
      {"sqrt(x1)", "x1", "0.5/sqrt(x1)"},
      {"ln(x1)", "x1", "1/x1"},
      {"arcsin(x1)", "x1", "1/sqrt(1-x1^2)"},
      {"arccos(x1)", "x1", "(-1)/sqrt(1-x1^2)"},
      {"arctg(x1)", "x1", "1/(1+x1^2)"},
      {"arcctg(x1)", "x1", "(-1)/(1+x1^2)"},
      {"sh(x1)", "x1", "ch(x1)"},
      {"ch(x1)", "x1", "sh(x1)"},
      {"th(x1)", "x1", "1/(ch(x1))^2"},
      {"cth(x1)", "x1", "(-1)/(sh(x1))^2"},
      {"x1^3", "x1", "3*x1^2"},
      {"x1^0.5", "x1", "0.5*x1^(-0.5)"},
      {"x1^(-2)", "x1", "(-2)*x1^(-3)"},
      {"x1^1", "x1", "1"},
      {"x1^1E20", "x1", "1E20*x1^1E20"},  // q = p - 1 in the general form
      {"x1-x2", "x2", "(-1)"},
      {"-x1*x2", "x1", "(-x2)"},
      {"x1*x1", "x1", "x1+x1"},
      {"(2*x1)^2", "x1", "2*2*x1*2"},  // never reordered
      {"2*3*x1", "x1", "6"},
      {"x1/3", "x1", "0.333333333333333"},  // folded to 15 digits
      {"(-2)^3*x1", "x1", "(-8)"},
      {"(-2)^0.5*x1", "x1", "(-1.4142135623731)"},  // negated: 0.25 is not an integer
      {"x2*sin(x1)-x1", "x1", "cos(x1)*x2-1"},
      {"x1*(x2+x3)", "x2", "x1"},
      {"(x1+x2)*(x1-x2)", "x1", "x1-x2+x1+x2"},
      {"x1/(x2+1)", "x1", "(x2+1)/(x2+1)^2"},
      {"sin(x1)/x2", "x2", "((-sin(x1)))/x2^2"},
  };
  for (const DerivativeCase& c : cases) {
    EXPECT_EQ(Derivative(c.formula, c.variable), c.derivative) << c.formula << " by " << c.variable;
  }
}

// An empty result means that nothing was thrown, which can't match any expected message.
// Exceptions outside EAppError are not caught and fail the test.
std::string Error(const std::string& formula, const std::string& variable) {
  try {
    Derivative(formula, variable);
  } catch (const EAppError& error) {
    return error.what();
  }
  return "";
}

TEST(Differentiator, ReportsWhatItCannotDo) {
  const DerivativeCase cases[] = {
      {"x1^x2", "x1", "Error in formula."},  // only numbers as exponents
      {"x1^(x2)", "x1", "Error in formula."},
      {"sinh(x1)", "x1", "Error in formula."},  // no aliases here
      {"arctan(x1)", "x1", "Error in formula."},
      {"SIN(x1)", "x1", "Error in formula."},
      {"", "x1", "Error in formula."},
      {"(x1", "x1", "Error in formula."},
      {"x1)", "x1", "Error in formula."},
      {"1.", "x1", "Error in formula."},  // "Wrong number." is absorbed
      {"x1*(x2/0)", "x1", "Dividion by zero."},
      {"x1/0", "x1", "Invalid floating point operation"},  // folds 0/0
      {"ln(0)*x1", "x1", "Floating point division by zero"},
      {"sqrt(-1)*x1", "x1", "Invalid floating point operation"},
      {"exp(20000)*x1", "x1", "Floating point overflow"},
      {"th(20000)*x1", "x1", "Floating point overflow"},
      {"x1^1e5000", "x1", "'1e5000' is not a valid floating point value"},
  };
  for (const DerivativeCase& c : cases) {
    EXPECT_EQ(Error(c.formula, c.variable), c.derivative) << c.formula;
  }
}

// Sum(3) gives "x1+x1+x1"; a count below one still gives "x1".
std::string Sum(int terms) {
  std::string text = "x1";
  for (int i = 1; i < terms; ++i) text += "+x1";
  return text;
}

TEST(Differentiator, FormulaAndRawDerivativeShareFiveThousandNodes) {
  // n terms make 2n-1 nodes, and their raw derivative as many again; the
  // raw text nests 2n deep.
  EXPECT_EQ(Derivative(Sum(1250), "x1"), "1250");          // 4998 nodes
  // One more term adds two nodes to the formula and two to its derivative, so no sum lands between
  // 4998 and 5002.
  EXPECT_EQ(Error(Sum(1251), "x1"), "Error in formula.");  // 5002 nodes
  // 2*2600-1 = 5199 nodes, over the limit before any derivative is built.
  EXPECT_EQ(Error(Sum(2600), "x2"), "Error in formula.");  // the formula alone
  std::string product = "x1";                              // the raw derivative grows as n^2
  // The formula itself has 4799 nodes and fits, so the error has to come from the derivative.
  for (int i = 1; i < 2400; ++i) product += "*x1";
  EXPECT_EQ(Error(product, "x1"), "Error in formula.");
}

TEST(Differentiator, CallsInARowStartFromTheFirstNode) {
  TFormulaDifferentiator d;
  EXPECT_EQ(d.Formula(), "0");
  EXPECT_EQ(d.Differentiate("x1"), "0");
  // At 4998 nodes this sum leaves no room for leftovers: a few nodes kept from an earlier call
  // would make it fail.
  d.SetFormula(Sum(1250));
  EXPECT_EQ(d.Differentiate("x1"), "1250");
  EXPECT_EQ(d.Differentiate("x1"), "1250");
  d.SetFormula("x1/0");
  // The failure comes in the middle of the work, and the full-size sum that follows must still
  // fit.
  EXPECT_THROW(d.Differentiate("x1"), EInvalidOp);
  d.SetFormula(Sum(1250));
  EXPECT_EQ(d.Differentiate("x1"), "1250");
  // Differentiating leaves the stored formula as it was set.
  EXPECT_EQ(d.Formula(), Sum(1250));
}

TEST(Differentiator, NestingOfTheTypedFormulaIsBounded) {
  const auto nested = [](int depth) {
    return std::string(static_cast<std::size_t>(depth), '(') + "x1" + std::string(static_cast<std::size_t>(depth), ')');
  };
  EXPECT_EQ(Derivative(nested(1000), "x1"), "1");
  EXPECT_EQ(Error(nested(1001), "x1"), "Error in formula.");
}

// The printed derivative is a formula of the evaluator, and its value is
// the slope of the formula.
TEST(Differentiator, DerivativesEvaluateToTheSlope) {
  // Each formula must be defined and smooth around the point below: x1 is positive, x2-x1 is 0.6,
  // and the kink of abs(x1-3) is far away.
  const char* const formulas[] = {
      "x1^3*sin(x2)",   "exp(-x1^2-x2^2)", "ln(1+x1^2)/x2", "sqrt(x1^2+x2^2)", "th(x1*x2)",
      "arcsin(x1/2)",   "x1/(x2-x1)^2",    "ch(x1)-sh(x2)", "x1^(-0.5)*x2",    "arcctg(x1*x2)",
      "tg(x1)*ctg(x2)", "-x1*(x2-x1)^3",   "cth(x1+x2)",    "abs(x1-3)*x2",    "arccos(x2/3)+arctg(x1)",
  };
  const std::vector<std::string> names = {"x1", "x2"};
  const long double point[] = {0.7L, 1.3L};
  for (const char* formula : formulas) {
    TFormulaEvaluator f;
    f.SetVariables(names);
    f.SetFormula(formula);
    ASSERT_TRUE(f.IsValid()) << formula;
    // k picks both the variable and the coordinate to shift, so names and point must keep the same
    // order.
    for (int k = 0; k < 2; ++k) {
      const std::string text = Derivative(formula, names[k]);
      TFormulaEvaluator derivative;
      derivative.SetVariables(names);
      derivative.SetFormula(text);
      ASSERT_TRUE(derivative.IsValid()) << formula << " -> " << text;
      const long double h = 1e-6L;
      long double up[] = {point[0], point[1]}, down[] = {point[0], point[1]};
      up[k] += h;
      down[k] -= h;
      // The error of a central difference shrinks with h squared, here to around 1e-12, far below
      // the tolerance.
      const long double slope = (f.Evaluate(up, 1) - f.Evaluate(down, 1)) / (2 * h);
      // The tolerance is absolute near zero and relative for steep slopes: 1e-7 at slope 0, 1e-6
      // at slope 9. It also covers constants printed to 15 digits.
      EXPECT_NEAR(derivative.Evaluate(point, 1), slope, 1e-7L * (1 + std::fabs(slope)))
          << formula << " by " << names[k] << " -> " << text;
    }
  }
}

}  // namespace
}  // namespace veltrane::formula
