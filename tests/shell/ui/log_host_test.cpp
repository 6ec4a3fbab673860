// SPDX-License-Identifier: GPL-3.0-or-later
// The run host both windows share: the log, the event passes and the log's
// update batch of a run.
#include "shell/ui/log_host.h"

#include <gtest/gtest.h>

#include <chrono>

#include "shell/run/run_sequence.h"
#include "shell/ui/log_view.h"

namespace veltrane::ui {
namespace {

using namespace std::chrono_literals;

class LogHostTest : public ::testing::Test {
 protected:
  std::chrono::nanoseconds now{0};
  int passes = 0;
  LogView log;
  LogHost host{log, EventPump(
                        EventPumpSettings{5ms}, [this] { ++passes; }, [this] { return now; })};
};

TEST_F(LogHostTest, LinesGoToTheLogAndEventsRunAtMostEveryInterval) {
  host.AppendLine("k=0");
  host.AppendLine("");
  EXPECT_EQ(log.LineCount(), 2u);
  EXPECT_EQ(log.Line(0), "k=0");
  host.ProcessEvents();  // the first pass always runs
  host.ProcessEvents();
  now += 4ms;
  host.ProcessEvents();
  EXPECT_EQ(passes, 1);
  host.LetEventsRun();  // whatever the time
  EXPECT_EQ(passes, 2);
  now += 5ms;
  host.ProcessEvents();
  EXPECT_EQ(passes, 3);
  host.ClearLog();
  EXPECT_EQ(log.LineCount(), 0u);
}

TEST_F(LogHostTest, TheBatchOpensShowsWhatItGatheredAndAlwaysCloses) {
  host.OpenBatch();
  EXPECT_TRUE(log.InUpdate());
  host.ShowBatch();  // the progress tick: closed for a moment, open again
  EXPECT_TRUE(log.InUpdate());
  log.BeginUpdate();  // a level left open by whatever failed
  host.CloseBatch(false);
  EXPECT_FALSE(log.InUpdate());
  host.CloseBatch(true);  // nothing open: nothing to do
  EXPECT_FALSE(log.InUpdate());
}

// A window's own host: the batch around the method, as both windows do.
class WindowHost : public LogHost {
 public:
  using LogHost::LogHost;
  void BeforeMethod() override {
    OpenBatch();
    batchOpenDuringMethod = Log().InUpdate();
  }
  bool batchOpenDuringMethod = false;
};

TEST_F(LogHostTest, ARunWritesItsLinesThroughTheHost) {
  WindowHost windowHost(log, EventPump(
                                 EventPumpSettings{5ms}, [this] { ++passes; }, [this] { return now; }));
  log.AppendLine("the last run's log");
  const std::vector<std::string> header{"Метод", ""};
  search::SearchSettings settings;
  search::RunState state;
  const run::RunPlan plan{header, 2, [&]() -> std::optional<search::MethodEnd> {
                            windowHost.AppendLine("k=0");
                            windowHost.ProcessEvents();
                            return search::MethodEnd::kByIterationChecks;
                          }};
  run::RunSequence(plan, {"stopped", "reached", "not reached", "time: "}, settings, state, windowHost);
  windowHost.CloseBatch(true);
  ASSERT_EQ(log.LineCount(), 7u);
  EXPECT_EQ(log.Line(0), "Метод");
  EXPECT_EQ(log.Line(2), "k=0");
  EXPECT_EQ(log.Line(4), "not reached");
  EXPECT_TRUE(windowHost.batchOpenDuringMethod);
  EXPECT_FALSE(log.InUpdate());
  EXPECT_EQ(passes, 1) << "the forced pass before the method; the method's own came too soon after it";
}

}  // namespace
}  // namespace veltrane::ui
