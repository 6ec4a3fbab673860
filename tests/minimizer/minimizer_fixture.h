// SPDX-License-Identifier: GPL-3.0-or-later
// The evaluators, settings, store and buffer log of one Optimor run.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "minimizer/method_context.h"
#include "minimizer/optimor_run_data.h"
#include "shell/core/rng.h"

namespace veltrane::minimizer::testing {

class MinimizerTest : public ::testing::Test {
 protected:
  MinimizerTest() : store(std::make_unique<TrajectoryStore>()), settings(InitialSettings()) {
    function2.SetVariables({"s"});
    function.SetRejectHandler([this](const std::string&) { ++rejectedFormulas; });
    settings.step = 0.1L;
    Random::SetState(12345);
  }

  // The objective of n variables, as the input page sets it.
  void SetObjective(const std::string& formula, int n = 2) {
    settings.variableCount = n;
    function.SetVariables(VariableNames(n));
    function.SetFormula(formula);
    ASSERT_TRUE(function.IsValid()) << formula;
  }
  void SetStart(std::initializer_list<long double> start) {
    int j = 0;
    for (long double x : start) store->points[0][j++] = x;
  }

  RunContext Context() { return RunContext{function, function2, differentiator, settings, state, *store, host}; }

  // Stop requested in the event pass right after the line of iteration k.
  void StopAfterLine(int k) {
    const std::string prefix = "k=" + std::to_string(k) + ":";
    host.onProcessEvents = [this, prefix](search::BufferHost& h) {
      if (!h.lines.empty() && h.lines.back().rfind(prefix, 0) == 0) state.abortRequested = true;
    };
  }

  // Runs `method` from the start point set and expects it to end on its
  // criterion near `minimiser`.
  void ExpectFindsTheMinimiser(MethodEnd (*method)(RunContext&), const long double (&minimiser)[2],
                               long double tolerance) {
    host.lines.clear();
    state = {};
    auto context = Context();
    EXPECT_EQ(method(context), MethodEnd::kByIterationChecks);
    EXPECT_TRUE(state.criterionReached);
    const PointVector& x = store->points[state.currentIteration];
    EXPECT_NEAR(x[0], minimiser[0], tolerance);
    EXPECT_NEAR(x[1], minimiser[1], tolerance);
  }

  const std::string& LastLine() const { return host.lines.back(); }

  formula::TFormulaEvaluator function;
  formula::TFormulaEvaluator function2;
  formula::TFormulaDifferentiator differentiator;
  std::unique_ptr<TrajectoryStore> store;
  SearchSettings settings;
  RunState state;
  search::BufferHost host;
  int rejectedFormulas = 0;
};

}  // namespace veltrane::minimizer::testing
