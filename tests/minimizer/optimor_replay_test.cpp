// SPDX-License-Identifier: GPL-3.0-or-later
// Optimor's replay against its runs stopped by an iteration limit.
#include <gtest/gtest.h>

#include "minimizer/optimor_methods.h"
#include "minimizer_fixture.h"
#include "support/replay_check.h"

namespace veltrane::minimizer::testing {
namespace {

// Runs each of the four methods afresh up to a given iteration limit and hands the resulting path
// to ReplayPlot, which compares it with the replay at that iteration; every run therefore has to
// start from identical state.
class OptimorReplay : public MinimizerTest {
 protected:
  // The path of `method` from (-1, 1.5) on Rosenbrock's valley.
  veltrane::testing::PlotPath RunToLimit(MethodEnd (*method)(RunContext&), int limit) {
    SetObjective("(1-x1)^2+10*(x2-x1^2)^2");
    store = std::make_unique<TrajectoryStore>();
    SetStart({-1, 1.5L});
    settings.maxIterations = limit;
    state = {};
    host.lines.clear();
    // Reseeding makes a run with a higher limit repeat the random draws of a shorter one;
    // otherwise their paths could differ.
    Random::SetState(12345);
    auto context = Context();
    method(context);
    veltrane::testing::PlotPath path;
    // Point 0 is included, so a run ending at iteration 3 gives four points.
    for (int i = 0; i <= state.currentIteration; ++i) path.emplace_back(store->points[i][0], store->points[i][1]);
    return path;
  }
};

TEST_F(OptimorReplay, TheReplayAtEachIterationIsTheRunStoppedThere) {
  veltrane::testing::ReplayPlot shown(plot::testing::OptimorGraphConfig(), {"-1.5", "1.5", "-1", "2"});
  for (const int item : {kSimplestGradientItem, kSteepestDescentItem, kBlindSearchItem, kSimplexItem}) {
    SCOPED_TRACE(std::string(kMethodItems[item]));
    shown.ExpectEachIterationIsTheRunStoppedThere(
        [this, item](int limit) { return RunToLimit(kMethodList[item].run, limit); }, 40);
  }
}

}  // namespace
}  // namespace veltrane::minimizer::testing
