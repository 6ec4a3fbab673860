// SPDX-License-Identifier: GPL-3.0-or-later
// Cost of one evaluation: TFormulaEvaluator (80-bit, faults checked) beside
// muparser (64-bit, no fault checks) and beside the formula written as C++
// long double code. Each iteration reads the next of a set of points, so no
// result can be computed ahead. And the cost of one derivative, with and
// without the differentiator's early stop.
#include <benchmark/benchmark.h>
#include <muParser.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "formula/formula_differentiator.h"
#include "formula/formula_evaluator.h"
#include "shell/core/errors.h"

namespace {

using veltrane::formula::TFormulaEvaluator;
using Point = std::array<long double, 8>;

// One benchmarked function in three spellings. The native form is also the reference: BM_Evaluator
// and BM_Muparser compare their value with it at one point before they time anything.
struct Case {
  const char* name;
  const char* formula;
  const char* muparserFormula;  // the same, where muparser reads it alike
  // How many leading coordinates the formula uses; BM_Muparser converts just these in each
  // iteration.
  int variables;
  long double (*native)(const long double* x);
};

// The row index is the benchmark argument, so DenseRange(0, 5) below must grow with this table.
// BM_Differentiate_Quadratic relies on row 0 being the quadratic.
const Case kCases[] = {
    {"quadratic", "(x1-1)^2+4*(x2-1)^2", "(x1-1)^2+4*(x2-1)^2", 2,
     [](const long double* x) { return (x[0] - 1) * (x[0] - 1) + 4 * ((x[1] - 1) * (x[1] - 1)); }},
    {"rosenbrock", "100*(x2-x1^2)^2+(1-x1)^2", "100*(x2-x1^2)^2+(1-x1)^2", 2,
     [](const long double* x) {
       const long double d = x[1] - x[0] * x[0];
       return 100 * (d * d) + (1 - x[0]) * (1 - x[0]);
     }},
    {"trigexp", "sin(x1)*cos(x2)+exp(-x1^2-x2^2)", "sin(x1)*cos(x2)+exp(-(x1^2)-x2^2)", 2,
     [](const long double* x) { return std::sin(x[0]) * std::cos(x[1]) + std::exp(-(x[0] * x[0]) - x[1] * x[1]); }},
    {"rootabslog", "sqrt(x1^2+x2^2)+abs(x1-x2)+ln(1+x1^2)", "sqrt(x1^2+x2^2)+abs(x1-x2)+ln(1+x1^2)", 2,
     [](const long double* x) {
       return std::sqrt(x[0] * x[0] + x[1] * x[1]) + std::fabs(x[0] - x[1]) + std::log(1 + x[0] * x[0]);
     }},
    {"quartic", "(x1-2)^4+(x1-2*x2)^2", "(x1-2)^4+(x1-2*x2)^2", 2,
     [](const long double* x) {
       const long double d = x[0] - 2, e = x[0] - 2 * x[1];
       // The fourth power is the square of a square: two multiplications and no call to pow.
       const long double d2 = d * d;
       return d2 * d2 + e * e;
     }},
    {"sumsquares8", "x1^2+x2^2+x3^2+x4^2+x5^2+x6^2+x7^2+x8^2", "x1^2+x2^2+x3^2+x4^2+x5^2+x6^2+x7^2+x8^2", 8,
     [](const long double* x) {
       long double s = x[0] * x[0];
       for (int i = 1; i < 8; ++i) s = s + x[i] * x[i];
       return s;
     }},
};

// Must stay above 3, since the value checks read points[3].
constexpr std::size_t kPoints = 64;

const std::vector<Point>& Points() {
  // Built on the first call and kept. The benchmarks call Points() before their loops, so the
  // building is not timed.
  static const std::vector<Point> points = [] {
    std::vector<Point> p(kPoints);
    for (std::size_t k = 0; k < kPoints; ++k) {
      // All eight coordinates are filled, whatever the case uses. For k = 3, i = 1 the value is
      // 0.5 + 0.03 - 0.07 = 0.46; the whole set runs from 0.01 (k = 0, i = 7) to 1.13 (k = 63, i =
      // 0).
      for (int i = 0; i < 8; ++i) p[k][i] = 0.5L + 0.01L * static_cast<long double>(k) - 0.07L * i;
    }
    return p;
  }();
  return points;
}

std::vector<std::string> VariableNames() {
  std::vector<std::string> names;
  for (int i = 1; i <= 8; ++i) names.push_back("x" + std::to_string(i));
  return names;
}

void BM_Evaluator(benchmark::State& state) {
  const Case& c = kCases[state.range(0)];
  TFormulaEvaluator evaluator;
  evaluator.SetVariables(VariableNames());
  evaluator.SetFormula(c.formula);
  if (!evaluator.IsValid()) return state.SkipWithError("formula rejected");
  const auto& points = Points();
  // Checked once, outside the timed loop: a speed comparison means nothing if the two compute
  // different functions.
  if (std::fabs(evaluator.Evaluate(points[3].data(), 7) - c.native(points[3].data())) > 1e-15L) {
    return state.SkipWithError("value differs from the C++ code");
  }
  std::size_t k = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(evaluator.Evaluate(points[k].data(), 7));
    k = (k + 1) % kPoints;
  }
  state.SetLabel(c.name);
}

void BM_Native(benchmark::State& state) {
  const Case& c = kCases[state.range(0)];
  const auto& points = Points();
  // The volatile applies to the pointer itself: it is read again for each call, so the compiler
  // cannot assume which lambda it holds and inline it.
  auto* volatile native = c.native;  // called through a pointer, as the evaluator is
  std::size_t k = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(native(points[k].data()));
    k = (k + 1) % kPoints;
  }
  state.SetLabel(c.name);
}

void BM_Muparser(benchmark::State& state) {
  const Case& c = kCases[state.range(0)];
  std::array<double, 8> x{};
  mu::Parser parser;
  // muparser keeps the address of each variable, so x must outlive the parser's use, and a new
  // value stored in x is seen by the next Eval().
  for (int i = 0; i < 8; ++i) parser.DefineVar("x" + std::to_string(i + 1), &x[i]);
  parser.SetExpr(c.muparserFormula);
  const auto& points = Points();
  for (int i = 0; i < 8; ++i) x[i] = static_cast<double>(points[3][i]);
  // This first Eval() also parses the text, which keeps the parse out of the timed loop. The
  // tolerance is wider than the evaluator's because both the points and the arithmetic are rounded
  // to double here.
  if (std::fabs(parser.Eval() - static_cast<double>(c.native(points[3].data()))) > 1e-12) {
    return state.SkipWithError("value differs from the C++ code");
  }
  std::size_t k = 0;
  for (auto _ : state) {
    // The conversion from long double is part of the measured time.
    for (int i = 0; i < c.variables; ++i) x[i] = static_cast<double>(points[k][i]);
    benchmark::DoNotOptimize(parser.Eval());
    k = (k + 1) % kPoints;
  }
  state.SetLabel(c.name);
}
BENCHMARK(BM_Muparser)->DenseRange(0, 5);

// A gradient method's derivatives of the worked example, and a product of
// 1 365 factors (a 4 KB formula) whose raw derivative of about 8 MB cannot
// fit the node table: written in full by the plain form, stopped at about
// 0.5 MB by the differentiator.
std::string LongProduct() {
  std::string text = "x1";
  // 1 + 1364 factors, 2 + 1364 * 3 = 4094 characters.
  for (int i = 1; i < 1365; ++i) text += "*x1";
  return text;
}

template <class Differentiate>
void TimeDerivative(benchmark::State& state, const std::string& formula, Differentiate differentiate) {
  for (auto _ : state) {
    // The try is inside the loop, so an EAppError ends one iteration and not the benchmark; the
    // cost of throwing and catching it is timed too.
    try {
      benchmark::DoNotOptimize(differentiate(formula));
    } catch (const veltrane::EAppError&) {
    }
  }
}

// Starts from a new differentiator each time, so its construction and SetFormula count towards the
// measured cost.
std::string Differentiated(const std::string& formula) {
  veltrane::formula::TFormulaDifferentiator differentiator;
  differentiator.SetFormula(formula);
  return differentiator.Differentiate("x1");
}

void BM_Differentiate_Quadratic(benchmark::State& state) { TimeDerivative(state, kCases[0].formula, Differentiated); }
void BM_Differentiate_LongProduct(benchmark::State& state) { TimeDerivative(state, LongProduct(), Differentiated); }
void BM_DifferentiatePlainly_LongProduct(benchmark::State& state) {
  // Same steps as Differentiated() except for the last call, so the two long-product times differ
  // by the way of differentiating alone.
  TimeDerivative(state, LongProduct(), [](const std::string& formula) {
    veltrane::formula::TFormulaDifferentiator differentiator;
    differentiator.SetFormula(formula);
    return veltrane::formula::detail::DifferentiatePlainly(differentiator, "x1");
  });
}
BENCHMARK(BM_Differentiate_Quadratic)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Differentiate_LongProduct)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DifferentiatePlainly_LongProduct)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_Evaluator)->DenseRange(0, 5);
BENCHMARK(BM_Native)->DenseRange(0, 5);

// Shapes of squares, differences and functions of them, the evaluator and
// the C++ code in alternating batches, so that a busy machine slows both
// alike. Goal: ratio at most 1.3 for the two with a logarithm. The third,
// without one, shows the interpreter's own cost, which no function call
// hides there: watched, without a goal.
const Case kShapes[] = {
    {"rootabslog", "sqrt(x1^2+x2^2)+abs(x1-x2)+ln(x1^2+1)", "", 2,
     [](const long double* x) {
       return std::sqrt(x[0] * x[0] + x[1] * x[1]) + std::fabs(x[0] - x[1]) + std::log(x[0] * x[0] + 1);
     }},
    {"rootabslog_constfirst", "sqrt(x1^2+x2^2)+abs(x1-x2)+ln(1+x1^2)", "", 2,
     [](const long double* x) {
       return std::sqrt(x[0] * x[0] + x[1] * x[1]) + std::fabs(x[0] - x[1]) + std::log(1 + x[0] * x[0]);
     }},
    {"absdiffs", "abs(x1-x2)+abs(x2-1)+sqrt(x1^2+1)", "", 2,
     [](const long double* x) { return std::fabs(x[0] - x[1]) + std::fabs(x[1] - 1) + std::sqrt(x[0] * x[0] + 1); }},
};

void BM_EvaluatorOverNative(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  const Case& c = kShapes[state.range(0)];
  TFormulaEvaluator evaluator;
  evaluator.SetVariables(VariableNames());
  evaluator.SetFormula(c.formula);
  const auto& points = Points();
  for (const Point& p : points) {
    const long double value = evaluator.Evaluate(p.data(), 7), native = c.native(p.data());
    if (std::memcmp(&value, &native, 10) != 0) return state.SkipWithError("value differs from the C++ code");
  }
  auto* volatile native = c.native;  // called through a pointer, as the evaluator is
  Clock::duration evaluated{}, coded{};
  for (auto _ : state) {
    const auto t0 = Clock::now();
    for (const Point& p : points) benchmark::DoNotOptimize(evaluator.Evaluate(p.data(), 7));
    const auto t1 = Clock::now();
    for (const Point& p : points) benchmark::DoNotOptimize(native(p.data()));
    const auto t2 = Clock::now();
    evaluated += t1 - t0;
    coded += t2 - t1;
  }
  state.counters["ratio"] = static_cast<double>(evaluated.count()) / static_cast<double>(coded.count());
  state.SetLabel(c.name);
}
BENCHMARK(BM_EvaluatorOverNative)->DenseRange(0, 2);

}  // namespace

BENCHMARK_MAIN();
