// The replay under the trajectory plot against the runs it stands for: at
// iteration i, with the bounds fixed and its highlight off, the picture is
// the one of the same run stopped by an iteration limit of i.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QImage>

#include "minimizer/optimor_methods.h"
#include "minimizer_fixture.h"
#include "shell/plot/plot_fixture.h"

namespace veltrane::minimizer::testing {
namespace {

// The plot test's window, held by a run's fixture.
struct ShownPlot final : plot::testing::PlotTest {
  using PlotTest::Find;
  using PlotTest::Make;
  using PlotTest::plot;
  using PlotTest::source;
  using PlotTest::TypeBounds;
  void TestBody() override {}
};

class OptimorReplay : public MinimizerTest {
 protected:
  OptimorReplay() {
    shown.Make(plot::testing::OptimorGraphConfig());
    shown.Find<QCheckBox>("cbShowPoints")->setChecked(true);
    shown.TypeBounds("-1.5", "1.5", "-1", "2");
    shown.plot->SetReplayHighlight(false);
  }

  // The path of `method` from (-1, 1.5) on Rosenbrock's valley with the
  // limit `limit`, the generator as at the start.
  void RunToLimit(MethodEnd (*method)(RunContext&), int limit) {
    SetObjective("(1-x1)^2+10*(x2-x1^2)^2");
    store = std::make_unique<TrajectoryStore>();
    SetStart({-1, 1.5L});
    settings.maxIterations = limit;
    state = {};
    host.lines.clear();
    Random::SetState(12345);
    auto context = Context();
    method(context);
    shown.source.points.clear();
    for (int i = 0; i <= state.currentIteration; ++i)
      shown.source.points.emplace_back(store->points[i][0], store->points[i][1]);
  }
  QImage Drawn() {
    shown.plot->DrawGraph(false);
    return shown.plot->Picture().copy();
  }

  ShownPlot shown;
};

TEST_F(OptimorReplay, TheReplayAtEachIterationIsTheRunStoppedThere) {
  constexpr int kLimit = 40;
  for (const int item : {kSimplestGradientItem, kSteepestDescentItem, kBlindSearchItem, kSimplexItem}) {
    SCOPED_TRACE(std::string(kMethodItems[item]));
    RunToLimit(kMethodList[item].run, kLimit);
    const int last = state.currentIteration;
    ASSERT_GT(last, 5);
    const QImage whole = Drawn();
    std::vector<QImage> replayed;
    for (int i = 0; i <= last; ++i) {
      shown.plot->ShowIteration(i);
      replayed.push_back(shown.plot->Picture().copy());
    }
    EXPECT_EQ(shown.plot->ShownIteration(), std::nullopt) << "the last iteration is the end";
    EXPECT_EQ(replayed.back(), whole);
    for (int i = 0; i < last; ++i) {
      SCOPED_TRACE(i);
      RunToLimit(kMethodList[item].run, i);
      ASSERT_EQ(state.currentIteration, i);
      EXPECT_EQ(Drawn(), replayed[static_cast<std::size_t>(i)]);
    }
    RunToLimit(kMethodList[item].run, kLimit);
  }
}

}  // namespace
}  // namespace veltrane::minimizer::testing
