// SPDX-License-Identifier: GPL-3.0-or-later
// Steepest descent's one-dimensional search and the substitution that
// builds phi(s) = F(x - s g) as formula text.
#include <cmath>

#include "minimizer/method_context.h"
#include "shell/core/fpfault.h"
#include "shell/search/log_line.h"

namespace veltrane::minimizer {
namespace {

// The stride of the bracketing.
constexpr long double kStride = 0.05L;

// The line search's own arithmetic faults as the evaluator's do.
long double Checked(long double value) {
  Materialize(value);
  CheckFpFaults();
  return value;
}

}  // namespace

std::string SubstituteVariables(const std::string& formula, const std::array<std::string, 8>& texts) {
  std::string result;
  result.reserve(formula.size() * 4);
  for (std::size_t i = 0; i < formula.size(); ++i) {
    const char next = i + 1 < formula.size() ? formula[i + 1] : '\0';
    if (formula[i] == 'x' && next >= '1' && next <= '8') {
      result += '(';
      result += texts[next - '1'];
      result += ')';
      ++i;
    } else {
      result += formula[i];
    }
  }
  return result;
}

long double LineSearch(const LineDerivative& phiPrime, long double accuracy, long double s0, long double sMax) {
  search::DiscardStrayFpFlags();
  // 1. From s0; a zero there is the answer.
  long double a = s0;
  long double fa = phiPrime(a);
  if (fa == 0) return a;
  // 2. One stride on.
  long double b = a + kStride;
  // 3. Bracketing: stride on while phi' keeps the sign it has at a. A
  // stride lost in the rounding of a (a start far from 0) ends it too.
  long double fb = 0;
  bool bracketed = false;
  for (;;) {
    fb = phiPrime(b);
    if (Checked(fa * fb) > 0) {
      a = b;
      fa = fb;
      b = a + kStride;
      if (b <= sMax && b > a) continue;
      break;
    }
    bracketed = true;
    break;
  }
  // 4. A zero at b is the answer.
  if (fb == 0) return b;
  // 5. Without a bracket: 0.05 below the last point examined.
  long double c = a - kStride;
  if (!bracketed) return c;
  // 6. Refinement; the first cPrev is the c of step 5. The bound is far
  // beyond what a converging search needs; reaching it returns the last c.
  for (int pass = 0; pass < kLineSearchMaxPasses; ++pass) {
    const long double cPrev = c;
    // 6.1 The secant slope.
    const long double k1 = Checked((fb - fa) / (b - a));
    // 6.2 The secant's zero.
    const long double m = Checked(a - fa / k1);
    const long double fm = phiPrime(m);
    // 6.3 The second divided difference.
    const long double k2 = Checked(((fm - fa) / (m - a) - k1) / (m - b));
    // 6.4 phi' is nearly linear.
    if (accuracy > std::fabs(k2)) return m;
    // 6.5 The parabola k2 s^2 + B s + C through (a, fa), (b, fb), (m, fm).
    const long double B = Checked(k1 - (a + b) * k2);
    const long double C = Checked(fa - B * a - k2 * (a * a));
    const long double D = Checked(std::sqrt(B * B - 4 * k2 * C));
    // 6.6 The root inside [a, b], else the other one unchecked.
    c = Checked((-B - D) / (2 * k2));
    if (c < a || c > b) c = Checked((-B + D) / (2 * k2));
    // 6.7 The root has settled.
    if (accuracy / 10 > std::fabs(c - cPrev)) return c;
    // 6.8 Keep phi' < 0 at a and > 0 at b.
    const long double fc = phiPrime(c);
    if (fa < 0 && fc > 0) {
      b = c;
      fb = fc;
    } else {
      a = c;
      fa = fc;
    }
  }
  return c;
}

}  // namespace veltrane::minimizer
