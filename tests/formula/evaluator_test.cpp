// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "formula/formula_evaluator.h"
#include "shell/core/errors.h"
#include "shell/core/fpfault.h"

namespace veltrane::formula {
namespace {

// Checks the formula evaluator for exact values, the first fault raised and the texts it rejects.
// The fixture binds one evaluator to x1..x8; Eval assigns a formula and evaluates it at once,
// Fault wraps Eval and turns a raised error into its message, and the table tests loop over their
// cases through these two. Values are compared with no tolerance, so where rounding occurs the
// expected result must use the same operations, in the same order, as the evaluator. The last
// tests build their own evaluators to vary the variable list and the handler.
const std::vector<std::string> kX = {"x1", "x2", "x3", "x4", "x5", "x6", "x7", "x8"};
constexpr long double kInf = std::numeric_limits<long double>::infinity();

// An evaluator over x1..x8 that counts the rejected assignments.
class Evaluator : public ::testing::Test {
 protected:
  Evaluator() {
    // Googletest builds a new fixture for each test, so the count starts at 0. The handler goes in
    // before SetVariables, which parses the current formula again; that is still the default "0",
    // which needs no variable, so nothing is counted.
    e.SetRejectHandler([this](const std::string& formula) {
      ++rejections;
      rejected = formula;
    });
    e.SetVariables(kX);
  }
  long double Eval(const std::string& formula, std::vector<long double> values = {}) {
    e.SetFormula(formula);
    // Pads with zeros to the eight slots of kX, so a case lists only the values it needs: {3, 4}
    // becomes 3, 4, 0, 0, 0, 0, 0, 0.
    values.resize(8, 0);
    return e.Evaluate(values);
  }
  // The message of what Evaluate raises, or "" when it raises nothing.
  std::string Fault(const std::string& formula, std::vector<long double> values = {}) {
    try {
      Eval(formula, std::move(values));
    } catch (const EAppError& error) {
      // A flag still set after the throw could be taken for a fault of the next formula, so each
      // caught error also checks that none is pending.
      EXPECT_EQ(PendingFpFaults(), 0) << formula << ": flags left set";
      return error.what();
    }
    return "";
  }

  TFormulaEvaluator e;
  int rejections = 0;
  std::string rejected;
};

const char* const kInvalid = "Invalid floating point operation";
const char* const kZeroDivide = "Floating point division by zero";
const char* const kOverflow = "Floating point overflow";

// x^n the way repeated squaring computes it, lowest bit first.
long double Squaring(long double b, unsigned n) {
  // Traced for n = 13, binary 1101: result becomes b, the zero bit is skipped, then b * b^4, and
  // finally that times b^8. Products round, so another grouping could differ in the last bit and
  // fail an exact comparison.
  long double result = 1, square = b;
  for (;;) {
    if (n & 1) result = result * square;
    n >>= 1;
    // Leaves before squaring again once no bits remain. With n = 1 and b = 1e4000 a further
    // squaring would overflow although the result is just b.
    if (n == 0) return result;
    square = square * square;
  }
}

// Keeps the compiler from folding the expected values: it folds with
// correctly rounded arithmetic, the evaluator calls the run-time library.
long double AtRunTime(long double value) {
  volatile long double copy = value;
  return copy;
}

struct ValueCase {
  const char* formula;
  std::vector<long double> values;
  long double expected;
};

TEST_F(Evaluator, ComputesTheLanguage) {
  const long double b = AtRunTime(1.1L), two = AtRunTime(2), half = AtRunTime(0.5L);
  // The hyperbolic rows spell out exp and the arcsin and arccos rows use atan2; a direct std::sinh
  // or std::asin could round differently. 2147483647 is the largest exponent the integer rule
  // takes: -1 to that odd power is -1, while 2147483648 is a fault in the next table.
  const ValueCase cases[] = {
      {"x1+x2", {3, 4}, 7},
      {"X1+X2", {3, 4}, 7},
      {"x1-x2-x3", {10, 3, 2}, 5},  // left to right
      {"x1/x2/x3", {8, 4, 2}, 1},
      {"-2^2", {}, 4},  // -2 is one number at the start
      {"- 2^2", {}, -4},
      {"-x1^2", {2}, -4},
      {"2^3^2", {}, 64},
      {"(-3)^2", {}, 9},
      {"x1^(-2)", {2}, 0.25L},
      {"x1^(x2)", {2, 3}, 8},
      {"+x1", {5}, 5},
      {"-+x1", {5}, -5},
      {"-x1^2+3*x2", {2, 1}, -1},
      {"sin (x1)", {0}, 0},
      {" x1 * ( x2 + 1 ) ", {2, 3}, 8},
      {"sin(-x1)", {0.5L}, std::sin(-half)},
      {"1e3", {}, 1000},
      {"1.5E-3", {}, 1.5e-3L},
      {"12.25", {}, 12.25L},
      {"sgn(0)", {}, 0},
      {"sgn(-2)", {}, -1},
      {"sign(3)", {}, 1},
      {"h(0)", {}, 1},
      {"heaviside(0)", {}, 1},
      {"h(-1e-30)", {}, 0},
      {"arcctg(0)", {}, 1.57079632679489661923132169163975144L},
      {"0^0", {}, 1},
      {"x1^0", {0}, 1},
      {"0^0.5", {}, 0},
      {"sqrt(x1^2+x2^2)", {3, 4}, 5},
      {"abs(x1-x2)", {1, 4}, 3},
      {"tg(x1)", {0.5L}, std::tan(half)},
      {"ctg(x1)", {0.5L}, 1 / std::tan(half)},
      {"arcsin(x1)", {1}, std::atan2(AtRunTime(1), AtRunTime(0))},
      {"arccos(x1)", {0.5L}, std::atan2(std::sqrt(1 - half * half), half)},
      {"arctg(x1)", {2}, std::atan(two)},
      {"arctan(x1)", {2}, std::atan(two)},
      {"sh(x1)", {2}, (std::exp(two) - std::exp(-two)) / 2},
      {"sinh(x1)", {2}, (std::exp(two) - std::exp(-two)) / 2},
      {"cosh(x1)", {2}, (std::exp(two) + std::exp(-two)) / 2},
      {"tanh(x1)", {2}, (std::exp(two) - std::exp(-two)) / (std::exp(two) + std::exp(-two))},
      {"coth(x1)", {2}, (std::exp(two) + std::exp(-two)) / (std::exp(two) - std::exp(-two))},
      {"ln(x1)*exp(x2)", {3, 0.5L}, std::log(AtRunTime(3)) * std::exp(half)},
      // Powers: repeated squaring for small integers, exp(p ln b) otherwise.
      {"x1^3", {b}, Squaring(b, 3)},
      {"x1^7", {b}, Squaring(b, 7)},
      {"x1^(-3)", {b}, 1 / Squaring(b, 3)},
      {"x1^x2", {b, 13}, Squaring(b, 13)},
      {"x1^2147483647", {-1}, -1},
      {"x1^2.5", {4}, std::exp(AtRunTime(2.5L) * std::log(AtRunTime(4)))},
      {"x1^x2", {-2, 3}, -8},
      {"x1^1", {1e4000L}, 1e4000L},  // no squaring past the last bit
      // Non-finite inputs are not faults.
      {"x1+1", {kInf}, kInf},
      {"1/x1", {kInf}, 0},
  };
  for (const ValueCase& c : cases) {
    EXPECT_EQ(Eval(c.formula, c.values), c.expected) << c.formula;
  }
  EXPECT_EQ(rejections, 0) << rejected;
}

struct FaultCase {
  const char* formula;
  std::vector<long double> values;
  const char* message;
};

TEST_F(Evaluator, RaisesTheFirstFaultInEvaluationOrder) {
  // Intermediate faults count even when the final value would be finite: 1/(1/0) passes through
  // infinity and would end as 0, and 10^(-5000) overflows while 10^5000 is built, before the
  // reciprocal. exp overflows at 11357 because the logarithm of the largest extended value, about
  // 1.19e4932, is roughly 11356.5.
  const FaultCase cases[] = {
      {"ctg(0)", {}, kZeroDivide},
      {"ln(0)", {}, kZeroDivide},
      {"x1/x2", {1, 0}, kZeroDivide},
      {"x1/x2", {0, 0}, kInvalid},
      {"cth(0)", {}, kZeroDivide},
      {"0^(-1)", {}, kZeroDivide},
      {"x1^(-0.5)", {0}, kZeroDivide},
      {"sqrt(-1)", {}, kInvalid},
      {"ln(-1)", {}, kInvalid},
      {"arcsin(2)", {}, kInvalid},
      {"arccos(-1.5)", {}, kInvalid},
      {"x1^0.5", {-4}, kInvalid},
      {"x1^2147483648", {-1}, kInvalid},  // beyond the integer rule
      {"x1-x1", {kInf}, kInvalid},
      {"exp(11357)", {}, kOverflow},
      {"sh(11357)", {}, kOverflow},
      {"ch(-11357)", {}, kOverflow},
      {"th(11357)", {}, kOverflow},  // before the inf/inf that follows
      {"cth(-11357)", {}, kOverflow},
      {"arcsin(x1)", {1e3000L}, kOverflow},  // x*x overflows before the sqrt
      {"x1^2", {1e3000L}, kOverflow},
      {"x1*x1", {1e3000L}, kOverflow},
      // Left before right.
      {"ln(0)+sqrt(-1)", {}, kZeroDivide},
      {"sqrt(-1)+ln(0)", {}, kInvalid},
      {"x1^2+ln(0)", {1e3000L}, kOverflow},
      {"ln(0)+x1^2", {1e3000L}, kZeroDivide},
      // A fault whose infinity a later operation turns finite again.
      {"1/(1/0)", {}, kZeroDivide},
      {"exp(-1/0)", {}, kZeroDivide},
      {"arctg(1/0)", {}, kZeroDivide},
      {"h(ln(0))", {}, kZeroDivide},
      {"sgn(sqrt(-1))", {}, kInvalid},
      {"ln(0)^0", {}, kZeroDivide},
      {"(1/0)^(-2)", {}, kZeroDivide},
      {"x1^(-5000)", {10}, kOverflow},
      {"x1^x2", {1e-10L, 1e4931L}, kOverflow},  // p ln b overflows to -inf, exp gives 0
      {"2/x1^2", {1e3000L}, kOverflow},
      // A literal beyond the extended range fails where it is evaluated.
      {"1e5000", {}, "'1e5000' is not a valid floating point value"},
      {"-1e5000+1", {}, "'-1e5000' is not a valid floating point value"},
      {"ln(0)+1e5000", {}, kZeroDivide},
      {"1e5000*ln(0)", {}, "'1e5000' is not a valid floating point value"},
      {"x1^1e5000", {2}, "'1e5000' is not a valid floating point value"},
  };
  for (const FaultCase& c : cases) {
    EXPECT_EQ(Fault(c.formula, c.values), c.message) << c.formula;
  }
}

TEST_F(Evaluator, FaultsHaveTheirClassesAndRepeat) {
  e.SetFormula("x1/x2");
  const long double zero[] = {1, 0};
  // The second argument is the index of the last value, not a count: 1 covers both elements here,
  // and -1 stands for no values. Repeating the call shows that a fault leaves the parsed formula
  // usable and is raised again.
  EXPECT_THROW(e.Evaluate(zero, 1), EZeroDivide);
  EXPECT_THROW(e.Evaluate(zero, 1), EZeroDivide);
  const long double fine[] = {1, 4};
  EXPECT_EQ(e.Evaluate(fine, 1), 0.25L);
  EXPECT_EQ(PendingFpFaults(), 0);
  e.SetFormula("sqrt(x1)");
  EXPECT_THROW(e.Evaluate(std::vector<long double>{-1}), EInvalidOp);
  e.SetFormula("exp(x1)");
  EXPECT_THROW(e.Evaluate(std::vector<long double>{20000}), EOverflow);
  // Assigning an out-of-range literal does not throw; the conversion error comes from Evaluate,
  // which needs no values here because the formula has no variable.
  e.SetFormula("1e9999");
  EXPECT_THROW(e.Evaluate(std::vector<long double>{}), EConvertError);
}

TEST_F(Evaluator, RejectsWithOneNotificationEach) {
  // The rows trace the limits of the grammar: a signed exponent needs parentheses, parentheses in
  // an exponent hold one number or variable, and a sign may stand only at the start of an
  // expression, where -+ is accepted but +- is not. The literal with hex escapes is split in two
  // because an escape takes in every hex digit that follows, so the 1 would become part of it.
  const char* const rejectedFormulas[] = {"x1^-2",
                                          "x1^(x2+1)",
                                          "x1^sin(x2)",
                                          "x1^(2*x2)",
                                          "x1^(-x2)",
                                          "x1^",
                                          "+-x1",
                                          "2*-x1",
                                          "x1+-x2",
                                          "--x1",
                                          "sin x1",
                                          "sin",
                                          "sin()",
                                          "x1(2)",
                                          "2x1",
                                          "1.",
                                          ".5",
                                          "1e",
                                          "1e+",
                                          "1.e5",
                                          "2exp(1)",
                                          "2,5",
                                          "x1\t+1",
                                          "\xd1\x85"
                                          "1",  // Cyrillic х
                                          "",
                                          " ",
                                          "()",
                                          "(x1",
                                          "x1)",
                                          "x1)+(x2",
                                          "x1**2",
                                          "x9",
                                          "y",
                                          "sinh",
                                          "x1 x2",
                                          "arcsin(x1"};
  for (const char* formula : rejectedFormulas) {
    // Reset for each text, so the check below means exactly one call: no silent rejection, and no
    // second report for the same assignment.
    rejections = 0;
    e.SetFormula(formula);
    EXPECT_EQ(rejections, 1) << formula;
    EXPECT_FALSE(e.IsValid()) << formula;
    EXPECT_EQ(rejected, e.Formula());
  }
}

TEST_F(Evaluator, KeepsTheTextInLowerCase) {
  e.SetFormula("X1+Sin(X2)");
  EXPECT_EQ(e.Formula(), "x1+sin(x2)");
  e.SetFormula("X1+\xc3\x84");  // only A..Z change
  EXPECT_EQ(e.Formula(), "x1+\xc3\x84");
  EXPECT_EQ(rejections, 1);
  EXPECT_EQ(rejected, "x1+\xc3\x84");
  // Unbalanced and therefore rejected, yet Formula() returns the new text in lower case and does
  // not fall back to the previous one.
  e.SetFormula("SIN(X1");
  EXPECT_EQ(e.Formula(), "sin(x1");
}

TEST_F(Evaluator, EmptyTreeIsAnError) {
  // The rejected text leaves nothing to evaluate. All eight values are supplied below, so the
  // error cannot come from a missing one.
  e.SetFormula("(");
  try {
    e.Evaluate(std::vector<long double>(8, 0));
    ADD_FAILURE() << "no error";
  } catch (const EAppError& error) {
    EXPECT_STREQ(error.what(), "Error in formula.");
  }
}

TEST(EvaluatorDefaults, StartsWithZeroAndNoHandler) {
  TFormulaEvaluator e;
  EXPECT_EQ(e.Formula(), "0");
  EXPECT_TRUE(e.IsValid());
  EXPECT_EQ(e.Evaluate(nullptr, -1), 0);
  e.SetFormula("x1");  // no variables, no handler: rejected quietly
  EXPECT_FALSE(e.IsValid());
}

TEST(EvaluatorVariables, AssignmentReparsesAndEditingInPlaceDoesNot) {
  TFormulaEvaluator e;
  int rejections = 0;
  e.SetRejectHandler([&](const std::string&) { ++rejections; });
  e.SetVariables({"x1"});
  e.SetFormula("x1+1");
  // x1+1 gives 6 from slot 0 and 3 from slot 1, so each result tells which slot the parse bound x1
  // to.
  const long double values[] = {5, 2};
  EXPECT_EQ(e.Evaluate(values, 1), 6);

  e.EditVariables().insert(e.EditVariables().begin(), "y");
  EXPECT_EQ(e.Evaluate(values, 1), 6) << "x1 keeps slot 0 until the next parse";

  e.SetVariables({"y", "x1"});
  EXPECT_EQ(e.Evaluate(values, 1), 3) << "x1 moved to slot 1";

  // x1 is gone, so parsing the stored text again fails and reports once. The text itself is kept:
  // the next SetVariables makes it valid without another SetFormula, and the count stays at 1.
  e.SetVariables({"y"});
  EXPECT_EQ(rejections, 1);
  EXPECT_FALSE(e.IsValid());
  e.SetVariables({"X1"});  // case does not matter
  EXPECT_TRUE(e.IsValid());
  EXPECT_EQ(e.Evaluate(values, 1), 6);
  EXPECT_EQ(rejections, 1);

  // Names match without regard to case, so "A" fits both entries and takes slot 0, which holds 5.
  e.SetVariables({"a", "A"});  // first match wins
  e.SetFormula("A");
  EXPECT_EQ(e.Evaluate(values, 1), 5);
}

TEST(EvaluatorVariables, NeverReadsPastTheValuesGiven) {
  TFormulaEvaluator e;
  e.SetVariables({"x1", "x2", "x3"});
  e.SetFormula("x1+x3");
  // x3 is slot 2, one past the two values, so Evaluate must refuse instead of reading on.
  const std::vector<long double> two = {1, 2};  // ASan sees a read past it
  try {
    e.Evaluate(two);
    ADD_FAILURE() << "no error";
  } catch (const EAppError& error) {
    EXPECT_NE(std::string(error.what()).find("'x3'"), std::string::npos) << error.what();
  }
  EXPECT_THROW(e.Evaluate(nullptr, 7), EAppError);
  EXPECT_EQ(e.Evaluate(std::vector<long double>{1, 2, 3}), 4);
}

TEST(EvaluatorShape, NestingIsBoundedAndLongChainsDoNotRecurse) {
  TFormulaEvaluator e;
  e.SetVariables({"x1", "x2"});
  const long double values[] = {1, 2};
  // Each open must leave exactly one parenthesis unclosed, because depth closing ones are
  // appended: depth 2 with abs( and x1 gives abs(abs(x1)).
  const auto nested = [](int depth, const std::string& open, const std::string& inner) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += open;
    return text + inner + std::string(static_cast<std::size_t>(depth), ')');
  };
  e.SetFormula(nested(1000, "(", "x1"));
  EXPECT_TRUE(e.IsValid());
  e.SetFormula(nested(1001, "(", "x1"));
  EXPECT_FALSE(e.IsValid());
  e.SetFormula(nested(1000, "abs(", "x1"));
  EXPECT_EQ(e.Evaluate(values, 1), 1);

  // Each level keeps a pending product and sum: the deep value stack.
  e.SetFormula(nested(1000, "x1*x2+(", "x1"));
  EXPECT_EQ(e.Evaluate(values, 1), 2001);

  std::string chain = "x1";
  // Starts at 1 because the chain already holds one term. The chain adds no parenthesis depth, so
  // the limit of 1000 does not apply, but a walk that recursed per operator would go about 100000
  // calls deep.
  for (int i = 1; i < 100000; ++i) chain += "+x1";
  e.SetFormula(chain);
  EXPECT_EQ(e.Evaluate(values, 1), 100000);

  // Powers group from the left, so this is (2^1)^1 and so on, and each of the 100000 steps returns
  // 2.
  std::string powers = "x2";
  for (int i = 0; i < 100000; ++i) powers += "^1";
  e.SetFormula(powers);
  EXPECT_EQ(e.Evaluate(values, 1), 2);
}

}  // namespace
}  // namespace veltrane::formula
