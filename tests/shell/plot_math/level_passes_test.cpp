// SPDX-License-Identifier: GPL-3.0-or-later
// The passes of one plot: which lines are kept, which pass goes on, which
// end is stale.
#include "shell/plot_math/level_passes.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>

#include "level_fixture.h"

namespace veltrane::plot {
namespace {

using testing::FunctionObjective;

// The ends the passes tell from their workers, in order.
class Ends {
 public:
  // The passes call this through their callback. The lock is released before the notify, so a
  // woken Next() need not wait for the mutex.
  void Tell(std::uint64_t pass) {
    {
      std::lock_guard lock(mutex_);
      ends_.push_back(pass);
    }
    signal_.notify_all();
  }
  // Takes the oldest untaken end, waiting up to 20 seconds for one. On a timeout the test records
  // a failure and gets 0 instead of hanging.
  std::uint64_t Next() {
    std::unique_lock lock(mutex_);
    EXPECT_TRUE(signal_.wait_for(lock, std::chrono::seconds(20), [this] { return !ends_.empty(); }));
    if (ends_.empty()) return 0;
    const std::uint64_t pass = ends_.front();
    ends_.pop_front();
    return pass;
  }

 private:
  std::mutex mutex_;
  std::condition_variable signal_;
  std::deque<std::uint64_t> ends_;
};

const LevelRequest kA{-1, 1, -1, 1, 200, 200};
const LevelRequest kB{-2, 2, -1, 1, 200, 100};

LevelObjective Paraboloid() {
  return FunctionObjective([](long double x, long double y) { return x * x + y * y; });
}

TEST(LevelLinePasses, TheSameRequestGoesOnThenIsKeptUntilTheObjectiveChanges) {
  Ends ends;
  // The callback holds a reference to ends, so ends is declared first and is destroyed after
  // passes. The last request below is still running when the test finishes.
  LevelLinePasses passes([&ends](std::uint64_t pass) { ends.Tell(pass); });
  EXPECT_EQ(passes.RequestLines(kA), nullptr) << "no objective, no lines";
  EXPECT_FALSE(passes.Running());
  passes.SetObjective(Paraboloid(), "x^2+y^2");
  EXPECT_EQ(passes.RequestLines(kA), nullptr);
  // Asking again for the bounds already being computed joins that pass rather than starting a
  // second.
  EXPECT_EQ(passes.RequestLines(kA), nullptr);
  EXPECT_EQ(passes.LivePassCount(), 1u) << "one pass for one request";
  // An end carries only the pass number; the lines are handed over here, on the test's own thread.
  const std::shared_ptr<const MadeLevelLines> made = passes.CollectEndedPass(ends.Next());
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->request, kA);
  EXPECT_FALSE(made->lines.levels.empty());
  EXPECT_FALSE(passes.Running());
  // Pointers are compared, so this must be the very object collected above, not equal lines
  // computed again.
  EXPECT_EQ(passes.RequestLines(kA), made) << "kept";
  EXPECT_EQ(passes.LivePassCount(), 0u);
  // The same identity is the same objective; another one drops the lines.
  passes.SetObjective(Paraboloid(), "x^2+y^2");
  EXPECT_EQ(passes.RequestLines(kA), made);
  passes.SetObjective(FunctionObjective([](long double x, long double) { return x; }), "x");
  EXPECT_EQ(passes.RequestLines(kA), nullptr);
  EXPECT_TRUE(passes.Running());
}

TEST(LevelLinePasses, AnEndOfAPassForOtherBoundsIsStale) {
  Ends ends;
  LevelLinePasses passes([&ends](std::uint64_t pass) { ends.Tell(pass); });
  passes.SetObjective(Paraboloid(), "x^2+y^2");
  EXPECT_EQ(passes.RequestLines(kA), nullptr);
  EXPECT_EQ(passes.RequestLines(kB), nullptr);  // A's pass is cancelled
  std::shared_ptr<const MadeLevelLines> made;
  // A cancelled pass tells its end too, so two ends arrive, in either order. The stale one yields
  // null, and the null check keeps it from overwriting B's lines.
  for (int i = 0; i < 2; ++i)
    if (auto m = passes.CollectEndedPass(ends.Next())) made = m;
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->request, kB);
  EXPECT_EQ(passes.LivePassCount(), 0u) << "every ended pass let go";
  EXPECT_EQ(passes.RequestLines(kA), nullptr) << "A's lines were never kept";
}

TEST(LevelLinePasses, ACancelledPassEndsWithoutLinesAndKeepsTheOldOnes) {
  Ends ends;
  LevelLinePasses passes([&ends](std::uint64_t pass) { ends.Tell(pass); });
  passes.SetObjective(Paraboloid(), "x^2+y^2");
  passes.RequestLines(kA);
  const std::shared_ptr<const MadeLevelLines> kept = passes.CollectEndedPass(ends.Next());
  ASSERT_NE(kept, nullptr);
  passes.RequestLines(kB);
  // Cancelling stops B's pass but does not touch the lines kept for A, which the last check gets
  // back as the same object.
  passes.Cancel();
  EXPECT_FALSE(passes.Running());
  EXPECT_EQ(passes.CollectEndedPass(ends.Next()), nullptr);
  EXPECT_EQ(passes.RequestLines(kA), kept);
}

}  // namespace
}  // namespace veltrane::plot
