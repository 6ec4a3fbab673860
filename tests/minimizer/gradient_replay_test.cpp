// SPDX-License-Identifier: GPL-3.0-or-later
// The replay record of the gradient methods, held against the stored path
// and the lines the log shows.
#include <gtest/gtest.h>

#include <cmath>

#include "minimizer_fixture.h"
#include "shell/search/replay_record.h"
#include "support/iteration_lines.h"

namespace veltrane::minimizer::testing {
namespace {

using Method = MethodEnd (*)(RunContext&);
using search::IterationKind;
using search::PlanePoint;
using search::ReplayRecord;

using veltrane::testing::PairAfter;

class GradientReplay : public MinimizerTest {
 protected:
  // A recorded run from (3, 1) that ends on its criterion; the index of its
  // last line. The record then holds the move from that line too.
  int RecordedRun(Method method, ReplayRecord& record) {
    host.record = &record;
    SetObjective("(x1-1)^2+10*(x2+2)^2+x1*x2");
    settings.step = 0.05L;
    SetStart({3, 1});
    auto context = Context();
    EXPECT_EQ(method(context), MethodEnd::kByIterationChecks);
    EXPECT_TRUE(state.criterionReached);
    EXPECT_GE(state.currentIteration, 3);
    return state.currentIteration;
  }
};

TEST_F(GradientReplay, SimplestGradientStepIsHTimesTheLoggedGradient) {
  ReplayRecord record;
  const int last = RecordedRun(&RunSimplestGradient, record);
  ASSERT_EQ(record.Size(), last + 1);
  for (int k = 0; k <= last; ++k) {
    SCOPED_TRACE(k);
    ASSERT_EQ(record[k].kind, IterationKind::kGradientStep);
    const PlanePoint& step = record[k].gradient.step;
    const PlanePoint grad = PairAfter(host.lines[k], "grad=(");
    EXPECT_NEAR(step.x, 0.05 * grad.x, 1e-7);
    EXPECT_NEAR(step.y, 0.05 * grad.y, 1e-7);
    EXPECT_NEAR(step.x, static_cast<double>(store->points[k][0] - store->points[k + 1][0]), 1e-15);
    EXPECT_NEAR(step.y, static_cast<double>(store->points[k][1] - store->points[k + 1][1]), 1e-15);
  }
}

TEST_F(GradientReplay, SteepestDescentTakesAPointOnItsLineThatIsTheNextPathPoint) {
  ReplayRecord record;
  const int last = RecordedRun(&RunSteepestDescent, record);
  ASSERT_EQ(record.Size(), last + 1);
  for (int k = 0; k <= last; ++k) {
    SCOPED_TRACE(k);
    ASSERT_EQ(record[k].kind, IterationKind::kLineStep);
    const search::LineStep& line = record[k].line;
    // The direction is minus the gradient the line shows.
    const PlanePoint grad = PairAfter(host.lines[k], "grad=(");
    EXPECT_NEAR(line.direction.x, -grad.x, 1e-6 * (1 + std::abs(grad.x)));
    EXPECT_NEAR(line.direction.y, -grad.y, 1e-6 * (1 + std::abs(grad.y)));
    // The point lies on x_k + s * direction, and it is the next path point.
    const PlanePoint from = search::PlaneOf(store->points[k].data());
    EXPECT_NEAR(line.point.x, from.x + line.step * line.direction.x, 1e-12);
    EXPECT_NEAR(line.point.y, from.y + line.step * line.direction.y, 1e-12);
    EXPECT_EQ(line.point.x, static_cast<double>(store->points[k + 1][0]));
    EXPECT_EQ(line.point.y, static_cast<double>(store->points[k + 1][1]));
    if (k < last) {
      const PlanePoint logged = PairAfter(host.lines[k + 1], "X=(");
      EXPECT_NEAR(line.point.x, logged.x, 1e-6);
      EXPECT_NEAR(line.point.y, logged.y, 1e-6);
    }
  }
}

// Same log with and without a record, under both criteria; a run of n != 2
// records nothing and leaves no earlier run's record behind.
TEST_F(GradientReplay, RecordingLeavesTheLogAsItIsAndOnlyTwoVariablesRecord) {
  for (const Method method : {&RunSimplestGradient, &RunSteepestDescent}) {
    for (const bool pointChange : {false, true}) {
      std::vector<std::string> logs[2];
      ReplayRecord record;
      for (int recording = 0; recording < 2; ++recording) {
        SetObjective("(x1-1)^2+10*(x2+2)^2+x1*x2");
        settings.step = 0.05L;
        SetStart({3, 1});
        state = {};
        host.lines.clear();
        host.pointChange = pointChange;
        host.record = recording ? &record : nullptr;
        auto context = Context();
        method(context);
        logs[recording] = host.lines;
      }
      EXPECT_EQ(logs[0], logs[1]);
      EXPECT_GT(record.Size(), 1);

      SetObjective("x1^2+x2^2+x3^2", 3);
      settings.step = 0.05L;
      SetStart({1, 1, 1});
      state = {};
      auto context = Context();
      method(context);
      EXPECT_EQ(record.Size(), 0);
    }
  }
}

}  // namespace
}  // namespace veltrane::minimizer::testing
