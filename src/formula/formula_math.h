// The arithmetic of the formula language in extended precision, shared by
// the evaluator and the differentiator's constant folding.
//
// Every routine takes a checking policy: Unchecked computes straight
// through (the flags are read once afterwards), Checked reads the fault
// flags after each operation, so that the first fault in evaluation order
// is the one raised.
#pragma once

#include <cmath>
#include <cstdint>

#include "formula/formula_evaluator.h"
#include "shell/core/fpfault.h"

namespace veltrane::formula {

struct Unchecked {
  static long double Op(long double value) { return value; }
};

struct Checked {
  static long double Op(long double value) {
    Materialize(value);
    CheckFpFaults();
    return value;
  }
};

// The x87 status word and MXCSR keep the fault flags in the bits of FE_*;
// reading them is far cheaper than feclearexcept/fetestexcept, which matters
// once per evaluation.
#if defined(__x86_64__) || defined(__i386__)
static_assert(FE_INVALID == 0x01 && FE_DIVBYZERO == 0x04 && FE_OVERFLOW == 0x08);

inline void BeginFaultWatch() {
  unsigned short status;
  asm volatile("fnstsw %0" : "=a"(status)::"memory");
  if (status & kFaultFlags) asm volatile("fnclex" ::: "memory");
  unsigned int mxcsr;
  asm volatile("stmxcsr %0" : "=m"(mxcsr)::"memory");
  if (mxcsr & kFaultFlags) {
    mxcsr &= ~static_cast<unsigned int>(kFaultFlags);
    asm volatile("ldmxcsr %0" ::"m"(mxcsr) : "memory");
  }
}

inline int WatchedFaults() {
  unsigned short status;
  unsigned int mxcsr;
  asm volatile("fnstsw %0" : "=a"(status)::"memory");
  asm volatile("stmxcsr %0" : "=m"(mxcsr)::"memory");
  return static_cast<int>(status | mxcsr) & kFaultFlags;
}
#else
inline void BeginFaultWatch() { ClearFpFaults(); }
inline int WatchedFaults() { return PendingFpFaults(); }
#endif

// π/2 rounded to extended precision.
inline constexpr long double kHalfPi = 1.57079632679489661923132169163975144L;

// x^n for n >= 1 by repeated squaring, from the lowest bit up; squares only
// while bits remain, so b^1 of a huge b does not overflow.
template <class Check>
long double IntegerPower(long double base, std::uint32_t n) {
  long double result = 1;
  long double square = base;
  for (;;) {
    if (n & 1) result = Check::Op(result * square);
    n >>= 1;
    if (n == 0) return result;
    square = Check::Op(square * square);
  }
}

// |p| when p is an integer of at most 2147483647 in magnitude, else 0.
inline std::uint32_t SmallIntegerMagnitude(long double p) {
  const long double magnitude = std::fabs(p);
  if (!(magnitude <= 2147483647.0L) || magnitude != std::trunc(magnitude)) return 0;
  return static_cast<std::uint32_t>(magnitude);
}

// b^p: p = 0 gives 1, b = 0 with p > 0 gives 0, a small integral p repeated
// squaring (the reciprocal for p < 0), anything else exp(p ln b).
template <class Check>
long double Power(long double base, long double p) {
  if (p == 0) return 1;
  if (base == 0 && p > 0) return 0;
  if (const std::uint32_t n = SmallIntegerMagnitude(p); n != 0) {
    const long double result = IntegerPower<Check>(base, n);
    return p < 0 ? Check::Op(1 / result) : result;
  }
  const long double log = Check::Op(std::log(base));
  return Check::Op(std::exp(Check::Op(p * log)));
}

// e^x and e^-x, in this order, for the hyperbolic functions.
struct Exponentials {
  long double up, down;
};

template <class Check>
Exponentials ExpPair(long double x) {
  const long double up = Check::Op(std::exp(x));
  return {up, Check::Op(std::exp(-x))};
}

// √(1 - x²), the cosine of arcsin x.
template <class Check>
long double Complement(long double x) {
  const long double square = Check::Op(x * x);
  return Check::Op(std::sqrt(Check::Op(1 - square)));
}

// The function of code `code` at x.
template <class Check>
long double ApplyFunction(TokenKind code, long double x) {
  switch (code) {
    case kCos: return Check::Op(std::cos(x));
    case kSin: return Check::Op(std::sin(x));
    case kTg: return Check::Op(std::tan(x));
    case kCtg: return Check::Op(1 / Check::Op(std::tan(x)));
    case kAbs: return std::fabs(x);
    case kSgn: return x < 0 ? -1 : (x > 0 ? 1 : 0);
    case kSqrt: return Check::Op(std::sqrt(x));
    case kLn: return Check::Op(std::log(x));
    case kExp: return Check::Op(std::exp(x));
    case kArcsin: return Check::Op(std::atan2(x, Complement<Check>(x)));
    case kArccos: {
      const long double complement = Complement<Check>(x);
      return Check::Op(std::atan2(complement, x));
    }
    case kArctg: return Check::Op(std::atan(x));
    case kArcctg: return Check::Op(kHalfPi - Check::Op(std::atan(x)));
    case kSh: {
      const Exponentials e = ExpPair<Check>(x);
      return Check::Op(Check::Op(e.up - e.down) / 2);
    }
    case kCh: {
      const Exponentials e = ExpPair<Check>(x);
      return Check::Op(Check::Op(e.up + e.down) / 2);
    }
    case kTh: {
      const Exponentials e = ExpPair<Check>(x);
      const long double numerator = Check::Op(e.up - e.down);
      return Check::Op(numerator / Check::Op(e.up + e.down));
    }
    case kCth: {
      const Exponentials e = ExpPair<Check>(x);
      const long double numerator = Check::Op(e.up + e.down);
      return Check::Op(numerator / Check::Op(e.up - e.down));
    }
    case kHeaviside: return x >= 0 ? 1 : 0;
    default: return 0;  // codes 28..30 are functions of value 0
  }
}

}  // namespace veltrane::formula
