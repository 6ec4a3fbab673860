#include "shell/core/fpfault.h"

#include <gtest/gtest.h>

#include <cmath>

#include "shell/core/errors.h"

namespace veltrane {
namespace {

// Keeps the compiler from folding the faulting operations away.
volatile long double zero = 0, one = 1, big = 1e4000L, minusOne = -1;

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
  ExpectFault<EInvalidOp>([] { return zero / zero; }, "Invalid floating point operation");
  ExpectFault<EInvalidOp>([] { return std::sqrt(static_cast<long double>(minusOne)); },
                          "Invalid floating point operation");
  ExpectFault<EZeroDivide>([] { return one / zero; }, "Floating point division by zero");
  ExpectFault<EZeroDivide>([] { return std::log(static_cast<long double>(zero)); }, "Floating point division by zero");
  ExpectFault<EOverflow>([] { return big * big; }, "Floating point overflow");
}

TEST(FpFaults, UnderflowAndInexactAreNotFaults) {
  EXPECT_NO_THROW(FpChecked([] { return static_cast<long double>(one) / 3; }));
  EXPECT_NO_THROW(FpChecked([] { return static_cast<long double>(one) * 1e-4000L * 1e-4000L; }));
}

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
