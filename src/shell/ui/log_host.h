// SPDX-License-Identifier: GPL-3.0-or-later
// The run's host as far as both windows share it: the lines go to the
// result log, the events run through the window's EventPump, and the log's
// update batch of a run opens, shows what it gathered on every progress
// tick and always closes. A window derives its own host from it and adds
// the hooks of its controls.
#pragma once

#include <string_view>

#include "shell/run/run_host.h"
#include "shell/ui/event_pump.h"

namespace veltrane::ui {

class LogView;

class LogHost : public run::RunHost {
 public:
  // `log` must outlive the host.
  explicit LogHost(LogView& log, EventPump pump = EventPump());

  // One line into the log; no repaint while the batch is open.
  void AppendLine(std::string_view line) override;
  // Events at most every EventPumpSettings::minimumInterval.
  void ProcessEvents() override;
  // The run's one event pass before its method, whatever the time.
  void LetEventsRun() override;
  // Clears the log unless SetClearsLog(false) said otherwise: the runs of
  // a series after the first add their logs to the first's.
  void ClearLog() override;
  void SetClearsLog(bool clears) { clearsLog_ = clears; }

  // The update batch of a run: opened before the method; ShowBatch lets the
  // lines gathered so far appear (the progress tick); CloseBatch ends it,
  // scrolled to the end when `scroll`, and closes every level left open, so
  // the log never stays unpainted whatever ended the run.
  void OpenBatch();
  void ShowBatch();
  void CloseBatch(bool scroll);

  // Where the runs record their iterations (none: not recorded); it must
  // outlive the host's runs.
  void SetRecorder(search::ReplayRecord* record) { record_ = record; }
  search::ReplayRecord* Recorder() override { return record_; }

  LogView& Log() const { return log_; }
  const EventPump& Pump() const { return pump_; }

 private:
  LogView& log_;
  EventPump pump_;
  bool clearsLog_ = true;
  search::ReplayRecord* record_ = nullptr;
};

}  // namespace veltrane::ui
