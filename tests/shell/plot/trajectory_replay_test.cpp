// The replay bar's clicks on the picture: a click without movement on a
// marker of the path drawn jumps there; a drag still pans.
#include <QAction>
#include <QSlider>
#include <utility>

#include "plot_fixture.h"

namespace veltrane::plot::testing {
namespace {

class TrajectoryReplayTest : public PlotTest {
 protected:
  void SetUp() override {
    source.points = {{0, 0}, {1, 1}, {2, 0}, {3, 1}};
    Make(OptimorGraphConfig());
    TypeBounds("-1", "4", "-1", "2");
    plot->DrawGraph(false);
  }
  void ShowBar() {
    plot->ReplayItem()->trigger();
    plot->DrawGraph(false);  // at the image's new height, as its page would
  }
  // The pixel of entry `i`.
  QPoint PixelOf(int i) const {
    return {static_cast<int>(*GraphX(plot->View(), source.Horizontal(i))),
            static_cast<int>(*GraphY(plot->View(), source.Vertical(i)))};
  }
  void Click(QPoint at) {
    plot->imgGraphMouseDown(Qt::LeftButton, at.x(), at.y());
    plot->imgGraphMouseUp(Qt::LeftButton, at.x(), at.y());
  }
};

TEST_F(TrajectoryReplayTest, AClickOnAMarkerOfThePathDrawnJumpsThere) {
  ShowBar();
  Click(PixelOf(1) + QPoint(2, -1));  // within the marker
  EXPECT_EQ(plot->ShownIteration(), 1);
  EXPECT_EQ(Find<QSlider>("tbReplay")->value(), 1);
  // Entries beyond the one shown are not drawn; nor is blank paper a marker.
  Click(PixelOf(3));
  EXPECT_EQ(plot->ShownIteration(), 1);
  Click(PixelOf(1) + QPoint(20, 20));
  EXPECT_EQ(plot->ShownIteration(), 1);
  Click(PixelOf(0));
  EXPECT_EQ(plot->ShownIteration(), 0);
}

TEST_F(TrajectoryReplayTest, ADragPansAndJumpsNowhere) {
  ShowBar();
  const QStringList before = Bounds();
  const QPoint from = PixelOf(1);
  plot->imgGraphMouseDown(Qt::LeftButton, from.x(), from.y());
  plot->imgGraphMouseMove(Qt::LeftButton, from.x() + 6, from.y());
  plot->imgGraphMouseMove(Qt::LeftButton, from.x(), from.y());
  plot->imgGraphMouseUp(Qt::LeftButton, from.x(), from.y());
  EXPECT_EQ(plot->ShownIteration(), std::nullopt);
  EXPECT_EQ(Bounds(), before) << "panned there and back";
}

TEST_F(TrajectoryReplayTest, WithoutTheBarAClickChangesNothing) {
  const QImage whole = plot->Picture().copy();
  Click(PixelOf(1));
  EXPECT_EQ(plot->ShownIteration(), std::nullopt);
  EXPECT_EQ(plot->Picture(), whole);
}

// A long path lets events run while it is drawn: a move of the replay then
// ends in the picture of the iteration moved to.
TEST_F(TrajectoryReplayTest, AMoveDuringADrawingEndsInThePictureOfThatIteration) {
  source.points.clear();
  for (int i = 0; i < 2000; ++i) source.points.emplace_back(3.0L * i / 2000, (i % 40) / 40.0L);
  plot->tsGraphShow();
  plot->DrawGraph(false);
  plot->ShowIteration(700);
  const QImage expected = plot->Picture().copy();
  plot->ShowIteration(std::nullopt);
  // Past the first pass, which runs before the path.
  int passes = 0;
  duringEvents = [&] {
    if (++passes == 3) plot->ShowIteration(700);
  };
  plot->DrawGraph(false);
  duringEvents = nullptr;
  QCoreApplication::processEvents();
  ASSERT_GE(passes, 3);
  EXPECT_EQ(plot->ShownIteration(), 700);
  EXPECT_EQ(plot->Picture(), expected);
}

}  // namespace
}  // namespace veltrane::plot::testing
