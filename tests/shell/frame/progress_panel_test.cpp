// SPDX-License-Identifier: GPL-3.0-or-later
// The progress display of a run.
#include "shell/frame/progress_panel.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTimer>

namespace veltrane::frame {
namespace {

// Checks a ProgressPanel through its child controls, found by object name, inside a window that is
// really shown. ShowProgress shows or hides them and starts or stops UpdateTimer; Tick takes a
// RunState and updates the bar and the speed. Tick is called by hand with chosen counts, and only
// the last test lets the timer run.
class ProgressPanelTest : public ::testing::Test {
 protected:
  ProgressPanelTest() {
    panel->setGeometry(0, 0, 300, 44);
    // A child counts as visible only when its window is, so the checks for hidden controls would
    // mean nothing without this.
    window.show();
  }
  template <typename Control>
  Control* Find(const char* name) const {
    return panel->findChild<Control*>(QString::fromLatin1(name));
  }

  QWidget window;
  // The window is the parent and deletes the panel, hence the plain pointer and the order of the
  // two.
  ProgressPanel* panel = new ProgressPanel(QStringLiteral(" ітерацій/сек"), &window);
};

TEST_F(ProgressPanelTest, StartsHiddenWithItsCaptions) {
  for (const char* name : {"pbProgress", "lbl0", "lblMax", "lblSpeed"}) {
    ASSERT_NE(Find<QWidget>(name), nullptr) << name;
    EXPECT_FALSE(Find<QWidget>(name)->isVisible()) << name;
  }
  EXPECT_EQ(Find<QLabel>("lbl0")->text(), QStringLiteral("0"));
  EXPECT_EQ(Find<QLabel>("lblMax")->text(), QStringLiteral("10 000"));
  EXPECT_EQ(Find<QLabel>("lblSpeed")->text(), QStringLiteral("0 ітерацій/сек"));
  EXPECT_EQ(Find<QProgressBar>("pbProgress")->maximum(), 10000);
  EXPECT_EQ(Find<QTimer>("UpdateTimer")->interval(), 500);
  EXPECT_FALSE(Find<QTimer>("UpdateTimer")->isActive());
}

TEST_F(ProgressPanelTest, ShowingRunsTheTimerAndEachTickFollowsTheRun) {
  panel->Start(500);
  panel->ShowProgress(true);
  for (const char* name : {"pbProgress", "lbl0", "lblMax", "lblSpeed"}) EXPECT_TRUE(Find<QWidget>(name)->isVisible());
  EXPECT_TRUE(Find<QTimer>("UpdateTimer")->isActive());
  EXPECT_TRUE(panel->Shown());

  search::RunState state;
  state.currentIteration = 120;
  panel->Tick(state);
  EXPECT_EQ(Find<QLabel>("lblSpeed")->text(), QStringLiteral("240 ітерацій/сек")) << "twice the half second's";
  // Tick leaves its count in the state for the next tick to subtract.
  EXPECT_EQ(state.iterationsAtLastTick, 120);
  EXPECT_EQ(Find<QProgressBar>("pbProgress")->value(), 120);
  EXPECT_EQ(Find<QProgressBar>("pbProgress")->maximum(), 500);
  state.currentIteration = 125;
  // Only the iterations since the last tick count: 125 - 120 = 5 in half a second, so 10 a second.
  panel->Tick(state);
  EXPECT_EQ(Find<QLabel>("lblSpeed")->text(), QStringLiteral("10 ітерацій/сек"));

  panel->ShowProgress(false);
  EXPECT_FALSE(Find<QWidget>("pbProgress")->isVisible());
  EXPECT_FALSE(Find<QTimer>("UpdateTimer")->isActive());
}

TEST_F(ProgressPanelTest, TheTimerTicksTheWindowAndTheLimitCaptionFollowsTheMenu) {
  QSignalSpy ticks(panel, &ProgressPanel::ticked);
  Find<QTimer>("UpdateTimer")->setInterval(0);  // the test need not wait half a second
  panel->ShowProgress(true);
  EXPECT_TRUE(ticks.wait(1000));
  panel->SetLimitCaption(QStringLiteral("250 000"));
  EXPECT_EQ(Find<QLabel>("lblMax")->text(), QStringLiteral("250 000"));
}

}  // namespace
}  // namespace veltrane::frame
