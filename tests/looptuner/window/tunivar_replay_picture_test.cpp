// SPDX-License-Identifier: GPL-3.0-or-later
// Tunivar's replay against its runs stopped by an iteration limit.
#include <gtest/gtest.h>

#include <memory>

#include "looptuner/tuning_run.h"
#include "looptuner/tunivar_methods.h"
#include "shell/core/rng.h"
#include "support/replay_check.h"
#include "support/series_log.h"

namespace veltrane::looptuner {
namespace {

// The input page's defaults by `item`, the generator as at every start.
veltrane::testing::PlotPath RunToLimit(int item, int limit) {
  TuningTask task;
  SearchSettings settings = TunivarSearchSettings();
  settings.maxIterations = limit;
  RunState state;
  auto store = std::make_unique<TrajectoryStore>();
  InputPage inputs;
  inputs.method = item;
  veltrane::testing::SeriesLog log;
  Random::SetState(12345);
  RunTuning({task, settings, state, *store}, inputs, log);
  veltrane::testing::PlotPath path;
  for (int i = 0; i <= state.currentIteration; ++i) path.emplace_back(store->Kp(i), store->Tp(i));
  return path;
}

TEST(TunivarReplay, TheReplayAtEachIterationIsTheRunStoppedThere) {
  veltrane::testing::ReplayPlot shown(plot::testing::TunivarGraphConfig(), {"0", "4", "0", "300"});
  for (const int item : {kBlindSearchItem, kSimplexItem}) {
    SCOPED_TRACE(std::string(kMethodItems[item]));
    shown.ExpectEachIterationIsTheRunStoppedThere([item](int limit) { return RunToLimit(item, limit); }, 30);
  }
}

}  // namespace
}  // namespace veltrane::looptuner
