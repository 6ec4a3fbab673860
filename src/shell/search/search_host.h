// What a search method may reach outside its data: the result log, the
// event loop, the criterion choice of the gradient methods, and the report
// of the work it did.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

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
};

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

  void AppendLine(std::string_view line) override { lines.emplace_back(line); }
  void ProcessEvents() override {
    ++eventPasses;
    if (onProcessEvents) onProcessEvents(*this);
  }
  bool PointChangeCriterion() override { return pointChange; }
  void WorkDone(const WorkCounts& work) override { workReports.push_back(work); }
};

}  // namespace veltrane::search
