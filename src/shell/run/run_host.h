// SPDX-License-Identifier: GPL-3.0-or-later
// What a run reaches of its program beyond what a method reaches: the
// window's (or the command line's) part of each step of the run. The
// sequence of the steps is written once, in RunSequence; a host only says
// what its program does at each of them.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>

#include "shell/search/search_host.h"
#include "shell/search/zero_order.h"

namespace veltrane::run {

// Every hook has a default that does nothing, which is all a command line
// and most tests need.
class RunHost : public search::SearchHost {
 public:
  // The inputs were accepted: disable what a run must not meet, turn the
  // calculate button into the stop button.
  virtual void BeginRun() {}
  // The log is cleared before the header.
  virtual void ClearLog() {}
  // The header is written and the run flags are set (running).
  virtual void AfterHeader() {}
  // The one event pass before the method, however short the time since the
  // last one.
  virtual void LetEventsRun() { ProcessEvents(); }
  // The counters and the start time are set: open the log's update batch,
  // show the progress display.
  virtual void BeforeMethod() {}
  // The method returned, ending as `end` says (none when no method ran);
  // `running` is still set.
  virtual void MethodReturned(std::optional<search::MethodEnd> end) { (void)end; }
  // The method returned and `running` is cleared: restore the idle controls.
  virtual void EndRun() {}
  // The verdict lines are written, the time line comes next. An exception
  // from here leaves the run without its time line.
  virtual void AfterVerdict() {}
  // The millisecond tick count the run time is measured with.
  virtual std::uint32_t Ticks();

  // The method's report is kept for RunSequence, which hands it on in the
  // run's outcome: that is where every host finds it.
  void WorkDone(const search::WorkCounts& work) final { work_ = work; }
  // The report since the last call, and none again until the next one.
  std::optional<search::WorkCounts> TakeWork() { return std::exchange(work_, std::nullopt); }

 private:
  std::optional<search::WorkCounts> work_;
};

// A run without a window: every hook does nothing; the lines, the events,
// the criterion choice and the replay record go to `host` (a BufferHost in
// tests and benchmarks), the method's report into the run's outcome.
class WindowlessHost : public RunHost {
 public:
  explicit WindowlessHost(search::SearchHost& host) : host_(host) {}
  void AppendLine(std::string_view line) override { host_.AppendLine(line); }
  void ProcessEvents() override { host_.ProcessEvents(); }
  bool PointChangeCriterion() override { return host_.PointChangeCriterion(); }
  search::ReplayRecord* Recorder() override { return host_.Recorder(); }

 private:
  search::SearchHost& host_;
};

}  // namespace veltrane::run
