// SPDX-License-Identifier: GPL-3.0-or-later
// Resizing Tunivar's window while its trajectory plot draws a long search
// path and its level lines are being made.
#include <QAction>

#include "support/resize_storm.h"
#include "tunivar_fixture.h"

namespace veltrane::testing {
namespace {

// The simplex over the default plant at 1E-8 runs to the limit: a path of
// 250 001 points, drawn with an event pass every 200.
class LongPathTest : public TunivarWindowTest {
 protected:
  LongPathTest() {
    Find<QAction>("N250000")->trigger();
    Type("cbPeriod", "5");
    Type("cbStopTime", "100");
    ChooseAccuracy(7);
    ChooseMethod(1);
    Run(7);
    ShowPage("tsGraph");
  }
};

TEST_F(LongPathTest, ResizesInQuickSuccessionDuringADrawingEndInTheWholePictureOfTheLastSize) {
  ASSERT_EQ(Graph()->View().drawing, false);
  const ResizeStorm storm = ResizeWhileDrawing(*window, *Graph(), 12);
  EXPECT_EQ(storm.duringDrawing, 11);
  EXPECT_GT(storm.duringLevelPass, 0);
  ExpectWholePicture(*Graph());
  EXPECT_TRUE(dialogs.messages.empty());
  // The window goes on as before: another run, drawn at once on its page.
  Run(7);
  EXPECT_FALSE(Graph()->PlotStale());
}

}  // namespace
}  // namespace veltrane::testing
