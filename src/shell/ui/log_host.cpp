// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/ui/log_host.h"

#include <utility>

#include "shell/ui/log_view.h"

namespace veltrane::ui {

// Passes a run's lines to the log and its event passes to the pump, while the batch opened by
// OpenBatch holds refreshes back.
LogHost::LogHost(LogView& log, EventPump pump) : log_(log), pump_(std::move(pump)) {}

void LogHost::AppendLine(std::string_view line) { log_.AppendLine(line); }

void LogHost::ProcessEvents() { pump_.Pump(); }

void LogHost::LetEventsRun() { pump_.Force(); }

void LogHost::ClearLog() {
  if (clearsLog_) log_.Clear();
}

void LogHost::OpenBatch() { log_.BeginUpdate(); }

void LogHost::ShowBatch() {
  log_.ScrollToEnd();
  // Leaving the outermost level refreshes the log; the batch then reopens for the next lines.
  log_.EndUpdate();
  log_.BeginUpdate();
}

void LogHost::CloseBatch(bool scroll) {
  if (scroll) log_.ScrollToEnd();
  while (log_.InUpdate()) log_.EndUpdate();
}

}  // namespace veltrane::ui
