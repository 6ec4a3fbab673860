// SPDX-License-Identifier: GPL-3.0-or-later
// Worker threads that stay alive from one level-line pass to the next, and
// the storage of the passes' grids, kept for the next pass: making threads
// and faulting in fresh pages took a good part of a cheap objective's pass.
// Plain C++.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "shell/plot_math/level_lines.h"

namespace veltrane::plot {

class LevelWorkers {
 public:
  // Starts `count` threads, or as many as the system gives (maybe none).
  explicit LevelWorkers(int count);
  // Waits for the work given (each piece must end by itself; a pass's
  // owner cancels it first) and ends the threads.
  ~LevelWorkers();
  LevelWorkers(const LevelWorkers&) = delete;
  LevelWorkers& operator=(const LevelWorkers&) = delete;

  int Count() const { return static_cast<int>(threads_.size()); }

  // A piece of work run as work(w) on every worker w, each after the pieces
  // given before.
  class Job;
  std::shared_ptr<Job> Run(std::function<void(int worker)> work);
  // Until every worker has returned from `job`.
  void Wait(const Job& job);
  // Some work given has not ended on every worker yet.
  bool Busy();

  // Storage a grid used, given back for the next pass's grid, and taken by
  // it (empty when none was given back).
  void Keep(LevelValues values);
  LevelValues TakeValues();
  void Keep(std::vector<float, UninitializedAllocator<float>> field);
  std::vector<float, UninitializedAllocator<float>> TakeField();

 private:
  void Serve(int worker);

  std::mutex mutex_;
  std::condition_variable given_;  // a job, or the end
  std::condition_variable done_;   // a job left by all workers
  std::deque<std::shared_ptr<Job>> jobs_;
  std::uint64_t firstJob_ = 0;  // the number of jobs_.front()
  bool ending_ = false;
  std::mutex storageMutex_;
  LevelValues values_;
  std::vector<float, UninitializedAllocator<float>> field_;
  std::vector<std::thread> threads_;
};

class LevelWorkers::Job {
 public:
  explicit Job(std::function<void(int)> work, int workers) : work_(std::move(work)), remaining_(workers) {}

 private:
  friend class LevelWorkers;
  std::function<void(int)> work_;
  int remaining_;  // workers that have not yet returned from it
};

}  // namespace veltrane::plot
