// SPDX-License-Identifier: GPL-3.0-or-later
// The window's host of a run, for the window's own sources.
#pragma once

#include "looptuner/window/process_plot.h"
#include "looptuner/window/tunivar_window.h"
#include "shell/frame/window_frame.h"
#include "shell/ui/guarded.h"
#include "shell/ui/log_host.h"

namespace veltrane::looptuner {

// The window's part of a run on top of the log's: the disabled controls
// at its start, the stale plots after the header, the progress display,
// the result flag and the export when the method returns, the idle controls,
// and the process picture after the verdict.
class TfrmOptimor::RunHost final : public ui::LogHost {
 public:
  explicit RunHost(TfrmOptimor& window) : LogHost(*window.memoResult), window_(window) {
    SetRecorder(&window.frame_->Record());
  }

  void BeginRun() override { window_.BeginRun(); }
  void AfterHeader() override { window_.AfterHeader(); }
  void BeforeMethod() override {
    OpenBatch();
    window_.ShowProgress(true);
  }
  void MethodReturned(std::optional<search::MethodEnd> end) override {
    if (end == search::MethodEnd::kByIterationChecks) window_.hasResult_ = true;
    window_.OfferExport(end);
  }
  void EndRun() override { window_.RestoreIdle(); }
  // The picture is drawn within the run's time; what fails there is
  // reported after the time line (FinishRun), so that a box left open is
  // never counted as run time, and the run goes on to its time line.
  void AfterVerdict() override {
    try {
      window_.process_->DrawProcess();
    } catch (...) {
      window_.runReports_.push_back(ui::ErrorText(std::current_exception()));
    }
  }

 private:
  TfrmOptimor& window_;
};

}  // namespace veltrane::looptuner
