// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/core/fpfault.h"

#include <gtest/gtest.h>

#include <cmath>

#include "shell/core/errors.h"

namespace veltrane {
namespace {

// Keeps the compiler from folding the faulting operations away.
volatile long double zero = 0, one = 1, big = 1e4000L, minusOne = -1;

// Passes only if FpChecked throws `Fault` or a type derived from it, with exactly this message;
// another exception leaves the function and fails the test.
template <typename Fault>
void ExpectFault(long double (*compute)(), const char* message) {
  try {
    FpChecked(compute);
    ADD_FAILURE() << "no fault for " << message;
  } catch (const Fault& e) {
    EXPECT_STREQ(e.what(), message);
  }
  EXPECT_EQ(PendingFpFaults(), 0) << "flags must be cleared after the throw";
}

TEST(FpFaults, EachFaultHasItsMessage) {
  // The operands are globals, so the lambdas need no capture and convert to the plain function
  // pointer.
  ExpectFault<EInvalidOp>([] { return zero / zero; }, "Invalid floating point operation");
  ExpectFault<EInvalidOp>([] { return std::sqrt(static_cast<long double>(minusOne)); },
                          "Invalid floating point operation");
  ExpectFault<EZeroDivide>([] { return one / zero; }, "Floating point division by zero");
  ExpectFault<EZeroDivide>([] { return std::log(static_cast<long double>(zero)); }, "Floating point division by zero");
  // The product would be 1e8000, while the extended format ends near 1.19e4932.
  ExpectFault<EOverflow>([] { return big * big; }, "Floating point overflow");
}

TEST(FpFaults, UnderflowAndInexactAreNotFaults) {
  EXPECT_NO_THROW(FpChecked([] { return static_cast<long double>(one) / 3; }));
  // The result, 1e-8000, is too small even for a denormal and becomes 0 without a throw.
  EXPECT_NO_THROW(FpChecked([] { return static_cast<long double>(one) * 1e-4000L * 1e-4000L; }));
}

// Faults of extended arithmetic land in the x87 status, those of double
// arithmetic in the SSE register: the flags read in place must be the
// library's for both, alone and together.
TEST(FpFaults, PendingFlagsAreTheLibrarysForExtendedAndDoubleArithmetic) {
  // Static, so that the lambdas below can use them without a capture, which a function pointer
  // does not allow.
  static volatile double zeroD = 0, oneD = 1, bigD = 1e300;
  const struct {
    void (*raise)();
    int flags;
  } cases[] = {
      {[] { zero = zero / zero; }, FE_INVALID},
      {[] { one = one / zero; }, FE_DIVBYZERO},
      {[] { big = big * big; }, FE_OVERFLOW},
      {[] { zeroD = zeroD / zeroD; }, FE_INVALID},
      {[] { oneD = oneD / zeroD; }, FE_DIVBYZERO},
      {[] { bigD = bigD * bigD; }, FE_OVERFLOW},
      {[] {
         // One fault in double and one in extended arithmetic, so the expected flags appear only
         // if both sources are combined.
         zeroD = zeroD / zeroD;
         one = one / zero;
       },
       FE_INVALID | FE_DIVBYZERO},
      {[] { one = one / 3; }, 0},  // inexact only
  };
  for (const auto& c : cases) {
    // Each case overwrites an operand, the first leaving a NaN in `zero`, so all are set anew, and
    // before the flags are cleared.
    zero = 0;
    one = 1;
    big = 1e4000L;
    zeroD = 0;
    oneD = 1;
    bigD = 1e300;
    ClearFpFaults();
    EXPECT_EQ(PendingFpFaults(), 0);
    c.raise();
    EXPECT_EQ(PendingFpFaults(), c.flags);
    EXPECT_EQ(PendingFpFaults(), std::fetestexcept(kFaultFlags));
    ClearFpFaults();
    EXPECT_EQ(std::fetestexcept(kFaultFlags), 0);
  }
  // The extended operands are shared with the other tests, and the last case leaves `one` at a
  // third.
  zero = 0;
  one = 1;
  big = 1e4000L;
}

// Catching by the base class shows that a handler for general errors also receives arithmetic
// faults; the failure at the end is reached only if nothing was thrown.
TEST(FpFaults, MathFaultsAreGeneralErrors) {
  try {
    FpChecked([] { return one / zero; });
  } catch (const EAppError& e) {
    SUCCEED();
    return;
  }
  ADD_FAILURE();
}

}  // namespace
}  // namespace veltrane
