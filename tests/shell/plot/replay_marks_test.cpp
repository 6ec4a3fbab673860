// SPDX-License-Identifier: GPL-3.0-or-later
// The replay's marks of a run's record over the path: what the method did
// at the iteration shown, in its colours, and nothing at the end or with
// the bar hidden.
#include <QAction>

#include "plot_fixture.h"
#include "shell/frame/record_marks.h"

namespace veltrane::plot::testing {
namespace {

class ReplayMarksTest : public PlotTest {
 protected:
  void SetUp() override {
    source.points = {{0, 0}, {1, 1}, {2, 0}, {3, 1}};
    Make(OptimorGraphConfig());
    TypeBounds("-1", "4", "-1", "2");
    plot->SetReplayMarks(&marks);
    record.Begin(4);
  }
  void Simplex(int k, search::SimplexShape shape) {
    search::IterationRecord& entry = *record.Put(k);
    entry.kind = search::IterationKind::kSimplex;
    entry.simplex = shape;
  }
  void ShowBar() {
    plot->ReplayItem()->trigger();
    plot->DrawGraph(false);
  }
  QPoint PixelOf(long double x, long double y) const {
    return {static_cast<int>(*GraphX(plot->View(), x)), static_cast<int>(*GraphY(plot->View(), y))};
  }
  QRgb At(QPoint pixel) const { return plot->Picture().pixel(pixel); }

  search::ReplayRecord record;
  frame::RecordMarks marks{record, source};
};

TEST_F(ReplayMarksTest, TheSimplexOfTheIterationIsAClosedPolygonThroughItsVertices) {
  Simplex(0, {{{-0.5, -0.5}, {0.5, -0.5}, {0, 1.5}}});
  Simplex(1, {{{1.5, 0.3}, {2.5, 1.8}, {3.5, 0.3}}});
  ShowBar();
  plot->ShowIteration(1);
  for (const search::PlanePoint vertex : record[1].simplex.vertices) {
    SCOPED_TRACE(vertex.x);
    EXPECT_EQ(At(PixelOf(vertex.x, vertex.y)), frame::kSimplexMark);
  }
  // The edge from the last vertex back to the first: the polygon is closed.
  EXPECT_EQ(At(PixelOf(3.25, 0.3)), frame::kSimplexMark);
  // The simplex of iteration 0 is not drawn at 1.
  EXPECT_NE(At(PixelOf(-0.5, -0.5)), frame::kSimplexMark);
}

TEST_F(ReplayMarksTest, TheBlindSearchsRejectedProbesAreGreyAndItsAcceptedTrialRinged) {
  search::IterationRecord& entry = *record.Put(1);
  entry.kind = search::IterationKind::kBlindTrials;
  entry.trials = {};
  entry.trials.next = {2, 0};
  entry.trials.accepted = true;
  entry.trials.rejected[0] = {0.5F, 1.5F};
  entry.trials.rejected[1] = {-0.5F, 1.5F};
  entry.trials.rejectedKept = 2;
  entry.trials.rejectedCount = 7;
  ShowBar();
  plot->ShowIteration(1);
  for (const QPoint probe : {PixelOf(0.5, 1.5), PixelOf(-0.5, 1.5)})
    EXPECT_EQ(At(probe + QPoint(-2, 0)), frame::kProbeMark) << probe.x();
  EXPECT_EQ(At(PixelOf(2, 0) + QPoint(-4, 0)), frame::kSimplexMark);
}

TEST_F(ReplayMarksTest, TheStepsAreSegmentsFromThePointOfTheIteration) {
  search::IterationRecord& line = *record.Put(1);
  line.kind = search::IterationKind::kLineStep;
  line.line = {{1, -1}, {2, 0}, 1};
  search::IterationRecord& gradient = *record.Put(2);
  gradient.kind = search::IterationKind::kGradientStep;
  gradient.gradient = {{0, 0.8}};  // x(2) - step = (2, -0.8)
  ShowBar();
  plot->ShowIteration(1);
  EXPECT_EQ(At(PixelOf(1.5, 0.5)), frame::kStepMark);
  plot->ShowIteration(2);
  EXPECT_EQ(At(PixelOf(2, -0.4)), frame::kStepMark);
  EXPECT_EQ(At(PixelOf(2, -0.8)), frame::kStepMark);
}

TEST_F(ReplayMarksTest, NoMarksAtTheEndNorWithTheBarHiddenNorBeyondTheRecord) {
  plot->DrawGraph(false);
  const QImage whole = plot->Picture().copy();
  for (int k = 0; k < 4; ++k) Simplex(k, {{{-0.5, -0.5}, {3.5, -0.5}, {1.5, 1.8}}});
  plot->DrawGraph(false);
  EXPECT_EQ(plot->Picture(), whole) << "bar hidden";
  ShowBar();
  const QImage wholeWithBar = plot->Picture().copy();
  plot->ShowIteration(2);
  EXPECT_NE(plot->Picture(), wholeWithBar);
  plot->ShowIteration(std::nullopt);
  EXPECT_EQ(plot->Picture(), wholeWithBar) << "at the end";
  // A run of another variable count leaves the record empty.
  record.Begin(0);
  plot->ShowIteration(2);
  EXPECT_NE(At(PixelOf(-0.5, -0.5)), frame::kSimplexMark);
}

}  // namespace
}  // namespace veltrane::plot::testing
