// SPDX-License-Identifier: GPL-3.0-or-later
// What a search method may reach outside its data: the result log, the
// event loop, the criterion choice of the gradient methods, and the report
// of the work it did.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/search/replay_record.h"
#include "shell/search/work_counts.h"

namespace veltrane::search {

class SearchHost {
 public:
  virtual ~SearchHost() = default;

  // Appends one whole line to the result log. Called once per iteration,
  // so it should only copy the line (the window repaints on its timer): the
  // text is the method's reused buffer and changes after the call.
  virtual void AppendLine(std::string_view line) = 0;

  // Lets pending window events run: once after each iteration line. A stop
  // request made meanwhile sets RunState::abortRequested, which the method
  // reads right after this call.
  virtual void ProcessEvents() = 0;

  // The gradient methods' stop criterion: true for the point change
  // |x(k+1) - x(k)| < eps (rbEpsilon), false for the gradient norm (rbDelta).
  // Read once per iteration; the zero-order methods never read it.
  virtual bool PointChangeCriterion() { return false; }

  // The work the method did, once, as it returns, whatever ended it (after
  // its error line, when an error did). It must not throw.
  virtual void WorkDone(const WorkCounts& work) { (void)work; }

  // Where a run of two variables records each iteration for a replay; none
  // (the default) records nothing and costs one test per iteration. Read
  // once, as the method starts.
  virtual ReplayRecord* Recorder() { return nullptr; }
};

// The record a run of n variables writes, begun for `entries` entries:
// the host's when n == 2; otherwise none, and the host's is left empty so
// that no earlier run's shows.
inline ReplayRecord* BeginRecord(SearchHost& host, int n, int entries) {
  ReplayRecord* record = host.Recorder();
  if (record == nullptr) return nullptr;
  record->Begin(n == 2 ? entries : 0);
  return n == 2 ? record : nullptr;
}

// One coordinate pair of a point, as the record keeps it.
inline PlanePoint PlaneOf(const long double* point) {
  return {static_cast<double>(point[0]), static_cast<double>(point[1])};
}

// A host that keeps the log in memory: tests, benchmarks, the command line.
class BufferHost : public SearchHost {
 public:
  std::vector<std::string> lines;
  bool pointChange = false;
  // Runs inside every ProcessEvents call, as a user's action would; a test
  // sets the stop request from here.
  std::function<void(BufferHost&)> onProcessEvents;
  int eventPasses = 0;
  std::vector<WorkCounts> workReports;
  ReplayRecord* record = nullptr;  // handed to the methods when set

  void AppendLine(std::string_view line) override { lines.emplace_back(line); }
  void ProcessEvents() override {
    ++eventPasses;
    if (onProcessEvents) onProcessEvents(*this);
  }
  bool PointChangeCriterion() override { return pointChange; }
  void WorkDone(const WorkCounts& work) override { workReports.push_back(work); }
  ReplayRecord* Recorder() override { return record; }
};

}  // namespace veltrane::search
