// SPDX-License-Identifier: GPL-3.0-or-later
// The compiled evaluator against its plain form, on random formulas and
// values: the same bits or the same fault, whichever fast path the program
// takes (leaf operands folded into their operations, fused squares, power
// rules settled for constant exponents, the small value stack, the
// unchecked first pass).
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <typeinfo>
#include <vector>

#include "formula/formula_evaluator.h"
#include "formula/formula_maker.h"
#include "formula/formula_program.h"
#include "shell/core/errors.h"
#include "shell/core/fpfault.h"

namespace veltrane::formula {
namespace {

const std::vector<std::string> kX = {"x1", "x2", "x3", "x4", "x5", "x6", "x7", "x8"};

// A value, or the class and message of a fault.
struct Outcome {
  std::string fault;
  unsigned char bits[10] = {};

  friend bool operator==(const Outcome& a, const Outcome& b) {
    return a.fault == b.fault && std::memcmp(a.bits, b.bits, sizeof a.bits) == 0;
  }
};

template <class F>
Outcome Run(F evaluate) {
  Outcome outcome;
  try {
    const long double value = evaluate();
    std::memcpy(outcome.bits, &value, sizeof outcome.bits);
  } catch (const EAppError& error) {
    outcome.fault = std::string(typeid(error).name()) + ": " + error.what();
  }
  return outcome;
}

std::string Describe(const Outcome& outcome) {
  if (!outcome.fault.empty()) return outcome.fault;
  long double value;
  std::memcpy(&value, outcome.bits, sizeof outcome.bits);
  char text[64];
  std::snprintf(text, sizeof text, "%.21Lg", value);
  return text;
}

// Points of the test: every coordinate from a pool of edge cases or random.
class PointMaker {
 public:
  explicit PointMaker(std::uint64_t seed) : random_(seed) {}

  std::vector<long double> Point() {
    std::vector<long double> point(8);
    for (long double& x : point) x = Coordinate();
    return point;
  }

 private:
  long double Coordinate() {
    constexpr long double kInf = std::numeric_limits<long double>::infinity();
    static const long double kEdges[] = {0,
                                         -0.0L,
                                         1,
                                         -1,
                                         2,
                                         -2,
                                         0.5L,
                                         -0.5L,
                                         1.5L,
                                         -2.5L,
                                         3,
                                         1e-3L,
                                         1e3L,
                                         1e300L,
                                         1e2000L,
                                         1e4000L,
                                         -1e4000L,
                                         LDBL_MAX,
                                         LDBL_MIN,
                                         LDBL_TRUE_MIN,
                                         -LDBL_TRUE_MIN,
                                         kInf,
                                         -kInf,
                                         std::numeric_limits<long double>::quiet_NaN(),
                                         -std::numeric_limits<long double>::quiet_NaN(),
                                         1.57079632679489661923L,
                                         11356,
                                         11357,
                                         -11357,
                                         2147483647};
    const std::size_t edges = sizeof kEdges / sizeof kEdges[0];
    const std::uint64_t pick = random_() % (2 * edges);
    if (pick < edges) return kEdges[pick];
    const long double unit = std::uniform_real_distribution<double>(-1, 1)(random_);
    return unit * std::pow(10.0L, static_cast<int>(random_() % 9) - 4);
  }

  std::mt19937_64 random_;
};

// Evaluates `formula` at each point both ways; counts the comparisons made.
int ExpectSameOutcomes(const std::string& formula, const std::vector<std::vector<long double>>& points) {
  TFormulaEvaluator evaluator;
  evaluator.SetVariables(kX);
  evaluator.SetFormula(formula);
  if (!evaluator.IsValid()) return 0;
  int compared = 0;
  for (const std::vector<long double>& point : points) {
    const Outcome fast = Run([&] { return evaluator.Evaluate(point); });
    const Outcome plain = Run([&] { return detail::EvaluatePlainly(evaluator.Formula(), kX, point.data()); });
    EXPECT_EQ(PendingFpFaults(), 0) << formula;
    if (!(fast == plain)) {
      ADD_FAILURE() << formula << " at (" << static_cast<double>(point[0]) << ", " << static_cast<double>(point[1])
                    << ", " << static_cast<double>(point[2]) << "): " << Describe(fast) << " vs " << Describe(plain);
      return -1;
    }
    ++compared;
  }
  return compared;
}

TEST(EvaluatorFastPaths, AgreeWithThePlainFormOnRandomFormulas) {
  FormulaMaker formulas(20240611);
  PointMaker points(7);
  int compared = 0;
  for (int i = 0; i < 10000; ++i) {
    std::vector<std::vector<long double>> at;
    for (int k = 0; k < 8; ++k) at.push_back(points.Point());
    const int n = ExpectSameOutcomes(formulas.Formula(), at);
    ASSERT_GE(n, 0);
    compared += n;
  }
  // Nearly all of them parse; a generator that stopped producing valid
  // formulas would test nothing.
  EXPECT_GT(compared, 50000);
}

TEST(EvaluatorFastPaths, AgreeWithThePlainFormOnDeepFormulas) {
  FormulaMaker formulas(99);
  PointMaker points(3);
  for (int depth : {20, 40, 300, 999}) {
    for (int i = 0; i < 20; ++i) {
      const std::string formula = formulas.Deep(depth);
      ASSERT_GT(ExpectSameOutcomes(formula, {points.Point(), points.Point(), {1, 2, 3, 0, 0, 0, 0, 0}}), 0) << formula;
    }
  }
}

// The cases each fast path was built around, with their edges.
TEST(EvaluatorFastPaths, AgreeWithThePlainFormOnTheirEdgeCases) {
  const char* const formulas[] = {
      // Fused squares, waiting until their operator comes.
      "x1^2", "x1^2+x2^2", "x1^2-x2^2", "x1^2*x2^2", "x1^2/x2^2", "x1*x2^2", "x1^2+sin(x2)", "-x1^2", "x1^2^2",
      "2^x1^2", "x1^2+1e5000", "ln(0)+x1^2", "x1^2+ln(0)", "x1^2.0", "x1^(2)",
      // Constant exponents.
      "x1^0", "x1^1", "x1^3", "x1^(-1)", "x1^(-2)", "x1^0.5", "x1^(-0.5)", "x1^2147483647", "x1^2147483648",
      "x1^(-2147483647)", "(x1-x2)^2", "(x1+1)^0", "x1^1e5000", "x1^1e-5000", "sqrt(x1)^4",
      // Leaves folded into operations, on either side.
      "1-x1", "1/x1", "x1-1", "x1/2", "x1-x2", "x2/x1", "2*x1", "x1*3", "(x1+x2)-x3", "x3-(x1+x2)", "x3/(x1-x2)",
      "(x1-x2)/x3", "1/(1/x1)", "1e4000*x1", "x1/1e-4940",
      // Faults a later operation could hide from the unchecked pass.
      "1/(x1/0)", "exp(-1/x1)", "arctg(1/x1)", "arcctg(x1/0)", "h(ln(x1))", "sgn(sqrt(x1))", "ln(x1)^0", "(1/x1)^(-2)",
      "x1^x2", "exp(x1)-exp(x1)", "0*exp(x1)", "1/exp(x1)", "th(x1)", "cth(x1)", "ctg(x1)", "arcsin(x1)", "arccos(x1)",
      "x1-x1", "x1*0", "abs(x1)/x1",
      // Two leaves in one instruction: first in the program or loaded
      // after a value, alone or inside a larger shape, faults included.
      "x2-x1", "x1-2", "x1-(-2)", "x1^2+1", "1+x1^2", "x1^2+(-1e4932)", "1e4932+x1^2", "x1-1e4932",
      "sqrt(x1^2+x2^2)+abs(x1-x2)+ln(x1^2+1)", "sqrt(x1^2+x2^2)+abs(x1-x2)+ln(1+x1^2)", "ln(x1-x2)+ln(x2-x1)",
      "1/(x1-x2)", "x3*(x1-x2)", "x3/(x1^2+1)", "x3-(x1-0.5)", "(x1-x2)*(x2-x3)*(x3-x1)", "sqrt(x1-1)+sqrt(1+x2^2)",
      "exp(x1-1e4)", "(x1-x2)^2+(x2^2+1)^0.5", "sin(x1)+(x2-x3)"};
  std::vector<std::vector<long double>> at;
  PointMaker points(11);
  for (int k = 0; k < 200; ++k) at.push_back(points.Point());
  for (long double v : {0.0L, -0.0L, 1.0L, -1.0L, 2.0L, 0.5L, 1e3000L, 20000.0L, -20000.0L, LDBL_TRUE_MIN}) {
    at.push_back({v, v, v, 0, 0, 0, 0, 0});
    at.push_back({v, 2, -v, 0, 0, 0, 0, 0});
  }
  for (const char* formula : formulas) EXPECT_GT(ExpectSameOutcomes(formula, at), 0) << formula;
}

}  // namespace
}  // namespace veltrane::formula
