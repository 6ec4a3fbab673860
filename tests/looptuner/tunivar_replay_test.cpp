// SPDX-License-Identifier: GPL-3.0-or-later
// Tunivar's runs record each iteration over (Kp, Tp) through the same host
// call as Optimor's, and the log stays as it is.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "looptuner/toolbox.h"
#include "looptuner/tuning_run.h"
#include "shell/core/rng.h"
#include "shell/search/replay_record.h"

namespace veltrane::looptuner {
namespace {

// Keeps the lines; hands the methods `record` when set.
class RecordingHost : public run::RunHost {
 public:
  void AppendLine(std::string_view line) override { lines.emplace_back(line); }
  void ProcessEvents() override {}
  search::ReplayRecord* Recorder() override { return record; }

  std::vector<std::string> lines;
  search::ReplayRecord* record = nullptr;
};

TEST(TunivarReplay, BothMethodsRecordTheirPathOverKpTpWithTheLogUnchanged) {
  struct Case {
    int method;
    search::IterationKind kind;
    int entriesBeyondLastLine;  // the simplex adds the initial one; the blind search's final point has no trials
  };
  for (const Case c : {Case{kBlindSearchItem, search::IterationKind::kBlindTrials, 0},
                       Case{kSimplexItem, search::IterationKind::kSimplex, 1}}) {
    SCOPED_TRACE(c.method);
    std::vector<std::string> logs[2];
    search::ReplayRecord record;
    auto store = std::make_unique<TrajectoryStore>();
    RunState state;
    for (int recording = 0; recording < 2; ++recording) {
      Random::SetState(12345);
      TuningTask task;
      SearchSettings settings = TunivarSearchSettings();
      state = {};
      RecordingHost host;
      host.record = recording ? &record : nullptr;
      InputPage page;
      page.method = c.method;
      page.task.Kp = "5.5";
      page.step = "10";
      RunTuning({task, settings, state, *store}, page, host);
      // The time line differs from run to run.
      logs[recording].assign(host.lines.begin(), host.lines.end() - 1);
    }
    EXPECT_EQ(logs[0], logs[1]);
    const int last = state.currentIteration;
    ASSERT_GE(last, 2);
    ASSERT_EQ(record.Size(), last + c.entriesBeyondLastLine);
    for (int k = 0; k < record.Size(); ++k) EXPECT_EQ(record[k].kind, c.kind) << k;
    // The path point after the first move: the blind search's next point,
    // one of the simplex's vertices.
    const search::PlanePoint first = search::PlaneOf(store->Point(1));
    if (c.kind == search::IterationKind::kBlindTrials) {
      EXPECT_EQ(record[0].trials.next.x, first.x);
      EXPECT_EQ(record[0].trials.next.y, first.y);
    } else {
      bool isVertex = false;
      for (const search::PlanePoint& v : record[1].simplex.vertices) isVertex |= v.x == first.x && v.y == first.y;
      EXPECT_TRUE(isVertex);
    }
  }
}

}  // namespace
}  // namespace veltrane::looptuner
