// SPDX-License-Identifier: GPL-3.0-or-later
// The window's host of a run, for the window's own sources.
#pragma once

#include <QTabWidget>

#include "minimizer/window/optimor_data_page.h"
#include "minimizer/window/optimor_window.h"
#include "shell/frame/window_frame.h"
#include "shell/ui/log_host.h"

namespace veltrane::minimizer {

// The window's part of a run on top of the log's: the criterion comes from
// the input page's radio buttons; the hooks give the disabled controls at
// its start, the plot's part after the header, the progress display (unless
// the plot's page shows), the export when the method returns and the idle
// controls.
class TfrmOptimor::RunHost final : public ui::LogHost {
 public:
  explicit RunHost(TfrmOptimor& window) : LogHost(*window.memoResult), window_(window) {
    SetRecorder(&window.frame_->Record());
  }

  bool PointChangeCriterion() override { return window_.tsData->PointChange(); }
  void BeginRun() override { window_.BeginRun(); }
  void AfterHeader() override { window_.PlotBeforeRun(); }
  void BeforeMethod() override {
    OpenBatch();
    if (window_.PageControl->currentWidget() != window_.tsGraph) window_.ShowProgress(true);
  }
  void MethodReturned(std::optional<search::MethodEnd> end) override { window_.OfferExport(end); }
  void EndRun() override { window_.RestoreIdle(); }

 private:
  TfrmOptimor& window_;
};

}  // namespace veltrane::minimizer
