// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "shell/core/errors.h"
#include "shell/core/fpfault.h"
#include "shell/core/rng.h"
#include "shell/search/log_line.h"
#include "shell/search/zero_order.h"

namespace veltrane::search {
namespace {

// A random unit direction: components 500 - r, r uniform in 0..999 (integers
// from -499 to 500, so not uniform on the sphere), divided by their length;
// drawn again while all are zero.
void DrawDirection(int n, long double* unit) {
  long double raw[kMaxCoordinates];
  long double length = 0;
  while (length == 0) {
    long double sum = 0;
    for (int i = 0; i < n; ++i) {
      raw[i] = 500 - static_cast<int>(Random::Next(1000));
      sum += raw[i] * raw[i];
    }
    length = std::sqrt(sum);
  }
  for (int i = 0; i < n; ++i) unit[i] = raw[i] / length;
}

// The rejected trials of one iteration as the replay keeps them: how many,
// and the last few in a ring.
struct RejectedTrials {
  PlaneProbe ring[BlindTrials::kKeptRejected];
  std::uint32_t count = 0;

  void Add(const long double* trial) {
    ring[count % BlindTrials::kKeptRejected] = {static_cast<float>(trial[0]), static_cast<float>(trial[1])};
    ++count;
  }

  // Entry k: the trials from point k, the oldest kept first.
  void RecordAt(ReplayRecord& record, int k, const long double* next, bool accepted) const {
    IterationRecord* entry = record.Put(k);
    if (entry == nullptr) return;
    entry->kind = IterationKind::kBlindTrials;
    BlindTrials& trials = entry->trials;
    trials.next = PlaneOf(next);
    trials.accepted = accepted;
    trials.rejectedCount = count;
    const std::uint32_t kept = std::min<std::uint32_t>(count, BlindTrials::kKeptRejected);
    trials.rejectedKept = static_cast<std::uint8_t>(kept);
    for (std::uint32_t i = 0; i < kept; ++i) {
      trials.rejected[i] = ring[(count - kept + i) % BlindTrials::kKeptRejected];
    }
  }
};

}  // namespace

MethodEnd RunBlindSearch(const ZeroOrderRun& run) {
  SearchSettings& settings = run.settings;
  RunState& state = run.state;
  const PointStoreView& store = run.store;
  const int n = detail::CoordinateCount(run);
  WorkCounts work;
  const auto objective = [&run, &work](const long double* point) {
    ++work.evaluations;
    return run.objective(point);
  };
  try {
    ClearFpFaults();
    // Setup.
    // 1. Iteration 0.
    state.currentIteration = 0;
    // 2. The start point's value.
    store.values[0] = objective(store.Point(0));
    // 3. The first trial draws a direction; the failure limit is 10 n; the
    // criterion is cleared.
    bool newDirection = true;
    long double unitDirection[kMaxCoordinates] = {};
    int failLimit = 10 * n;
    state.criterionReached = false;
    LogLine line;
    // Sized by the store: the limit is read live and may grow during the run.
    ReplayRecord* const record = BeginRecord(run.host, n, store.entries);
    // 4. A negative limit leaves no iteration.
    if (settings.maxIterations < 0) {
      ReportWork(run.host, state, work);
      return MethodEnd::kBeforeIterations;
    }

    for (int k = 0;; ++k) {
      const long double* point = store.Point(k);
      long double* trial = store.Point(k + 1);
      // 1. Iteration k.
      state.currentIteration = k;
      // 2. Its line.
      run.host.AppendLine(detail::PointLine(line, run, k, point, &settings.step, store.values[k]));
      // 3. Events; host calls may leave floating-point flags behind.
      run.host.ProcessEvents();
      DiscardStrayFpFlags();
      // 4. In this order: the criterion of the last trial, the limit, the stop request.
      if (state.criterionReached || k >= detail::IterationLimit(run) || state.abortRequested) {
        ReportWork(run.host, state, work);
        return MethodEnd::kByIterationChecks;
      }
      // 5. The failures of this iteration, counted from 1.
      int failCount = 1;
      // 6. Trials until one is better or the step has become too small.
      bool better = false;
      RejectedTrials rejected;
      while (!better && !state.criterionReached) {
        // 6.1 A failure draws a new direction; a success keeps it.
        if (newDirection) DrawDirection(n, unitDirection);
        // 6.2 The trial point, a step along the direction.
        for (int i = 0; i < n; ++i) {
          trial[i] = point[i] + settings.step * unitDirection[i];
          CheckFinite(trial[i]);
        }
        // 6.3 Its value.
        store.values[k + 1] = objective(trial);
        if (store.values[k + 1] < store.values[k]) {
          // 6.4 Success (strictly better).
          newDirection = false;
          better = true;
        } else {
          // 6.5 Failure. The counter is compared before it is increased, so
          // the first halving comes at the failLimit-th failure and later
          // ones after failLimit - 1 more.
          newDirection = true;
          if (record != nullptr) rejected.Add(trial);
          if (failCount >= failLimit) {
            settings.step /= 2;
            // Near the end each step size gets ten times as many tries.
            if (settings.accuracy > settings.step / 2) failLimit *= 10;
            failCount = 1;
          }
          ++failCount;
          // A step halved to nothing moves no point, whatever the accuracy.
          if (settings.accuracy > settings.step || settings.step == 0) state.criterionReached = true;
        }
      }
      // 7. A worse last trial is discarded; an equal one becomes the next point.
      if (store.values[k + 1] > store.values[k]) {
        for (int i = 0; i < n; ++i) trial[i] = point[i];
        store.values[k + 1] = store.values[k];
      }
      if (record != nullptr) rejected.RecordAt(*record, k, trial, better);
      // 8. The next iteration logs the point first, so the final one is always logged.
    }
  } catch (const EAppError& error) {
    LogMethodError(run.host, run.style.errorPrefix, error);
    ReportWork(run.host, state, work);
    return MethodEnd::kFailed;
  }
}

}  // namespace veltrane::search
