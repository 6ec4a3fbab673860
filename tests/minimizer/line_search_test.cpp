// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>

#include "minimizer/method_context.h"
#include "shell/core/errors.h"
#include "shell/core/fpfault.h"
#include "shell/core/numtext.h"

namespace veltrane::minimizer {
namespace {

constexpr long double kDelta = 1e-6L;

TEST(SubstituteVariables, ReplacesEachXDigitPairTextually) {
  std::array<std::string, 8> texts;
  texts[0] = "(0)-s*(-2)";
  texts[1] = "(0)-s*(-8)";
  struct Case {
    const char* formula;
    const char* expected;
  };
  const Case cases[] = {
      {"(x1-1)^2+4*(x2-1)^2", "(((0)-s*(-2))-1)^2+4*(((0)-s*(-8))-1)^2"},
      {"exp(x1)", "exp(((0)-s*(-2)))"},  // the x of exp is followed by p
      {"x12", "((0)-s*(-2))2"},          // no identifier boundaries
      {"x3+x9+x0+x", "()+x9+x0+x"},      // x3 empty beyond n; x9, x0 and a last x stay
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(SubstituteVariables(c.formula, texts), c.expected) << c.formula;
}

TEST(LineSearch, LinearDerivativeGivesTheSecantZeroAtOnce) {
  int calls = 0;
  const long double s = LineSearch(
      [&calls](long double t) {
        ++calls;
        return 520 * t - 68;  // phi' of the worked example's first iteration
      },
      kDelta, kDelta, 1);
  EXPECT_NEAR(s, 68.0L / 520, 1e-15L);
  // delta, then the stride points up to delta + 0.15, then the secant zero.
  EXPECT_EQ(calls, 1 + 3 + 1);
}

TEST(LineSearch, SpecialResults) {
  struct Case {
    const char* name;
    LineDerivative phiPrime;
    long double expected;
  };
  const Case cases[] = {
      {"no sign change up to 1", [](long double) { return -1.0L; }, 0.900001L},
      {"zero at the start", [](long double) { return 0.0L; }, kDelta},
      {"zero at a stride point", [](long double t) { return t >= kDelta + 0.1L ? 0.0L : -1.0L; }, kDelta + 0.1L},
  };
  // The stride points are sums of 0.05 steps, not exact multiples.
  for (const Case& c : cases) EXPECT_NEAR(LineSearch(c.phiPrime, kDelta, kDelta, 1), c.expected, 1e-15L) << c.name;
}

TEST(LineSearch, RefinesANonlinearDerivative) {
  // phi'(s) = s^3 + s - 0.5: one real zero near 0.423854.
  const auto phiPrime = [](long double t) { return t * t * t + t - 0.5L; };
  const long double s = LineSearch(phiPrime, kDelta, kDelta, 1);
  EXPECT_NEAR(phiPrime(s), 0, 1e-6L);
  EXPECT_GT(s, 0.4L);
  EXPECT_LT(s, 0.45L);
}

TEST(LineSearch, OwnArithmeticFaults) {
  // phi' is -1e-30 up to 0.3: the secant's zero m rounds to a itself, and
  // the divided difference (fm - fa) / (m - a) is 0 / 0.
  EXPECT_THROW(LineSearch([](long double t) { return t < 0.3L ? -1e-30L : 1.0L; }, kDelta, kDelta, 1), EInvalidOp);
  EXPECT_EQ(PendingFpFaults(), 0);
}

TEST(LineSearch, RefinementIsBounded) {
  // phi' > 0 at delta (the minimum along the line lies before it), so the
  // refinement's bracket loses its signs and its points wander without
  // settling: only the bound ends it, with the last point c (the last one
  // evaluated).
  int calls = 0;
  long double lastPoint = 0;
  const long double s = LineSearch(
      [&](long double t) {
        ++calls;
        lastPoint = t;
        return -0.6099416696834592L * std::sin(4.2033906039874047L * t - 3 * 0.74856892845293377L) -
               0.0073985518300970776L * std::sin(80.725160013838737L * t + 3 * 0.090891461085665037L) -
               0.13143548639021008L;
      },
      kDelta, kDelta, 1);
  EXPECT_EQ(calls, 1 + 10 + 2 * kLineSearchMaxPasses);  // delta, ten stride points, two per pass
  EXPECT_EQ(s, lastPoint);
}

}  // namespace
}  // namespace veltrane::minimizer
