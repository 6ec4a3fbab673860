// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/plot_math/level_passes.h"

#include <algorithm>
#include <utility>

namespace veltrane::plot {

LevelLinePasses::LevelLinePasses(std::function<void(std::uint64_t pass)> ended, LevelLineSettings settings)
    : ended_(std::move(ended)), settings_(settings) {}

LevelLinePasses::~LevelLinePasses() {
  // Every pass is asked to stop before the first is waited for.
  if (current_) current_->pass->Cancel();
  for (const std::unique_ptr<LevelPass>& pass : retired_) pass->Cancel();
  current_.reset();
  retired_.clear();
  workers_.reset();
}

void LevelLinePasses::SetObjective(LevelObjective objective, std::string identity) {
  if (objective_ && identity == identity_) return;
  Retire();
  DropKept();
  objective_ = std::move(objective);
  identity_ = std::move(identity);
}

void LevelLinePasses::ClearObjective() {
  Retire();
  DropKept();
  objective_ = {};
  identity_.clear();
}

std::shared_ptr<const MadeLevelLines> LevelLinePasses::RequestLines(const LevelRequest& request) {
  if (!objective_) {
    Retire();
    return nullptr;
  }
  if (kept_ && kept_->request == request) {
    Retire();
    return kept_;
  }
  if (current_ && current_->request == request) return nullptr;
  Retire();
  const std::uint64_t number = ++lastNumber_;
  // The callback may run before the constructor returns (when no worker
  // could start); it only signals, so the number is settled by the time
  // CollectEndedPass is called with it.
  if (!workers_) workers_ = std::make_shared<LevelWorkers>(WorkerCount(settings_));
  // While a cancelled pass still holds a worker in an evaluation, which a
  // dear objective may make long, the new pass starts on threads of its own
  // rather than wait for it.
  std::shared_ptr<LevelWorkers> workers =
      workers_->Busy() ? std::make_shared<LevelWorkers>(WorkerCount(settings_)) : workers_;
  auto pass = std::make_unique<LevelPass>(
      request, objective_, settings_, [this, number] { ended_(number); }, std::move(workers));
  current_ = Current{number, request, std::move(pass)};
  return nullptr;
}

std::shared_ptr<const MadeLevelLines> LevelLinePasses::CollectEndedPass(std::uint64_t pass) {
  std::shared_ptr<const MadeLevelLines> made;
  if (current_ && current_->number == pass && current_->pass->Finished()) {
    LevelLines lines = current_->pass->TakeResult();
    if (lines.status == LevelLines::Status::kComplete) {
      DropKept();
      kept_ = std::make_shared<MadeLevelLines>(MadeLevelLines{current_->request, std::move(lines)});
      made = kept_;
    }
    // Its workers are past their last task: letting it go waits for no
    // evaluation.
    current_.reset();
  }
  ReleaseFinishedPasses();
  return made;
}

void LevelLinePasses::Cancel() { Retire(); }

void LevelLinePasses::DropKept() {
  if (kept_ && kept_.use_count() == 1 && workers_) workers_->Keep(std::move(kept_->lines.grid.values));
  kept_.reset();
}

void LevelLinePasses::Retire() {
  if (!current_) return;
  current_->pass->Cancel();
  retired_.push_back(std::move(current_->pass));
  current_.reset();
  ReleaseFinishedPasses();
}

void LevelLinePasses::ReleaseFinishedPasses() {
  std::erase_if(retired_, [](const std::unique_ptr<LevelPass>& pass) { return pass->Finished(); });
}

}  // namespace veltrane::plot
