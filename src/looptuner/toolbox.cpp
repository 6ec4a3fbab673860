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
// The history is reserved up to this many values at construction and grows
// with the run beyond it, so a long delay costs only what the run reaches.
constexpr std::size_t kHistoryReserve = 4096;

const char kCapacityPrefix[] = "Перевищено ємність моделі об'єкта: ";

// time^exponent by repeated multiplication; 0^0 is 1, 0^negative divides by 0.
template <class Check>
long double TimeWeight(long double time, std::int16_t exponent) {
  const Check check;
  if (exponent == 0) return 1;
  const int count = std::abs(static_cast<int>(exponent));
  long double power = time;
  for (int i = 1; i < count; ++i) {
    power = power * time;
    check(power);
    // Zero and infinity stay what they are: skipping the rest changes nothing.
    if (power == 0 || std::isinf(power)) break;
  }
  if (exponent > 0) return power;
  long double weight = 1 / power;
  check(weight);
  return weight;
}

std::string Count(long double steps) { return FormatFixed(steps, 0); }

}  // namespace

LoopSettings& SimulationSettings() {
  static LoopSettings settings;
  return settings;
}

// --- TObj ---------------------------------------------------------------

TObj::TObj(double K, double T, double Delay, const LoopSettings& settings)
    : K_(K), T_(T), settings_(settings) {
  denominator_ = static_cast<long double>(T_) + settings_.period;
  const long double periods = FpChecked([&] { return static_cast<long double>(Delay) / settings_.period; });
  const long double rounded = std::nearbyint(periods);  // ties to even in the default rounding mode
  D_ = static_cast<std::int32_t>(std::clamp(rounded, static_cast<long double>(-kDelayBound),
                                            static_cast<long double>(kDelayBound)));
  if (D_ >= 0 && D_ <= kPlantStepCapacity) {
    history_.reserve(std::min(static_cast<std::size_t>(D_) + 1, kHistoryReserve));
    history_.push_back(0);  // Y[0], the state at rest
  }
}

void TObj::ThrowDelayCapacity() const {
  const std::int64_t step = static_cast<std::int64_t>(N_) + 1;
  throw ECapacityError(ECapacityError::Limit::kDelay,
                       std::string(kCapacityPrefix) + "від'ємне запізнювання у " + std::to_string(-D_) +
                           " періодів потребує на кроці " + std::to_string(step) + " значення з номером " +
                           std::to_string(step - D_) + ", а модель вміщує не більше " +
                           std::to_string(kPlantStepCapacity) +
                           ". Зменшіть час симуляції, збільшіть період квантування або задайте "
                           "невід'ємне запізнювання.");
}

template <class Check>
long double TObj::StepWith(double X) {
  const Check check;
  // 1. A step the history cannot hold is refused before anything changes.
  if (N_ == kPlantStepCapacity) {
    throw ECapacityError(ECapacityError::Limit::kSteps,
                         std::string(kCapacityPrefix) + "вона вміщує не більше " +
                             std::to_string(kPlantStepCapacity) +
                             " кроків симуляції. Зменшіть час симуляції або збільшіть період квантування.");
  }
  if (D_ < 0 && static_cast<std::int64_t>(N_) + 1 - D_ > kPlantStepCapacity) ThrowDelayCapacity();

  // 2. Implicit Euler over one period of T y' + y = K x.
  long double gain = static_cast<long double>(K_) * X;
  check(gain);
  long double input = gain * settings_.period;
  check(input);
  long double carried = static_cast<long double>(T_) * newest_;
  check(carried);
  long double numerator = input + carried;
  check(numerator);
  long double y = numerator / denominator_;
  check(y);
  ++N_;
  newest_ = y;

  // 3. The output D steps back: Y[N - D], and 0 before the delay has passed.
  // A negative delay reads slots ahead of the newest value, still at rest.
  if (D_ < 0 || D_ > kPlantStepCapacity) return 0;
  const auto size = static_cast<std::int32_t>(history_.size());
  if (size <= D_) {  // still filling: the history is Y[0..N]
    history_.push_back(y);
    newestSlot_ = N_;
    return N_ < D_ ? 0 : history_[0];
  }
  // A full ring of D + 1 values: the oldest slot, Y[N - D], follows the newest.
  newestSlot_ = newestSlot_ + 1 == size ? 0 : newestSlot_ + 1;
  history_[newestSlot_] = y;
  const std::int32_t oldestSlot = newestSlot_ + 1 == size ? 0 : newestSlot_ + 1;
  return history_[oldestSlot];
}

long double TObj::Step(double X) {
  ClearFpFaults();
  return StepWith<CheckedEveryOp>(X);
}

// --- TReg ---------------------------------------------------------------

TReg::TReg(double Kp, double Tp, const LoopSettings& settings) : Kp_(Kp), Tp_(Tp), period_(settings.period) {}

template <class Check>
long double TReg::StepWith(double E) {
  const Check check;
  // 1. The sum includes the current error and is kept in double.
  long double increment = static_cast<long double>(E) * period_;
  check(increment);
  long double sum = S_ + increment;
  check(sum);
  double stored = static_cast<double>(sum);
  check(stored);
  S_ = stored;
  // 2. Proportional and integral action.
  long double integral = static_cast<long double>(S_) / Tp_;
  check(integral);
  long double inner = E + integral;
  check(inner);
  long double output = Kp_ * inner;
  check(output);
  return output;
}

long double TReg::Step(double E) {
  ClearFpFaults();
  return StepWith<CheckedEveryOp>(E);
}

// --- TSys ---------------------------------------------------------------

TSys::TSys(TObj& Obj, TReg& Reg, double Z, double V, const LoopSettings& settings)
    : Obj_(Obj), Reg_(Reg), period_(settings.period), exponent_(settings.exponent), Z_(Z), V_(V) {}

template <class Check>
void TSys::StepWith() {
  const Check check;
  // 1. The criterion gains the previous step's error, weighted by Time^Alfa.
  const long double weight = TimeWeight<Check>(Time_, exponent_);
  long double squared = E_ * E_;
  check(squared);
  long double weighted = weight * squared;
  check(weighted);
  long double term = weighted * period_;
  check(term);
  I_ = I_ + term;
  check(I_);
  // 2. The plant input: disturbance minus the last controller output.
  X_ = V_ - U_;
  check(X_);
  // 3. The plant gets X in double.
  double x = static_cast<double>(X_);
  check(x);
  Y_ = Obj_.StepWith<Check>(x);
  // 4. The error: output minus setpoint.
  E_ = Y_ - Z_;
  check(E_);
  // 5. The controller gets E in double.
  double e = static_cast<double>(E_);
  check(e);
  U_ = Reg_.StepWith<Check>(e);
  // 6. Time by repeated addition.
  Time_ = Time_ + period_;
  check(Time_);
}

void TSys::Step() {
  ClearFpFaults();
  StepWith<CheckedEveryOp>();
}

// --- QualityCriterion ---------------------------------------------------

// One complete run; `Check` decides whether faults are seen where they
// arise or only afterwards from the flags.
struct Simulation {
  template <class Check>
  static long double Run(double Kobj, double Tobj, double Delay, double Kp, double Tp, double StopTime, double Z,
                         double V, const LoopSettings& settings) {
    TObj plant(Kobj, Tobj, Delay, settings);
    TReg controller(Kp, Tp, settings);
    TSys loop(plant, controller, Z, V, settings);
    const long double stop = StopTime;
    do {
      loop.StepWith<Check>();
    } while (!(loop.Time_ > stop));
    // Everything the last step computed must exist before the flags are read.
    Materialize(loop.U_);
    Materialize(loop.I_);
    return loop.I_;
  }
};

namespace {

// The plant knows only its own limit; the task also knows how many steps
// the run would have needed, and whether a negative period is the cause.
ECapacityError WithTaskNumbers(const ECapacityError& error, double StopTime, const LoopSettings& settings) {
  const std::string limit = std::to_string(kPlantStepCapacity);
  if (settings.period < 0) {
    return ECapacityError(error.limit(),
                          std::string(kCapacityPrefix) + "з від'ємним періодом квантування " +
                              FormatGeneral(settings.period) +
                              " модельний час ніколи не перевищить час симуляції " + FormatGeneral(StopTime) +
                              ", а модель вміщує не більше " + limit +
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
  return ECapacityError(error.limit(),
                        std::string(kCapacityPrefix) + "симуляція до часу " + FormatGeneral(StopTime) +
                            " з періодом квантування " + FormatGeneral(settings.period) + " потребує " +
                            Count(needed) + " кроків, а модель вміщує не більше " + limit +
                            ". Зменшіть час симуляції або збільшіть період квантування.");
}

}  // namespace

long double QualityCriterion(double Kobj, double Tobj, double Delay, double Kp, double Tp, double StopTime,
                             double Z, double V, const LoopSettings& settings) {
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

}  // namespace veltrane::looptuner
