// SPDX-License-Identifier: GPL-3.0-or-later
// Keeps the window alive from inside a long computation without paying for
// an event-loop pass on every iteration.
//
// A search calls Pump() once per iteration. A pass of the event loop costs
// about a microsecond even with nothing pending, more than a whole iteration
// of a simple search; Pump() therefore runs one only when minimumInterval has
// passed since the previous one, which still lets a stop press take effect
// well within 20 ms.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

namespace veltrane::ui {

struct EventPumpSettings {
  // Shortest time from the end of one event pass to the next pass that
  // Pump() runs. A stop press waits at most this, plus the clock's
  // granularity (4 ms at most, see EventPump), plus one iteration.
  std::chrono::nanoseconds minimumInterval = std::chrono::milliseconds(5);
};

class EventPump {
 public:
  // Monotonic time since an arbitrary origin.
  using Clock = std::function<std::chrono::nanoseconds()>;
  using Process = std::function<void()>;

  // An empty `process` means QCoreApplication::processEvents(); an empty
  // `clock` means SystemClock(). The first Pump() always runs a pass.
  explicit EventPump(EventPumpSettings settings = {}, Process process = {}, Clock clock = {});

  // Runs pending events when minimumInterval has passed since the last pass.
  void Pump() {
    if (clock_() - lastPass_ >= settings_.minimumInterval) Force();
  }
  // Runs pending events now, whatever the time.
  void Force();

  // Event passes run so far, by Pump and Force together.
  std::uint64_t Passes() const { return passes_; }
  const EventPumpSettings& Settings() const { return settings_; }

  // The default clock: the kernel's coarse monotonic clock (a few ns per
  // read, against about 25 ns for std::chrono::steady_clock) when its
  // granularity is 4 ms or finer, otherwise steady_clock.
  static Clock SystemClock();

 private:
  EventPumpSettings settings_;
  Process process_;
  Clock clock_;
  std::chrono::nanoseconds lastPass_{};
  std::uint64_t passes_ = 0;
};

}  // namespace veltrane::ui
