// SPDX-License-Identifier: GPL-3.0-or-later
// The classic tuning rules of a PI controller for a first-order lag with
// pure delay, K e^(-tau p) / (T p + 1), and the program's own engineering
// rule.
#include <cfloat>
#include <cmath>
#include <string>

#include "looptuner/setting_comparison.h"
#include "shell/core/numtext.h"

namespace veltrane::looptuner {
namespace {

struct RuleText {
  const char* id;
  const char* name;
};

RuleText TextOf(TuningRule rule) {
  switch (rule) {
    case TuningRule::kEngineering:
      return {"engineering", "Інженерна методика"};
    case TuningRule::kZieglerNichols:
      return {"zn", "Ziegler–Nichols"};
    case TuningRule::kChienHronesReswick:
      return {"chr", "Chien–Hrones–Reswick"};
    case TuningRule::kCohenCoon:
      return {"cohen-coon", "Cohen–Coon"};
    case TuningRule::kSimc:
      return {"simc", "SIMC"};
    case TuningRule::kAmigo:
      return {"amigo", "AMIGO"};
  }
  return {"", ""};
}

struct RuleValues {
  long double Kp;
  long double Tp;
};

// Each rule in extended from the plant's K, T and tau (all > 0). The
// reaction-curve rules read the plant as the slope K/T of its step response
// after the apparent dead time tau; a = K tau / T is their normalised gain.
RuleValues RuleFormula(TuningRule rule, long double K, long double T, long double tau) {
  const long double a = K * tau / T;
  switch (rule) {
    case TuningRule::kEngineering:
      // The order of the button's arithmetic; the setting itself comes from
      // EngineeringSetting.
      return {0.7L * T / K / tau, 0.7L * T};
    case TuningRule::kZieglerNichols:
      // Ziegler & Nichols, "Optimum settings for automatic controllers",
      // Trans. ASME 64 (1942) 759-768, the reaction-curve method: PI gain
      // 0.9 / (R L) with R = K/T and L = tau, reset rate 0.3/L, so
      // Ti = L / 0.3 = 3.33 L.
      return {0.9L / a, 3.33L * tau};
    case TuningRule::kChienHronesReswick:
      // Chien, Hrones & Reswick, "On the automatic control of generalized
      // passive systems", Trans. ASME 74 (1952) 175-185, setpoint response
      // without overshoot: PI gain 0.35 / a, Ti = 1.2 T.
      return {0.35L / a, 1.2L * T};
    case TuningRule::kCohenCoon:
      // Cohen & Coon, "Theoretical consideration of retarded control",
      // Trans. ASME 75 (1953) 827-834: Kc = (1/a) (0.9 + tau/(12 T)),
      // Ti = tau (30 + 3 tau/T) / (9 + 20 tau/T).
      return {(0.9L + tau / (12 * T)) / a, tau * (30 + 3 * tau / T) / (9 + 20 * tau / T)};
    case TuningRule::kSimc: {
      // Skogestad, "Simple analytic rules for model reduction and PID
      // controller tuning", J. Process Control 13 (2003) 291-309,
      // for a first-order plant: Kc = T / (K (tauc + theta)),
      // tauI = min(T, 4 (tauc + theta)); with tauc = theta = tau.
      const long double closed = 2 * tau;
      return {T / (K * closed), std::fmin(T, 4 * closed)};
    }
    case TuningRule::kAmigo: {
      // Astrom & Hagglund, "Revisiting the Ziegler-Nichols step response
      // method for PID control", J. Process Control 14 (2004) 635-650,
      // and "Advanced PID Control", ISA 2006, the AMIGO rule for PI:
      // K = 0.15/Kp + (0.35 - L T/(L + T)^2) T/(Kp L),
      // Ti = 0.35 L + 13 L T^2/(T^2 + 12 L T + 7 L^2).
      const long double sum = tau + T;
      return {0.15L / K + (0.35L - tau * T / (sum * sum)) * T / (K * tau),
              0.35L * tau + 13 * tau * T * T / (T * T + 12 * tau * T + 7 * tau * tau)};
    }
  }
  return {0, 0};
}

bool InDoubleRange(long double value) { return std::isfinite(value) && std::fabs(value) <= DBL_MAX; }

}  // namespace

const char* RuleId(TuningRule rule) { return TextOf(rule).id; }
const char* RuleName(TuningRule rule) { return TextOf(rule).name; }

RuleSetting ApplyTuningRule(TuningRule rule, double K, double T, double tau) {
  // 1. Every rule is made for a stable plant that reacts after a dead time.
  if (!(K > 0 && T > 0 && tau > 0)) {
    return {std::nullopt, std::string("Правило ") + RuleName(rule) + " потребує K > 0, T > 0 і τ > 0, а задано K = " +
                              FormatGeneral(K) + ", T = " + FormatGeneral(T) + ", τ = " + FormatGeneral(tau) + "."};
  }
  // 2. The formula in extended, whose result the loop must take in double.
  const RuleValues values = RuleFormula(rule, K, T, tau);
  if (!InDoubleRange(values.Kp) || !InDoubleRange(values.Tp)) {
    return {std::nullopt, std::string("Налаштування за правилом ") + RuleName(rule) +
                              " виходить за межі чисел подвійної точності: Kp = " + FormatGeneral(values.Kp) +
                              ", Tp = " + FormatGeneral(values.Tp) + "."};
  }
  // 3. The engineering rule is the button's own, to the last bit.
  if (rule == TuningRule::kEngineering) return {EngineeringSetting(K, T, tau), {}};
  return {ControllerSetting{static_cast<double>(values.Kp), static_cast<double>(values.Tp)}, {}};
}

}  // namespace veltrane::looptuner
