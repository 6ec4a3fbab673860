// SPDX-License-Identifier: GPL-3.0-or-later
// Gain and phase margins and the peak of the sensitivity of the continuous
// loop L(s) = Kp (1 + 1/(Tp s)) K e^(-tau s) / (T s + 1).
//
// Along s = jw the loop is k (1 + j Tp w) / (j Tp w (1 + j T w)) e^(-j w tau)
// with k = Kp K, so its magnitude and its continuous (unwrapped) phase have
// closed forms:
//   |L| = |k| sqrt(1 + Tp^2 w^2) / (|Tp| w sqrt(1 + T^2 w^2)),
//   phase = phase0 + atan(Tp w) - atan(T w) - w tau,
//   phase0 = arg(k) - sign(Tp) pi/2, the phase as w -> 0+.
// |L|^2 = k^2 (1 + a x) / (a x (1 + b x)) with x = w^2, a = Tp^2, b = T^2
// has the derivative's numerator -k^2 a (1 + 2 b x + a b x^2) < 0: the
// magnitude falls strictly with w. Two things follow that the search below
// rests on:
//   - there is at most one gain crossing |L| = 1, found in closed form;
//   - at the phase crossings (phase = -180 deg - k 360 deg, infinitely many
//     with a delay) the gain margin 1/|L| grows with w, so the smallest of
//     them is the one at the lowest crossing frequency.
#include <cmath>
#include <complex>
#include <numbers>
#include <optional>
#include <vector>

#include "looptuner/setting_comparison.h"

namespace veltrane::looptuner {
namespace {

using std::numbers::pi_v;
constexpr long double kPi = pi_v<long double>;

// How the frequency sweeps step: no more than this change of phase (rad)
// between two samples, and no more than this change of ln w.
constexpr long double kSweepStep = 0.02L;
// A sweep that would need more samples than this stops there.
constexpr int kSweepSamples = 2'000'000;
// Bisection and golden section stop at this relative width of their interval.
constexpr long double kRefineWidth = 1e-15L;

struct OpenLoop {
  long double k;  // Kp K
  long double Tp, T, tau;
  long double phase0;

  long double Magnitude(long double w) const {
    return std::fabs(k) * std::hypot(1.0L, Tp * w) / (std::fabs(Tp) * w * std::hypot(1.0L, T * w));
  }
  long double Phase(long double w) const { return phase0 + std::atan(Tp * w) - std::atan(T * w) - w * tau; }
  long double Sensitivity(long double w) const { return 1 / std::abs(1.0L + std::polar(Magnitude(w), Phase(w))); }
  // The next sample of a sweep: the phase changes by at most kSweepStep,
  // since |d phase/dw| <= tau + 1/w (each arctangent's slope is at most
  // 1/(2w)).
  long double NextFrequency(long double w) const { return w + kSweepStep / (tau + 1 / w); }

  // The frequency where |L| = g, from g^2 b x^2 + (g^2 - k^2) x - k^2/a = 0,
  // or none.
  std::optional<long double> FrequencyOfMagnitude(long double g) const {
    const long double g2 = g * g, k2 = k * k;
    const long double A = g2 * T * T, B = g2 - k2, C = -k2 / (Tp * Tp);
    long double x;
    if (A == 0) {
      if (!(B > 0)) return std::nullopt;
      x = -C / B;
    } else {
      const long double root = std::sqrt(B * B - 4 * A * C);
      x = B >= 0 ? -2 * C / (B + root) : (root - B) / (2 * A);
    }
    if (!(x > 0) || !std::isfinite(x)) return std::nullopt;
    return std::sqrt(x);
  }
};

// The number of levels pi + 2 pi m strictly between lo and hi.
long double LevelsBetween(long double lo, long double hi) {
  const long double first = std::floor((lo - kPi) / (2 * kPi)) + 1;
  const long double last = std::ceil((hi - kPi) / (2 * kPi)) - 1;
  return last >= first ? last - first + 1 : 0;
}

// Whether the closed loop is stable, by the Nyquist criterion on the
// contour up the imaginary axis, around s = 0 on the right and back along a
// large half circle:
//   1. the big half circle adds nothing: L -> 0 there (T != 0, tau >= 0);
//   2. the encirclements of -1 are the signed crossings of the ray left of
//      -1, and only w below the gain crossing wc has |L| > 1; a crossing
//      with a falling phase goes round -1 clockwise. Counted from phase0 to
//      the phase at wc, that is n = the levels -180 deg - m 360 deg passed
//      downwards less those passed upwards, twice with the mirrored
//      negative frequencies;
//   3. the small half circle around the integrator turns L by -180 deg at
//      infinite radius, from phase0 + 180 deg to phase0; it passes the ray
//      once when k/Tp < 0 (phase0 = +90 deg);
//   4. closed-loop poles on the right = clockwise encirclements + open-loop
//      poles on the right (the plant's -1/T when T < 0). Stable iff 0.
bool ClosedLoopStable(const OpenLoop& loop, long double wc) {
  const long double phase = loop.Phase(wc);
  if (std::fmod(phase - kPi, 2 * kPi) == 0) return false;  // a pole on the imaginary axis
  const long double n = phase < loop.phase0 ? LevelsBetween(phase, loop.phase0) : -LevelsBetween(loop.phase0, phase);
  const long double clockwise = 2 * n + (loop.k / loop.Tp < 0 ? 1 : 0);
  const long double openRight = loop.T < 0 ? 1 : 0;
  return clockwise + openRight == 0;
}

// Where the phase sweeps of a loop without delay stop: past 1e6 times the
// largest corner frequency the arctangents are within 2e-6 rad of their
// limits.
long double UndelayedEnd(const OpenLoop& loop) {
  const long double shortest = loop.T == 0 ? std::fabs(loop.Tp) : std::fmin(std::fabs(loop.T), std::fabs(loop.Tp));
  return 1e6L / shortest;
}

// The lowest frequency where the phase crosses a level -180 deg - m 360 deg,
// or none. Below (pi/2)/(|Tp| + |T| + tau) there is none: phase0 is 90 deg
// from the nearest level and the phase moves at most that fast. With a delay
// the phase is at most phase0 + 180 deg - w tau, so the level below phase0
// is crossed by (phase0 + 180 deg - level)/tau. Without one, past
// UndelayedEnd the phase is within 2e-6 rad of its limit phase0 +
// sign(Tp) 90 deg - sign(T) 90 deg, which (T != 0) lies 90 deg from every
// level: no crossing is left there.
std::optional<long double> FirstPhaseCrossing(const OpenLoop& loop) {
  const long double start = (kPi / 2) / (std::fabs(loop.Tp) + std::fabs(loop.T) + loop.tau);
  long double end;
  if (loop.tau > 0) {
    const long double below = kPi + 2 * kPi * (std::ceil((loop.phase0 - kPi) / (2 * kPi)) - 1);
    end = (loop.phase0 + kPi - below) / loop.tau;
  } else {
    end = UndelayedEnd(loop);
  }
  auto levelIndex = [&](long double w) { return std::floor((loop.Phase(w) - kPi) / (2 * kPi)); };
  long double w = start;
  long double index = levelIndex(w);
  for (int i = 0; i < kSweepSamples && w <= end; ++i) {
    const long double next = loop.NextFrequency(w);
    const long double nextIndex = levelIndex(next);
    if (nextIndex != index) {
      const long double level = kPi + 2 * kPi * std::fmax(index, nextIndex);
      const bool falling = nextIndex < index;
      long double lo = w, hi = next;
      while (hi - lo > kRefineWidth * hi) {
        const long double mid = (lo + hi) / 2;
        if (mid == lo || mid == hi) break;
        if ((loop.Phase(mid) > level) == falling) {
          lo = mid;
        } else {
          hi = mid;
        }
      }
      return (lo + hi) / 2;
    }
    w = next;
    index = nextIndex;
  }
  return std::nullopt;
}

// The largest of the sensitivity's local maxima near [lo, hi], by golden
// section.
long double RefinedPeak(const OpenLoop& loop, long double lo, long double hi) {
  const long double ratio = (std::sqrt(5.0L) - 1) / 2;
  long double a = lo, b = hi;
  long double c = b - ratio * (b - a), d = a + ratio * (b - a);
  long double fc = loop.Sensitivity(c), fd = loop.Sensitivity(d);
  while (b - a > kRefineWidth * b) {
    if (fc > fd) {
      b = d;
      d = c;
      fd = fc;
      c = b - ratio * (b - a);
      fc = loop.Sensitivity(c);
    } else {
      a = c;
      c = d;
      fc = fd;
      d = a + ratio * (b - a);
      fd = loop.Sensitivity(d);
    }
  }
  return std::fmax(fc, fd);
}

// Ms = max |1/(1 + L)|, the loop being stable:
//   1. below the frequency where |L| = 2, |1 + L| >= |L| - 1 >= 1: nothing
//      there exceeds 1, which the sensitivity approaches as L -> 0;
//   2. sweep upwards, keeping the samples' local maxima, until
//      1/(1 - |L|) (a bound on everything above, |L| falling) is no more
//      than the largest sample; without a delay, at most to UndelayedEnd;
//   3. refine every local maximum within 10 % of the largest by golden
//      section between its neighbours, so that a peak the samples saw a
//      little low is not lost to a neighbour they saw better.
long double SensitivityPeak(const OpenLoop& loop) {
  const std::optional<long double> twice = loop.FrequencyOfMagnitude(2);
  // Without a delay nothing ripples: the sweep may stop where |L| is 1e-7.
  const long double end = loop.tau > 0 ? INFINITY : loop.FrequencyOfMagnitude(1e-7L).value_or(UndelayedEnd(loop));
  struct LocalMaximum {
    long double lo, hi;  // the neighbouring samples
    long double value;
  };
  std::vector<LocalMaximum> maxima;
  long double best = loop.T != 0 ? 1 : 0;
  long double wBefore = twice ? *twice : (kPi / 2) / (std::fabs(loop.Tp) + std::fabs(loop.T) + loop.tau);
  long double sBefore = loop.Sensitivity(wBefore);
  long double w = loop.NextFrequency(wBefore), s = loop.Sensitivity(w);
  for (int i = 0; i < kSweepSamples && w <= end; ++i) {
    const long double wNext = loop.NextFrequency(w), sNext = loop.Sensitivity(wNext);
    if (s >= sBefore && s >= sNext) maxima.push_back({wBefore, wNext, s});
    best = std::fmax(best, s);
    const long double magnitude = loop.Magnitude(wNext);
    if (magnitude < 1 && 1 / (1 - magnitude) <= best * (1 + 1e-6L)) break;
    wBefore = w;
    sBefore = s;
    w = wNext;
    s = sNext;
  }
  long double peak = best;
  for (const LocalMaximum& maximum : maxima) {
    if (maximum.value >= 0.9L * best) peak = std::fmax(peak, RefinedPeak(loop, maximum.lo, maximum.hi));
  }
  return peak;
}

Figure AllOf(Figure::Kind kind) { return {kind, 0}; }

}  // namespace

LoopMargins MeasureLoopMargins(double K, double T, double tau, const ControllerSetting& setting) {
  const double Kp = setting.Kp, Tp = setting.Tp;
  // 1. A loop the formula does not define has no margins.
  if (!std::isfinite(K) || !std::isfinite(T) || !std::isfinite(tau) || !std::isfinite(Kp) || !std::isfinite(Tp) ||
      Tp == 0) {
    return {AllOf(Figure::Kind::kEmpty), AllOf(Figure::Kind::kEmpty), AllOf(Figure::Kind::kEmpty)};
  }
  const LoopMargins unstable{AllOf(Figure::Kind::kUnstable), AllOf(Figure::Kind::kUnstable),
                             AllOf(Figure::Kind::kUnstable)};
  // 2. A negative delay is an advance: the characteristic equation is of
  // the advanced type, with roots arbitrarily far to the right.
  if (tau < 0) return unstable;
  OpenLoop loop{static_cast<long double>(Kp) * K, Tp, T, tau, 0};
  // 3. No loop at all: the closed loop is the plant.
  if (loop.k == 0) {
    if (T < 0) return unstable;
    return {AllOf(Figure::Kind::kInfinite), AllOf(Figure::Kind::kInfinite), Figure::Number(1)};
  }
  loop.phase0 = (loop.k > 0 ? 0 : kPi) - (Tp > 0 ? kPi / 2 : -kPi / 2);
  // 4. The gain crossing. Without a lag |L| falls to |k| only; at |k| >= 1
  // the curve keeps outside the unit circle, and a delay then winds it
  // round -1 without end (unstable); without a delay the loop is of first
  // order, Tp (1 + k) s + k = 0.
  const std::optional<long double> wc = loop.FrequencyOfMagnitude(1);
  LoopMargins margins;
  if (!wc) {
    if (tau > 0 || !(loop.k / (Tp * (1 + loop.k)) > 0)) return unstable;
    margins.phase = AllOf(Figure::Kind::kInfinite);
  } else {
    if (!ClosedLoopStable(loop, *wc)) return unstable;
    // The phase margin, in (-180, 180] degrees.
    long double pm = std::remainder(loop.Phase(*wc) + kPi, 2 * kPi);
    if (pm == -kPi) pm = kPi;
    margins.phase = Figure::Number(pm * 180 / kPi);
  }
  // 5. The gain margin at the lowest phase crossing, the smallest of all.
  const std::optional<long double> w180 = FirstPhaseCrossing(loop);
  margins.gain = w180 ? Figure::Number(1 / loop.Magnitude(*w180)) : AllOf(Figure::Kind::kInfinite);
  // 6. The sensitivity's peak.
  margins.ms = Figure::Number(SensitivityPeak(loop));
  return margins;
}

}  // namespace veltrane::looptuner
