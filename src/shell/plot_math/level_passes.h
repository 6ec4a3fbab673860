// SPDX-License-Identifier: GPL-3.0-or-later
// The level-line passes of one plot: the pass for the lines wanted now, the
// older ones winding down after their cancel, and the last complete lines,
// kept for the next picture of the same bounds, size and objective. Plain
// C++; the plot's own thread calls everything here, the passes' workers
// only the `ended` callback.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shell/plot_math/level_lines.h"
#include "shell/plot_math/level_workers.h"

namespace veltrane::plot {

// Lines that a pass made, with what they cover.
struct MadeLevelLines {
  LevelRequest request;
  LevelLines lines;
};

class LevelLinePasses {
 public:
  // `ended` runs on a worker thread when a pass is final, with the pass's
  // number; it must only signal (post a call to the plot's thread, which
  // then calls CollectEndedPass with that number).
  explicit LevelLinePasses(std::function<void(std::uint64_t pass)> ended, LevelLineSettings settings = {});
  // Cancels every pass and waits for its workers, which stop within one
  // evaluation each, then ends the workers' threads.
  ~LevelLinePasses();
  LevelLinePasses(const LevelLinePasses&) = delete;
  LevelLinePasses& operator=(const LevelLinePasses&) = delete;

  // The objective whose lines are made from now on, named by `identity`:
  // another identity cancels the running pass and drops the kept lines; the
  // same one keeps both.
  void SetObjective(LevelObjective objective, std::string identity);
  // No objective: no lines (the running pass is cancelled).
  void ClearObjective();
  bool HasObjective() const { return static_cast<bool>(objective_); }
  const LevelLineSettings& Settings() const { return settings_; }

  // The lines over `request`: the kept ones when they cover exactly that,
  // else none and a pass makes them (one running for the same request goes
  // on; one for another is cancelled). None and no pass without objective.
  std::shared_ptr<const MadeLevelLines> RequestLines(const LevelRequest& request);
  // Pass number `pass` has ended: its lines when it made the ones last
  // wanted and is complete, else none (a cancelled, failed or stale pass).
  // The passes that have ended are let go here.
  std::shared_ptr<const MadeLevelLines> CollectEndedPass(std::uint64_t pass);
  // No lines are wanted any more: the running pass is cancelled (the kept
  // lines stay).
  void Cancel();
  // A pass is making the lines last wanted.
  bool Running() const { return current_.has_value(); }
  // Passes whose workers may still run, the one making the wanted lines
  // included.
  std::size_t LivePassCount() const { return retired_.size() + (current_ ? 1 : 0); }

 private:
  struct Current {
    std::uint64_t number = 0;
    LevelRequest request;
    std::unique_ptr<LevelPass> pass;
  };
  void Retire();
  void ReleaseFinishedPasses();

  // The kept lines go: their grid's storage serves a later pass.
  void DropKept();

  std::function<void(std::uint64_t)> ended_;
  LevelLineSettings settings_;
  // Alive from the first pass to the end, with the storage of the grids.
  std::shared_ptr<LevelWorkers> workers_;
  LevelObjective objective_;
  std::string identity_;
  std::uint64_t lastNumber_ = 0;
  std::optional<Current> current_;
  std::vector<std::unique_ptr<LevelPass>> retired_;
  std::shared_ptr<MadeLevelLines> kept_;
};

}  // namespace veltrane::plot
