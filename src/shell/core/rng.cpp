// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/core/rng.h"

#include <chrono>

namespace veltrane {

// Takes the generator's seed from the system clock and run times from the steady clock, which
// adjustments of the system time leave alone.
std::uint32_t UtcMillisecondsOfDay() {
  using namespace std::chrono;
  const auto now = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
  return static_cast<std::uint32_t>(now % (24LL * 60 * 60 * 1000));
}

void Random::SeedFromClock() { SetState(UtcMillisecondsOfDay()); }

std::uint32_t TickCount() {
  using namespace std::chrono;
  // Unsigned subtraction of two counts stays right across one wrap.
  return static_cast<std::uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

}  // namespace veltrane
