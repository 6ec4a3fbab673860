// SPDX-License-Identifier: GPL-3.0-or-later
// The margins of the continuous loop: against loops known in closed form,
// against dense sweeps of the frequency response computed here, and the
// stability verdict against Routh's criterion where the loop has no delay.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <optional>

#include "looptuner/setting_comparison.h"

namespace veltrane::looptuner {
namespace {

constexpr double kPi = std::numbers::pi;

struct Loop {
  double K, T, tau, Kp, Tp;

  std::complex<double> At(double w) const {
    const std::complex<double> s(0, w);
    return Kp * (1.0 + 1.0 / (Tp * s)) * K * std::exp(-tau * s) / (T * s + 1.0);
  }
  LoopMargins Measured() const { return MeasureLoopMargins(K, T, tau, {Kp, Tp}); }
};

// What a dense uniform sweep of [0, top] sees: the largest sensitivity, the
// gain crossing's phase margin and the smallest gain margin over the
// crossings of the negative real axis, each crossing found by bisection.
struct Swept {
  double ms = 0;
  std::optional<double> pm;
  std::optional<double> gm;
};

Swept Sweep(const Loop& loop, double top, int samples) {
  Swept swept;
  auto bisect = [&](double lo, double hi, auto f) {
    for (int i = 0; i < 100; ++i) {
      const double mid = (lo + hi) / 2;
      ((f(lo) < 0) == (f(mid) < 0) ? lo : hi) = mid;
    }
    return (lo + hi) / 2;
  };
  auto magnitudeOver1 = [&](double w) { return std::abs(loop.At(w)) - 1; };
  auto imaginary = [&](double w) { return loop.At(w).imag(); };
  double wBefore = top / samples;
  std::complex<double> before = loop.At(wBefore);
  for (int i = 2; i <= samples; ++i) {
    const double w = top * i / samples;
    const std::complex<double> here = loop.At(w);
    swept.ms = std::max(swept.ms, 1 / std::abs(1.0 + here));
    if ((std::abs(before) < 1) != (std::abs(here) < 1)) {
      const double pm = 180 + std::arg(loop.At(bisect(wBefore, w, magnitudeOver1))) * 180 / kPi;
      swept.pm = swept.pm ? std::min(*swept.pm, pm) : pm;
    }
    if ((before.imag() < 0) != (here.imag() < 0) && here.real() < 0) {
      const double gm = 1 / std::abs(loop.At(bisect(wBefore, w, imaginary)));
      swept.gm = swept.gm ? std::min(*swept.gm, gm) : gm;
    }
    wBefore = w;
    before = here;
  }
  return swept;
}

void ExpectWithin(const Figure& figure, double exact, double relative) {
  ASSERT_TRUE(figure.IsNumber()) << static_cast<int>(figure.kind);
  EXPECT_NEAR(static_cast<double>(figure.value), exact, relative * std::fabs(exact));
}

// L = k e^(-tau s)/s (the plant's lag cancelled by Tp = T): wc = k,
// PM = 90 deg - k tau (in degrees), GM = pi / (2 k tau), and the closed loop
// is stable exactly while k tau < pi/2.
TEST(LoopMargins, IntegratorWithDelayHasItsClosedForms) {
  struct Case {
    double k, tau;
  };
  const Case cases[] = {{1, 0.3}, {0.5, 1}, {2, 0.7}, {0.02, 15}, {1, 1.5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.k * c.tau);
    const double T = 145;
    const Loop loop{1.23, T, c.tau, c.k * T / 1.23, T};
    const LoopMargins m = loop.Measured();
    ExpectWithin(m.phase, 90 - c.k * c.tau * 180 / kPi, 1e-9);
    ExpectWithin(m.gain, kPi / (2 * c.k * c.tau), 1e-9);
    // Ms against a sweep far past the peak, which the sweep sees a little low.
    const Swept swept = Sweep(loop, 60 * c.k, 600'000);
    ASSERT_TRUE(m.ms.IsNumber());
    EXPECT_NEAR(static_cast<double>(m.ms.value), swept.ms, 1e-3 * swept.ms);
    EXPECT_GE(static_cast<double>(m.ms.value), swept.ms * (1 - 1e-12));
  }
  for (const double kTau : {1.58, 2.0, 7.0}) {
    SCOPED_TRACE(kTau);
    const LoopMargins m = Loop{1, 10, kTau, 10, 10}.Measured();
    EXPECT_EQ(m.gain.kind, Figure::Kind::kUnstable);
    EXPECT_EQ(m.phase.kind, Figure::Kind::kUnstable);
    EXPECT_EQ(m.ms.kind, Figure::Kind::kUnstable);
  }
}

// The default plant with settings from sluggish to nearly unstable, and a
// plant whose phase rises before it falls (Tp far above T + tau): the
// margins agree with a dense sweep, the gain margin being the smallest over
// the crossings the sweep finds.
TEST(LoopMargins, AgreeWithADenseSweepOfTheFrequencyResponse) {
  const Loop loops[] = {
      {1.23, 145, 15, 5.5, 100}, {1.23, 145, 15, 7.07, 49.95}, {1.23, 145, 15, 2.75, 174}, {1.23, 145, 15, 0.3, 300},
      {1.23, 145, 15, 9.5, 60},  {2, 5, 0.2, 3, 200},          {0.8, 20, 4, 1.2, 15},
  };
  for (const Loop& loop : loops) {
    SCOPED_TRACE(testing::Message() << loop.K << " " << loop.T << " " << loop.tau << " " << loop.Kp << " " << loop.Tp);
    const LoopMargins m = loop.Measured();
    // Far enough that |L| is below 1 % and every phase crossing below it is seen.
    const double top = 100 * std::fabs(loop.Kp * loop.K) / loop.T + 10 / loop.tau;
    const Swept swept = Sweep(loop, top, 2'000'000);
    ASSERT_TRUE(swept.pm && swept.gm);
    ExpectWithin(m.phase, *swept.pm, 1e-6);
    ExpectWithin(m.gain, *swept.gm, 1e-6);
    ExpectWithin(m.ms, swept.ms, 1e-3);
  }
}

// Without a delay the closed loop's characteristic polynomial is
// T Tp s^2 + Tp (1 + k) s + k with k = Kp K: stable exactly when its three
// coefficients have one sign. Every sign of the plant and the controller,
// with |k| above and below 1.
TEST(LoopMargins, StabilityWithoutDelayFollowsRouth) {
  for (const double K : {1.5, -1.5}) {
    for (const double T : {10.0, -10.0}) {
      for (const double Kp : {2.0, -2.0, 0.3, -0.3}) {
        for (const double Tp : {4.0, -4.0}) {
          SCOPED_TRACE(testing::Message() << K << " " << T << " " << Kp << " " << Tp);
          const double k = Kp * K;
          const double a = T * Tp, b = Tp * (1 + k), c = k;
          const bool stable = (a > 0 && b > 0 && c > 0) || (a < 0 && b < 0 && c < 0);
          const LoopMargins m = Loop{K, T, 0, Kp, Tp}.Measured();
          EXPECT_EQ(m.ms.kind == Figure::Kind::kUnstable, !stable);
          if (stable) {
            EXPECT_TRUE(m.phase.IsNumber());
            EXPECT_TRUE(m.ms.IsNumber());
          }
        }
      }
    }
  }
}

TEST(LoopMargins, LoopsWithoutACrossingOrWithoutAMeaning) {
  // No delay, both gains positive: the phase stays above -180 deg.
  const LoopMargins undelayed = Loop{1.23, 145, 0, 5.5, 100}.Measured();
  EXPECT_EQ(undelayed.gain.kind, Figure::Kind::kInfinite);
  EXPECT_TRUE(undelayed.phase.IsNumber());
  // L = k/s exactly: PM 90 deg, and |S| = w/|jw + k| rises to 1.
  const LoopMargins integrator = Loop{1, 10, 0, 3, 10}.Measured();
  ExpectWithin(integrator.phase, 90, 1e-9);
  ExpectWithin(integrator.ms, 1, 1e-6);
  // No controller gain: the closed loop is the stable plant itself.
  const LoopMargins open = Loop{1.23, 145, 15, 0, 100}.Measured();
  EXPECT_EQ(open.gain.kind, Figure::Kind::kInfinite);
  EXPECT_EQ(open.phase.kind, Figure::Kind::kInfinite);
  ExpectWithin(open.ms, 1, 0);
  // Positive feedback through the integrator, and a delay that is an advance.
  EXPECT_EQ(Loop({-1.23, 145, 15, 5.5, 100}).Measured().gain.kind, Figure::Kind::kUnstable);
  EXPECT_EQ(Loop({1.23, 145, -15, 5.5, 100}).Measured().gain.kind, Figure::Kind::kUnstable);
  // An integral time of 0 or a number that is none: no loop to measure.
  EXPECT_EQ(Loop({1.23, 145, 15, 5.5, 0}).Measured().ms.kind, Figure::Kind::kEmpty);
  EXPECT_EQ(Loop({1.23, NAN, 15, 5.5, 100}).Measured().ms.kind, Figure::Kind::kEmpty);
}

}  // namespace
}  // namespace veltrane::looptuner
