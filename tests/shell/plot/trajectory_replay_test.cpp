// SPDX-License-Identifier: GPL-3.0-or-later
// The replay bar's clicks on the picture: a click without movement on a
// marker of the path drawn jumps there; a drag still pans.
#include <QAction>
#include <QMouseEvent>
#include <QSlider>
#include <QTest>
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
  // A click, and the event loop come round to draw what it chose.
  void Click(QPoint at) {
    plot->imgGraphMouseDown(Qt::LeftButton, at.x(), at.y());
    plot->imgGraphMouseUp(Qt::LeftButton, at.x(), at.y());
    QCoreApplication::processEvents();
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

// A press on the slider's groove pages towards it and repeats while the
// button is held. When its release comes while the press is being handled
// (a drawing lets events run), the repeat must still end with it: it once
// went on and pulled every later move back.
TEST_F(TrajectoryReplayTest, APressOnTheSliderEndsWithItsReleaseWhateverTheDrawingLetsRun) {
  source.points.clear();
  for (int i = 0; i < 2000; ++i) source.points.emplace_back(3.0L * i / 2000, (i % 40) / 40.0L);
  plot->tsGraphShow();
  plot->resize(800, 600);
  ShowBar();
  auto* slider = Find<QSlider>("tbReplay");
  slider->resize(400, 20);
  ASSERT_EQ(slider->value(), 1999);
  // Left of the handle, which stands at the right end.
  const QPointF groove(100, slider->height() / 2);
  QCoreApplication::postEvent(slider, new QMouseEvent(QEvent::MouseButtonRelease, groove, slider->mapToGlobal(groove),
                                                      Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
  // The drawing lets events run as a window's does.
  duringEvents = [] { QCoreApplication::processEvents(); };
  QMouseEvent press(QEvent::MouseButtonPress, groove, slider->mapToGlobal(groove), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QCoreApplication::sendEvent(slider, &press);
  QCoreApplication::processEvents();
  ASSERT_GT(eventPasses, 0);
  const int paged = slider->value();
  EXPECT_EQ(paged, 1999 - slider->pageStep());
  // Past the repeat's first delay: nothing moves it any more.
  QTest::qWait(700);
  EXPECT_EQ(slider->value(), paged);
  EXPECT_EQ(plot->ShownIteration(), paged);
  QTest::keyClick(slider, Qt::Key_Right);
  QTest::qWait(200);
  EXPECT_EQ(slider->value(), paged + 1);
  EXPECT_EQ(plot->ShownIteration(), paged + 1);
}

}  // namespace
}  // namespace veltrane::plot::testing
