// SPDX-License-Identifier: GPL-3.0-or-later
// The arithmetic of the formula language in extended precision, shared by
// the evaluator and the differentiator's constant folding.
//
// Every routine takes a checking policy. Op() sees the result of each
// operation in evaluation order; Operand() sees each value about to enter an
// operation that can turn a non-finite value into a finite one (a divisor,
// the argument of exp, sgn, h, arctg and arcctg, the base and inner values
// of a general power).
// - FiniteWatch computes straight through and notes whether such a value
//   was non-finite. A fault always leaves a non-finite result where it
//   happens (NaN for an invalid operation, an infinity for division by zero
//   and overflow), and sums, differences, products, negations and integer
//   powers keep a non-finite operand non-finite; so a run whose watched
//   values and result are finite had no fault, and the FPU status need not
//   be read, which stalls the pipeline and would cost more than the
//   evaluation itself.
// - FaultCheck reads the fault flags after each operation and raises the
//   first fault in evaluation order. It runs when FiniteWatch saw a
//   non-finite value, which a non-finite input can also cause.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

#include "formula/formula_evaluator.h"
#include "shell/core/fpfault.h"

namespace veltrane::formula {

// Compared with a float infinity, which loads cheaper than an 80-bit constant.
inline bool IsFinite(long double value) { return std::fabs(value) < std::numeric_limits<float>::infinity(); }

class FiniteWatch {
 public:
  long double Op(long double value) { return value; }
  void Operand(long double value) { finite_ &= IsFinite(value); }
  bool AllFinite() const { return finite_; }

 private:
  bool finite_ = true;
};

// Call ClearFpFaults() before the first operation.
class FaultCheck {
 public:
  long double Op(long double value) {
    Materialize(value);
    CheckFpFaults();
    return value;
  }
  void Operand(long double) {}
  bool AllFinite() const { return true; }
};

// π/2 rounded to extended precision.
inline constexpr long double kHalfPi = 1.57079632679489661923132169163975144L;

// x^n for n >= 1 by repeated squaring, from the lowest bit up; squares only
// while bits remain, so b^1 of a huge b does not overflow.
template <class Check>
long double IntegerPower(Check& check, long double base, std::uint32_t n) {
  long double result = 1;
  long double square = base;
  for (;;) {
    if (n & 1) result = check.Op(result * square);
    n >>= 1;
    if (n == 0) return result;
    square = check.Op(square * square);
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
long double Power(Check& check, long double base, long double p) {
  check.Operand(base);
  if (p == 0) return 1;
  if (base == 0 && p > 0) return 0;
  if (const std::uint32_t n = SmallIntegerMagnitude(p); n != 0) {
    const long double result = IntegerPower(check, base, n);
    if (p > 0) return result;
    check.Operand(result);
    return check.Op(1 / result);
  }
  const long double log = check.Op(std::log(base));
  const long double exponent = check.Op(p * log);
  check.Operand(exponent);
  return check.Op(std::exp(exponent));
}

// e^x and e^-x, in this order, for the hyperbolic functions.
struct Exponentials {
  long double up, down;
};

template <class Check>
Exponentials ExpPair(Check& check, long double x) {
  const long double up = check.Op(std::exp(x));
  return {up, check.Op(std::exp(-x))};
}

// √(1 - x²), the cosine of arcsin x.
template <class Check>
long double Complement(Check& check, long double x) {
  const long double square = check.Op(x * x);
  return check.Op(std::sqrt(check.Op(1 - square)));
}

// The function of code `code` at x. Always inlined: the evaluator expands it
// once per function code, where the switch folds away.
template <class Check>
[[gnu::always_inline]] inline long double ApplyFunction(Check& check, TokenKind code, long double x) {
  // Only these can give a finite value for a non-finite argument.
  if (code == kExp || code == kSgn || code == kHeaviside || code == kArctg || code == kArcctg) check.Operand(x);
  switch (code) {
    case kCos:
      return check.Op(std::cos(x));
    case kSin:
      return check.Op(std::sin(x));
    case kTg:
      return check.Op(std::tan(x));
    case kCtg:
      return check.Op(1 / check.Op(std::tan(x)));
    case kAbs:
      return std::fabs(x);
    case kSgn:  // comparing a NaN is an invalid operation
      return check.Op(x < 0 ? -1 : (x > 0 ? 1 : 0));
    case kSqrt:
      return check.Op(std::sqrt(x));
    case kLn:
      return check.Op(std::log(x));
    case kExp:
      return check.Op(std::exp(x));
    case kArcsin:
      return check.Op(std::atan2(x, Complement(check, x)));
    case kArccos: {
      const long double complement = Complement(check, x);
      return check.Op(std::atan2(complement, x));
    }
    case kArctg:
      return check.Op(std::atan(x));
    case kArcctg:
      return check.Op(kHalfPi - check.Op(std::atan(x)));
    case kSh: {
      const Exponentials e = ExpPair(check, x);
      return check.Op(check.Op(e.up - e.down) / 2);
    }
    case kCh: {
      const Exponentials e = ExpPair(check, x);
      return check.Op(check.Op(e.up + e.down) / 2);
    }
    case kTh: {
      const Exponentials e = ExpPair(check, x);
      const long double numerator = check.Op(e.up - e.down);
      return check.Op(numerator / check.Op(e.up + e.down));
    }
    case kCth: {
      const Exponentials e = ExpPair(check, x);
      const long double numerator = check.Op(e.up + e.down);
      return check.Op(numerator / check.Op(e.up - e.down));
    }
    case kHeaviside:
      return check.Op(x >= 0 ? 1 : 0);
    default:
      return 0;  // codes 28..30 are functions of value 0
  }
}

}  // namespace veltrane::formula
