// SPDX-License-Identifier: GPL-3.0-or-later
// Floating-point faults as exceptions, read from the FPU status flags.
//
// Hardware traps stay off: a computation runs with the flags cleared, and the
// flags are inspected afterwards. Invalid operation, division by zero and
// overflow are faults; underflow and inexact results are not.
#pragma once

#include <cfenv>
#include <type_traits>

namespace veltrane {

inline constexpr int kFaultFlags = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;

// The fault flags raised since the last clear (a subset of kFaultFlags).
// On x86-64 read in place, as the library reads them but without its call,
// which costs more than the steps of a loop between two reads: the x87
// status word and the SSE control register keep the fault flags in the same
// bits. Like the call, the memory clobber makes every value stored before
// exist before the flags are read.
inline int PendingFpFaults() {
#if defined(__x86_64__) && defined(__GNUC__)
  static_assert(FE_INVALID == 1 && FE_DIVBYZERO == 4 && FE_OVERFLOW == 8);
  unsigned short x87 = 0;
  unsigned int sse = 0;
  asm volatile("fnstsw %0" : "=am"(x87)::"memory");
  asm volatile("stmxcsr %0" : "=m"(sse)::"memory");
  return (x87 | static_cast<int>(sse)) & kFaultFlags;
#else
  return std::fetestexcept(kFaultFlags);
#endif
}

// Clearing rewrites the whole FPU environment, which costs many times more
// than reading the flags; usually none is set.
inline void ClearFpFaults() {
  if (PendingFpFaults() != 0) std::feclearexcept(kFaultFlags);
}

// Throws the exception for one fault flag set in `flags`. When several are
// set the choice is invalid, then division by zero, then overflow; callers
// that must report the first fault in evaluation order check after every
// operation instead.
[[noreturn]] void ThrowFpFault(int flags);

// Throws when a fault flag is pending; clears the flags either way.
inline void CheckFpFaults() {
  const int flags = PendingFpFaults();
  if (flags != 0) {
    ClearFpFaults();
    ThrowFpFault(flags);
  }
}

// Makes the compiler finish computing `value` here, before the flags are
// read: a result that is only returned could otherwise be computed later,
// or not at all.
template <typename T>
inline void Materialize(T& value) {
  asm volatile("" : "+m"(value));
}

// Runs `f` with the fault flags cleared and throws the fault it raised.
// The caller's pending flags are not kept: a fault is reported where it
// happens, so there is nothing left to preserve.
template <typename F>
auto FpChecked(F&& f) -> decltype(f()) {
  ClearFpFaults();
  if constexpr (std::is_void_v<decltype(f())>) {
    f();
    CheckFpFaults();
  } else {
    auto result = f();
    Materialize(result);
    CheckFpFaults();
    return result;
  }
}

}  // namespace veltrane
