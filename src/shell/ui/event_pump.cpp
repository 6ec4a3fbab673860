// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/ui/event_pump.h"

#include <QCoreApplication>
#include <ctime>
#include <utility>

namespace veltrane::ui {
namespace {

using std::chrono::nanoseconds;

constexpr nanoseconds kCoarsestUsable = std::chrono::milliseconds(4);

nanoseconds SteadyNow() { return std::chrono::steady_clock::now().time_since_epoch(); }

#ifdef CLOCK_MONOTONIC_COARSE
nanoseconds CoarseNow() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
  return std::chrono::seconds(now.tv_sec) + nanoseconds(now.tv_nsec);
}

bool CoarseClockUsable() {
  timespec resolution{};
  // A clock whose resolution cannot be read is rejected, which leaves SystemClock() with the
  // steady one. A resolution of exactly 4 ms passes below, 10 ms does not.
  if (clock_getres(CLOCK_MONOTONIC_COARSE, &resolution) != 0) return false;
  return std::chrono::seconds(resolution.tv_sec) + nanoseconds(resolution.tv_nsec) <= kCoarsestUsable;
}
#endif

}  // namespace

EventPump::Clock EventPump::SystemClock() {
#ifdef CLOCK_MONOTONIC_COARSE
  // Measured once, on the first call; later pumps reuse the answer.
  static const bool coarse = CoarseClockUsable();
  if (coarse) return CoarseNow;
#endif
  return SteadyNow;
}

EventPump::EventPump(EventPumpSettings settings, Process process, Clock clock)
    : settings_(settings), process_(std::move(process)), clock_(std::move(clock)) {
  if (!process_) process_ = [] { QCoreApplication::processEvents(); };
  if (!clock_) clock_ = SystemClock();
  // Dated one interval back so that the first Pump() finds the full interval elapsed. It needs
  // clock_, so the default must be filled in first.
  lastPass_ = clock_() - settings_.minimumInterval;
}

void EventPump::Force() {
  // Raised before the handlers run, so Passes() read from one of them includes the current pass.
  ++passes_;
  process_();
  // Counted from the end of the pass: a slow pass (a repaint of the log)
  // must not eat into the computation's share.
  lastPass_ = clock_();
}

}  // namespace veltrane::ui
