// SPDX-License-Identifier: GPL-3.0-or-later
// What Optimor's four search methods work on; the methods are declared
// with the list that offers them (minimizer/optimor_methods.h).
//
// Each method runs on the user-interface thread under the run driver's
// contract: points[0] holds the start point, the settings are set, the log
// holds the header, running is set and abortRequested and criterionReached
// are cleared. It logs one line per iteration, lets events run after each
// line, and ends on its criterion, the iteration limit, a stop request or an
// error; an error is logged as an empty line and "ОШИБКА! " + message, and
// the method returns normally. It touches neither `running` nor the header
// or verdict lines.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "formula/formula_differentiator.h"
#include "formula/formula_evaluator.h"
#include "minimizer/optimor_methods.h"
#include "minimizer/optimor_run_data.h"
#include "shell/search/search_host.h"
#include "shell/search/zero_order.h"

namespace veltrane::minimizer {

using search::MethodEnd;

// What a run works on. The evaluators and the differentiator are the
// window's and are used by reference: a data file loaded during a run
// replaces `function`'s formula, and the method uses it from its next
// evaluation on.
struct RunContext {
  formula::TFormulaEvaluator& function;             // ceFunction: F of x1..xn
  formula::TFormulaEvaluator& function2;            // ceFunction2: phi'(s) of steepest descent, Variables ("s")
  formula::TFormulaDifferentiator& differentiator;  // Differentiator
  SearchSettings& settings;
  RunState& state;
  TrajectoryStore& store;
  search::SearchHost& host;  // the log, the event loop, the criterion choice
};

// The formula text with every "x" followed by a digit 1..8 replaced by
// "(" + texts[digit - 1] + ")". Purely textual: identifier boundaries are
// not looked at, and any other "x" is copied as it is.
std::string SubstituteVariables(const std::string& formula, const std::array<std::string, 8>& texts);

// phi'(s), the derivative of the objective along the search line.
using LineDerivative = std::function<long double(long double s)>;

// The refinement of LineSearch gives up after this many passes and returns
// its last point; converging cases need a handful.
inline constexpr int kLineSearchMaxPasses = 10000;

// The step s in [s0, sMax] where phi' changes sign: bracketing with the
// stride 0.05 from s0, then secant and parabola refinement to `accuracy`.
// Without a bracket the result is 0.05 below the last point examined. The
// faults of its own arithmetic (a negative discriminant, coinciding points)
// are raised like the evaluator's.
long double LineSearch(const LineDerivative& phiPrime, long double accuracy, long double s0, long double sMax);

}  // namespace veltrane::minimizer
