// SPDX-License-Identifier: GPL-3.0-or-later
// Workers kept from one level-line pass to the next: each piece of work on
// every worker in order, the passes on them the same as on threads of their
// own, their grids' storage used again, and a new pass that does not wait
// for a cancelled one stuck in an evaluation.
#include "shell/plot_math/level_workers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "level_fixture.h"
#include "shell/plot_math/level_passes.h"

namespace veltrane::plot {
namespace {

using testing::ExpectSameLines;
using testing::FunctionObjective;

TEST(LevelWorkers, RunEachPieceOnEveryWorkerInTheOrderGiven) {
  std::vector<std::vector<int>> ran(4);
  {
    LevelWorkers workers(4);
    ASSERT_EQ(workers.Count(), 4);
    std::shared_ptr<LevelWorkers::Job> last;
    for (int job = 0; job < 3; ++job) last = workers.Run([&ran, job](int w) { ran[w].push_back(job); });
    workers.Wait(*last);
    for (const std::vector<int>& each : ran) EXPECT_EQ(each, (std::vector<int>{0, 1, 2}));
    EXPECT_FALSE(workers.Busy());
    // Given and not waited for: done before the workers end.
    workers.Run([&ran](int w) { ran[w].push_back(3); });
  }
  for (const std::vector<int>& each : ran) EXPECT_EQ(each, (std::vector<int>{0, 1, 2, 3}));
}

TEST(LevelWorkers, PassesInARowGiveTheLinesOfPassesOnThreadsOfTheirOwn) {
  LevelLineSettings settings;
  settings.minCellPixels = settings.maxCellPixels = 4;  // no timing in the grid's choice
  settings.workerCount = 6;
  const LevelObjective objective = FunctionObjective([](long double x, long double y) {
    if (x * y < -0.5L) throw EInvalidOp();
    return std::sin(3 * x) * std::cos(2 * y) + 0.1L * x * x;
  });
  const auto workers = std::make_shared<LevelWorkers>(WorkerCount(settings));
  const LevelRequest requests[] = {
      {-2, 2, -1.5L, 1.5L, 720, 540}, {-1, 3, -2, 1, 500, 300}, {-2, 2, -1.5L, 1.5L, 720, 540}};
  const long double* storage = nullptr;
  for (const LevelRequest& request : requests) {
    // A pass cancelled at once between them leaves nothing behind.
    {
      LevelPass cancelled(request, objective, settings, {}, workers);
      cancelled.Cancel();
    }
    LevelLines kept = ComputeLevelLines(request, objective, settings, workers);
    const LevelLines own = ComputeLevelLines(request, objective, settings);
    ExpectSameLines(kept, own);
    if (storage != nullptr && &request == &requests[2]) {
      // The storage of the first grid, as large, serves again.
      EXPECT_EQ(kept.grid.values.data(), storage);
    }
    if (&request == &requests[0]) storage = kept.grid.values.data();
    workers->Keep(std::move(kept.grid.values));
  }
}

TEST(LevelWorkers, ANewPassDoesNotWaitForACancelledOneInAnEvaluation) {
  std::atomic<bool> release{false};
  std::atomic<int> entered{0};
  // The old pass blocks in its evaluations until released.
  const LevelObjective slow = testing::BlockingObjective(release, entered);
  std::mutex mutex;
  std::condition_variable signal;
  std::vector<std::uint64_t> ends;
  LevelLinePasses passes([&](std::uint64_t pass) {
    {
      std::lock_guard lock(mutex);
      ends.push_back(pass);
    }
    signal.notify_all();
  });
  // Released however the test ends, before the passes wait for their
  // workers.
  struct Release {
    std::atomic<bool>& flag;
    ~Release() { flag = true; }
  } releaseAtEnd{release};
  passes.SetObjective(slow, "slow");
  const LevelRequest a{0, 1, 0, 1, 200, 200}, b{0, 2, 0, 1, 200, 100};
  passes.RequestLines(a);
  while (entered == 0) std::this_thread::yield();
  passes.SetObjective(FunctionObjective([](long double x, long double y) { return x * x + y * y; }), "bowl");
  passes.RequestLines(b);
  std::uint64_t made = 0;
  {
    std::unique_lock lock(mutex);
    ASSERT_TRUE(signal.wait_for(lock, std::chrono::seconds(10), [&] { return ends.size() >= 1 && ends.back() == 2; }));
    made = ends.back();
  }
  const std::shared_ptr<const MadeLevelLines> lines = passes.CollectEndedPass(made);
  ASSERT_NE(lines, nullptr);
  EXPECT_FALSE(lines->lines.levels.empty());
  EXPECT_EQ(passes.LivePassCount(), 1u) << "the old pass is still in its evaluation";
}

}  // namespace
}  // namespace veltrane::plot
