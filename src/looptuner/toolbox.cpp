// SPDX-License-Identifier: GPL-3.0-or-later
#include "looptuner/toolbox.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "shell/core/fpfault.h"
#include "shell/core/numtext.h"

namespace veltrane::looptuner {
namespace {

// A run either checks the fault flags after every operation, so that the
// first fault is the one raised, or not at all. The unchecked form is the
// one a search pays for; when it ends with a fault flag set, the run is made
// again checked (the same operations raise the same faults), so callers only
// ever see the first fault.
struct Unchecked {
  template <class T>
  void operator()(T&) const {}
};
struct CheckedEveryOp {
  template <class T>
  void operator()(T& value) const {
    Materialize(value);
    CheckFpFaults();
  }
};

// Delays beyond the capacity either way behave like these.
constexpr std::int32_t kDelayBound = 1 << 30;

const char kCapacityPrefix[] = "Перевищено ємність моделі об'єкта: ";

// time^exponent by repeated multiplication; 0^0 is 1, 0^negative divides by 0.
template <class Check>
inline long double TimeWeight(long double time, std::int16_t exponent) {
  const Check check;
  if (exponent == 0) return 1;
  const int count = std::abs(static_cast<int>(exponent));
  long double power = time;
  for (int i = 1; i < count; ++i) {
    power = power * time;
    check(power);
  }
  if (exponent > 0) return power;
  long double weight = 1 / power;
  check(weight);
  return weight;
}

// Delay / period rounded to the nearest integer, ties to even, held at
// +-kDelayBound. A period of 0 raises the division fault.
std::int32_t DelayPeriods(double Delay, double period) {
  const long double periods = FpChecked([&] { return static_cast<long double>(Delay) / period; });
  const long double rounded = std::nearbyint(periods);  // ties to even in the default rounding mode
  return static_cast<std::int32_t>(
      std::clamp(rounded, static_cast<long double>(-kDelayBound), static_cast<long double>(kDelayBound)));
}

std::string Count(long double steps) { return FormatFixed(steps, 0); }

[[noreturn]] void ThrowStepCapacity() {
  throw ECapacityError(ECapacityError::Limit::kSteps,
                       std::string(kCapacityPrefix) + "вона вміщує не більше " + std::to_string(kPlantStepCapacity) +
                           " кроків симуляції. Зменшіть час симуляції або збільшіть період квантування.");
}

[[noreturn]] void ThrowDelayCapacity(std::int64_t step, std::int32_t D) {
  throw ECapacityError(ECapacityError::Limit::kDelay,
                       std::string(kCapacityPrefix) + "від'ємне запізнювання у " + std::to_string(-D) +
                           " періодів потребує на кроці " + std::to_string(step) + " значення з номером " +
                           std::to_string(step - D) + ", а модель вміщує не більше " +
                           std::to_string(kPlantStepCapacity) +
                           ". Зменшіть час симуляції, збільшіть період квантування або задайте "
                           "невід'ємне запізнювання.");
}

}  // namespace

LoopSettings& SimulationSettings() {
  static LoopSettings settings;
  return settings;
}

// The steps of the three parts. They work on the parts' states, so that a
// whole run can step local copies the compiler keeps in registers, while a
// caller stepping the objects itself gets the same arithmetic, checked.
struct Simulation {
  // Plant step.
  template <class Check>
  static long double PlantStep(TObj::State& plant, double X) {
    const Check check;
    // 1. A step the history cannot hold is refused before anything changes.
    if (plant.N == kPlantStepCapacity) ThrowStepCapacity();
    if (plant.D < 0 && static_cast<std::int64_t>(plant.N) + 1 - plant.D > kPlantStepCapacity) {
      ThrowDelayCapacity(static_cast<std::int64_t>(plant.N) + 1, plant.D);
    }
    // 2. Implicit Euler over one period of T y' + y = K x.
    long double gain = static_cast<long double>(plant.K) * X;
    check(gain);
    long double input = gain * plant.period;
    check(input);
    long double carried = static_cast<long double>(plant.T) * plant.newest;
    check(carried);
    long double numerator = input + carried;
    check(numerator);
    long double denominator = static_cast<long double>(plant.T) + plant.period;
    check(denominator);
    long double y = numerator / denominator;
    check(y);
    ++plant.N;
    plant.Y[plant.N] = y;
    plant.newest = y;
    // 3. The output D steps back: Y[N - D], and 0 before the delay has
    // passed. A negative delay reads slots ahead of the newest, still at rest.
    if (plant.N < plant.D || plant.D < 0) return 0;
    return plant.Y[plant.N - plant.D];
  }

  // Controller step.
  template <class Check>
  static long double ControllerStep(TReg::State& controller, double E) {
    const Check check;
    // 1. The sum includes the current error and is kept in double.
    long double increment = static_cast<long double>(E) * controller.period;
    check(increment);
    long double sum = controller.S + increment;
    check(sum);
    double stored = static_cast<double>(sum);
    check(stored);
    controller.S = stored;
    // 2. Proportional and integral action.
    long double integral = static_cast<long double>(controller.S) / controller.Tp;
    check(integral);
    long double inner = E + integral;
    check(inner);
    long double output = controller.Kp * inner;
    check(output);
    return output;
  }

  // Loop step, in this order.
  template <class Check>
  static void LoopStep(TSys::State& loop, TObj::State& plant, TReg::State& controller) {
    const Check check;
    // 1. The criterion gains the previous step's error, weighted by Time^Alfa.
    const long double weight = TimeWeight<Check>(loop.Time, loop.exponent);
    long double squared = loop.E * loop.E;
    check(squared);
    long double weighted = weight * squared;
    check(weighted);
    long double term = weighted * loop.period;
    check(term);
    loop.I = loop.I + term;
    check(loop.I);
    // 2. The plant input: disturbance minus the last controller output.
    loop.X = loop.V - loop.U;
    check(loop.X);
    // 3. The plant gets X in double.
    double x = static_cast<double>(loop.X);
    check(x);
    loop.Y = PlantStep<Check>(plant, x);
    // 4. The error: output minus setpoint.
    loop.E = loop.Y - loop.Z;
    check(loop.E);
    // 5. The controller gets E in double.
    double e = static_cast<double>(loop.E);
    check(e);
    loop.U = ControllerStep<Check>(controller, e);
    // 6. Time by repeated addition.
    loop.Time = loop.Time + loop.period;
    check(loop.Time);
  }

  static long double Step(TObj& plant, double X) {
    ClearFpFaults();
    return PlantStep<CheckedEveryOp>(plant.state_, X);
  }
  static long double Step(TReg& controller, double E) {
    ClearFpFaults();
    return ControllerStep<CheckedEveryOp>(controller.state_, E);
  }
  // A loop step, in the order:
  // 1. the three states saved;
  // 2. the step unchecked, its values stored before the flags are read;
  // 3. on a raised flag (a capacity error after one included), the states
  //    restored and the step made again checked, which raises the first
  //    fault where it arises and leaves what the checked step leaves.
  static void Step(TSys& loop) {
    TSys::State& state = loop.state_;
    TObj::State& plant = loop.Obj_.state_;
    TReg::State& controller = loop.Reg_.state_;
    const TSys::State savedLoop = state;
    const TObj::State savedPlant = plant;
    const TReg::State savedController = controller;
    // The flags are read far more cheaply than cleared.
    if (PendingFpFaults() != 0) ClearFpFaults();
    try {
      LoopStep<Unchecked>(state, plant, controller);
      if (PendingFpFaults() == 0) return;
    } catch (const ECapacityError&) {
      if (PendingFpFaults() == 0) throw;
    }
    state = savedLoop;
    plant = savedPlant;
    controller = savedController;
    ClearFpFaults();
    LoopStep<CheckedEveryOp>(state, plant, controller);
  }

  static void StepUnchecked(TSys& loop) { LoopStep<Unchecked>(loop.state_, loop.Obj_.state_, loop.Reg_.state_); }

  // One complete run; `Check` decides whether faults are seen where they
  // arise or only afterwards from the flags.
  template <class Check>
  static long double Run(double Kobj, double Tobj, double Delay, double Kp, double Tp, double StopTime, double Z,
                         double V, const LoopSettings& settings) {
    TObj plant(Kobj, Tobj, Delay, settings);
    TReg controller(Kp, Tp, settings);
    TSys loop(plant, controller, Z, V, settings);
    const long double stop = StopTime;
    do {
      LoopStep<Check>(loop.state_, plant.state_, controller.state_);
    } while (!(loop.state_.Time > stop));
    // Everything the last step computed must exist before the flags are read.
    long double lastOutput = loop.state_.U;
    long double result = loop.state_.I;
    Materialize(lastOutput);
    Materialize(result);
    return result;
  }
};

// --- the parts ------------------------------------------------------------

TObj::TObj(double K, double T, double Delay, const LoopSettings& settings) {
  state_.K = K;
  state_.T = T;
  state_.period = settings.period;
  state_.D = DelayPeriods(Delay, settings.period);
  history_.reset(new long double[kPlantStepCapacity + 1]);
  state_.Y = history_.get();
  state_.Y[0] = 0;  // the state at rest
}

long double TObj::Step(double X) { return Simulation::Step(*this, X); }

TReg::TReg(double Kp, double Tp, const LoopSettings& settings) {
  state_.Kp = Kp;
  state_.Tp = Tp;
  state_.period = settings.period;
}

long double TReg::Step(double E) { return Simulation::Step(*this, E); }

TSys::TSys(TObj& Obj, TReg& Reg, double Z, double V, const LoopSettings& settings) : Obj_(Obj), Reg_(Reg) {
  state_.period = settings.period;
  state_.exponent = settings.exponent;
  state_.Z = Z;
  state_.V = V;
}

void TSys::Step() { Simulation::Step(*this); }

void StepUnchecked(TSys& loop) { Simulation::StepUnchecked(loop); }

// --- QualityCriterion ---------------------------------------------------

namespace {

// The plant knows only its own limit; the task also knows how many steps
// the run would have needed, and whether a negative period is the cause.
ECapacityError WithTaskNumbers(const ECapacityError& error, double StopTime, const LoopSettings& settings) {
  const std::string limit = std::to_string(kPlantStepCapacity);
  if (settings.period < 0) {
    return ECapacityError(error.limit(), std::string(kCapacityPrefix) + "з від'ємним періодом квантування " +
                                             FormatGeneral(settings.period) +
                                             " модельний час ніколи не перевищить час симуляції " +
                                             FormatGeneral(StopTime) + ", а модель вміщує не більше " + limit +
                                             " кроків. Задайте додатний період квантування.");
  }
  if (error.limit() != ECapacityError::Limit::kSteps) return error;
  // Steps are periods up to the stop time plus the one that passes it. A
  // ratio a rounding away from a whole number counts as that number, as the
  // user reads 300 / 0.001.
  const long double periods = static_cast<long double>(StopTime) / settings.period;
  const long double whole = std::nearbyint(periods);
  const long double counted = std::fabs(periods - whole) <= 1e-9L * whole ? whole : std::floor(periods);
  // The plant refused step 250 002, so at least that many were needed.
  const long double needed = std::max(counted + 1, static_cast<long double>(kPlantStepCapacity) + 1);
  return ECapacityError(error.limit(), std::string(kCapacityPrefix) + "симуляція до часу " + FormatGeneral(StopTime) +
                                           " з періодом квантування " + FormatGeneral(settings.period) + " потребує " +
                                           Count(needed) + " кроків, а модель вміщує не більше " + limit +
                                           ". Зменшіть час симуляції або збільшіть період квантування.");
}

thread_local std::uint64_t criterionRunsOnThisThread = 0;

}  // namespace

std::uint64_t CriterionRunsOnThisThread() { return criterionRunsOnThisThread; }

long double QualityCriterion(double Kobj, double Tobj, double Delay, double Kp, double Tp, double StopTime, double Z,
                             double V, const LoopSettings& settings) {
  ++criterionRunsOnThisThread;
  // 1. The fast run; the plant's construction raises its own fault at once.
  try {
    const long double result = Simulation::Run<Unchecked>(Kobj, Tobj, Delay, Kp, Tp, StopTime, Z, V, settings);
    if (PendingFpFaults() == 0) return result;
  } catch (const ECapacityError& error) {
    // A fault before the capacity ran out is the error to report.
    if (PendingFpFaults() == 0) throw WithTaskNumbers(error, StopTime, settings);
  }
  // 2. A fault happened somewhere: the checked run raises the first one.
  const int flags = PendingFpFaults();
  ClearFpFaults();
  Simulation::Run<CheckedEveryOp>(Kobj, Tobj, Delay, Kp, Tp, StopTime, Z, V, settings);
  ThrowFpFault(flags);  // not reached: the same operations fault again
}

// --- the plain form ------------------------------------------------------

namespace detail {
namespace {

// The value of one operation, its fault raised at once.
template <class T>
T Checked(T value) {
  CheckedEveryOp{}(value);
  return value;
}

}  // namespace

PlainLoop::PlainLoop(double Kobj, double Tobj, double Delay, double kp, double tp, double z, double v,
                     const LoopSettings& settings)
    : dT(settings.period),
      Alfa(settings.exponent),
      K(Kobj),
      T(Tobj),
      history(kPlantStepCapacity + 1, 0.0L),
      D(DelayPeriods(Delay, settings.period)),
      Kp(kp),
      Tp(tp),
      Z(z),
      V(v) {}

long double PlainLoop::PlantStep(double x) {
  if (N == kPlantStepCapacity) ThrowStepCapacity();
  if (static_cast<std::int64_t>(N) + 1 - D > kPlantStepCapacity) ThrowDelayCapacity(std::int64_t{N} + 1, D);
  N = N + 1;
  const long double input = Checked(Checked(static_cast<long double>(K) * x) * dT);
  const long double carried = Checked(static_cast<long double>(T) * history[N - 1]);
  const long double numerator = Checked(input + carried);
  history[N] = Checked(numerator / Checked(static_cast<long double>(T) + dT));
  if (N - D < 0) return 0;
  return history[N - D];
}

long double PlainLoop::ControllerStep(double e) {
  S = Checked(static_cast<double>(Checked(S + Checked(static_cast<long double>(e) * dT))));
  const long double integral = Checked(static_cast<long double>(S) / Tp);
  return Checked(Kp * Checked(e + integral));
}

void PlainLoop::Step() {
  long double w = 1;
  for (int i = 0; i < std::abs(Alfa); ++i) w = Checked(w * Time);
  if (Alfa < 0) w = Checked(1 / w);
  const long double squared = Checked(E * E);
  I = Checked(I + Checked(Checked(w * squared) * dT));
  X = Checked(V - U);
  Y = PlantStep(Checked(static_cast<double>(X)));
  E = Checked(Y - Z);
  U = ControllerStep(Checked(static_cast<double>(E)));
  Time = Checked(Time + dT);
}

long double PlainCriterion(double Kobj, double Tobj, double Delay, double Kp, double Tp, double StopTime, double Z,
                           double V, const LoopSettings& settings) {
  PlainLoop loop(Kobj, Tobj, Delay, Kp, Tp, Z, V, settings);
  try {
    ClearFpFaults();
    do {
      loop.Step();
    } while (!(loop.Time > StopTime));
  } catch (const ECapacityError& error) {
    throw WithTaskNumbers(error, StopTime, settings);
  }
  return loop.I;
}

}  // namespace detail
}  // namespace veltrane::looptuner
