// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/plot_math/level_workers.h"

#include <system_error>
#include <utility>

namespace veltrane::plot {

// Runs each given job once on every thread, in the order given. Run queues a job and wakes the
// threads; each Serve loop follows its own job number through the queue, and the last thread out
// of a finished job wakes Wait. One mutex guards the queue and the jobs' counts, another the spare
// grid storage.
LevelWorkers::LevelWorkers(int count) {
  for (int w = 0; w < count; ++w) {
    try {
      threads_.emplace_back([this, w] { Serve(w); });
    } catch (const std::system_error&) {
      break;  // fewer workers do all the work
    }
  }
}

LevelWorkers::~LevelWorkers() {
  {
    std::lock_guard lock(mutex_);
    ending_ = true;
  }
  given_.notify_all();
  for (std::thread& t : threads_) t.join();
}

std::shared_ptr<LevelWorkers::Job> LevelWorkers::Run(std::function<void(int worker)> work) {
  auto job = std::make_shared<Job>(std::move(work), Count());
  // Without threads the work is never called. The job's count starts at 0, so Wait returns at
  // once, and queueing it would leave Busy true for good.
  if (Count() == 0) return job;
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back(job);
  }
  given_.notify_all();
  return job;
}

void LevelWorkers::Wait(const Job& job) {
  std::unique_lock lock(mutex_);
  done_.wait(lock, [&] { return job.remaining_ == 0; });
}

bool LevelWorkers::Busy() {
  std::lock_guard lock(mutex_);
  return !jobs_.empty();
}

void LevelWorkers::Serve(int worker) {
  std::uint64_t next = 0;  // the number of the next job this worker runs
  std::unique_lock lock(mutex_);
  for (;;) {
    // With firstJob_ 3 and two jobs queued, numbers 3 and 4 are available and a worker at 5
    // sleeps. Queued jobs are still run after ending_ is set.
    given_.wait(lock, [&] { return ending_ || next < firstJob_ + jobs_.size(); });
    if (next >= firstJob_ + jobs_.size()) return;  // ending, nothing left
    // This copy keeps the job alive once it is popped below.
    const std::shared_ptr<Job> job = jobs_[next - firstJob_];
    lock.unlock();
    job->work_(worker);
    lock.lock();
    ++next;
    if (--job->remaining_ == 0) {
      // Jobs end in order on each worker, so the finished ones are first.
      while (!jobs_.empty() && jobs_.front()->remaining_ == 0) {
        jobs_.pop_front();
        ++firstJob_;
      }
      done_.notify_all();
    }
  }
}

void LevelWorkers::Keep(LevelValues values) {
  values.clear();  // the storage only
  std::lock_guard lock(storageMutex_);
  // The larger buffer stays, so a small grid cannot displace a big one's storage.
  if (values.capacity() > values_.capacity()) values_ = std::move(values);
}

LevelValues LevelWorkers::TakeValues() {
  std::lock_guard lock(storageMutex_);
  return std::exchange(values_, {});
}

void LevelWorkers::Keep(std::vector<float, UninitializedAllocator<float>> field) {
  field.clear();
  std::lock_guard lock(storageMutex_);
  if (field.capacity() > field_.capacity()) field_ = std::move(field);
}

std::vector<float, UninitializedAllocator<float>> LevelWorkers::TakeField() {
  std::lock_guard lock(storageMutex_);
  return std::exchange(field_, {});
}

}  // namespace veltrane::plot
