// SPDX-License-Identifier: GPL-3.0-or-later
// The process-wide pseudo-random generator of the zero-order searches.
//
// A 32-bit linear congruential generator: the state advances as
// state * 134775813 + 1 (mod 2^32), and a draw in 0..range-1 is the upper
// 32 bits of the 64-bit product state * range. The sequence is part of the
// methods' behaviour, so it is kept bit-exact.
#pragma once

#include <cstdint>

namespace veltrane {

class Random {
 public:
  // Seeds from the universal time of day in milliseconds, as at program start.
  static void SeedFromClock();
  static void SetState(std::uint32_t state) { state_ = state; }
  static std::uint32_t State() { return state_; }

  // A uniform integer in 0..range-1 (0 when range is 0).
  static std::uint32_t Next(std::uint32_t range) {
    state_ = state_ * 134775813u + 1u;
    return static_cast<std::uint32_t>((static_cast<std::uint64_t>(state_) * range) >> 32);
  }

 private:
  static inline std::uint32_t state_ = 0;
};

// Milliseconds since midnight, universal time: the generator's clock seed.
std::uint32_t UtcMillisecondsOfDay();

// A monotonic millisecond tick count that wraps at 2^32, for run times.
std::uint32_t TickCount();

}  // namespace veltrane
