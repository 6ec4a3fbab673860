// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/ui/event_pump.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QObject>

namespace veltrane::ui {
namespace {

using namespace std::chrono_literals;

// A pump on a hand-driven clock; a pass may itself take time.
class FakeClockPump : public testing::Test {
 protected:
  // The pump reads this field through its clock lambda, so a test moves time by adding to it. It
  // stands before `pump` so that it is initialised first.
  std::chrono::nanoseconds now = 100ms;
  std::chrono::nanoseconds passDuration = 0ms;
  int passes = 0;
  EventPump pump{EventPumpSettings{5ms},
                 [this] {
                   ++passes;
                   now += passDuration;
                 },
                 [this] { return now; }};
};

TEST_F(FakeClockPump, SkipsCallsCloserThanTheInterval) {
  pump.Pump();
  EXPECT_EQ(passes, 1) << "the first call always runs a pass";
  // The steps add up to 1.0 + 2.0 + 1.9 = 4.9 ms. Skipped calls must not restart the interval, or
  // the further 0.1 ms would not be enough for a second pass.
  for (std::chrono::nanoseconds step : {1000us, 2000us, 1900us}) {
    now += step;
    pump.Pump();
  }
  EXPECT_EQ(passes, 1) << "4.9 ms after the pass";
  now += 100us;
  pump.Pump();
  EXPECT_EQ(passes, 2) << "5 ms after the pass";
  pump.Pump();
  EXPECT_EQ(passes, 2);
  EXPECT_EQ(pump.Passes(), 2u);
}

TEST_F(FakeClockPump, ForceAlwaysRunsAndRestartsTheInterval) {
  pump.Force();
  pump.Force();
  EXPECT_EQ(passes, 2);
  now += 4ms;
  pump.Pump();
  EXPECT_EQ(passes, 2);
  pump.Force();
  EXPECT_EQ(passes, 3);
  // Now 8 ms after the second forced pass but only 4 ms after the third, so a pass here would mean
  // Force had not restarted the interval.
  now += 4ms;
  pump.Pump();
  EXPECT_EQ(passes, 3) << "the interval counts from the forced pass";
}

TEST_F(FakeClockPump, IntervalCountsFromTheEndOfASlowPass) {
  passDuration = 30ms;
  pump.Pump();  // ends at 130 ms
  // The clock shows 134 ms: 34 ms after the pass began, but 4 ms after it ended. The next step, to
  // 135 ms, completes the interval.
  now += 4ms;
  pump.Pump();
  EXPECT_EQ(passes, 1);
  now += 1ms;
  pump.Pump();
  EXPECT_EQ(passes, 2);
}

TEST(EventPumpTest, ZeroIntervalRunsEveryCall) {
  int passes = 0;
  std::chrono::nanoseconds now{};
  EventPump pump(
      EventPumpSettings{0ms}, [&] { ++passes; }, [&] { return now; });
  // The clock stands still, so an elapsed time equal to the interval has to count as enough.
  for (int i = 0; i < 5; ++i) pump.Pump();
  EXPECT_EQ(passes, 5);
}

TEST(EventPumpTest, DefaultPumpDeliversPostedEvents) {
  QObject receiver;
  bool delivered = false;
  // A queued call only posts an event to `receiver`; the flag stays false until something
  // processes events.
  QMetaObject::invokeMethod(
      &receiver, [&] { delivered = true; }, Qt::QueuedConnection);
  EventPump pump;
  pump.Pump();
  EXPECT_TRUE(delivered);
  EXPECT_EQ(pump.Passes(), 1u);
}

}  // namespace
}  // namespace veltrane::ui
