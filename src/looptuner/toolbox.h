// The control loop of Tunivar in discrete time: a first-order lag with pure
// delay (TObj), a PI controller (TReg), the closed loop joining them (TSys),
// and QualityCriterion, the time-weighted integral of the squared error of
// one simulated run.
//
// Arithmetic is extended (long double); construction arguments and the values
// handed from one part of the loop to the next are double. Those hand-overs
// round, and the rounding is part of the results.
//
// Every loop object carries the period and exponent it was built with, so a
// loop built for drawing with its own period never changes the period of the
// loops a running search builds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "shell/core/errors.h"

namespace veltrane::looptuner {

// The settings one loop is simulated with.
struct LoopSettings {
  // Simulated time per step (dT), in the task's time units.
  double period = 0.5;
  // Exponent of the time weight t^exponent in the criterion (Alfa).
  std::int16_t exponent = 3;
};

// The module settings: what a loop gets when it is built without explicit
// settings. The search methods copy the task's period and exponent here at
// their start; a loop reads them once, when it is built.
LoopSettings& SimulationSettings();

// The plant keeps the values of at most this many steps after its rest state.
inline constexpr std::int32_t kPlantStepCapacity = 250001;

// A run that needs more steps than the plant can hold, or a negative delay
// that reads past that capacity. A general error, so the methods log it.
class ECapacityError : public EAppError {
 public:
  enum class Limit { kSteps, kDelay };
  ECapacityError(Limit limit, const std::string& message) : EAppError(message), limit_(limit) {}
  Limit limit() const { return limit_; }

 private:
  Limit limit_;
};

class TSys;
struct Simulation;  // runs a loop to its stop time, in toolbox.cpp

// The plant: K / (T p + 1) followed by a delay of D whole periods.
class TObj {
 public:
  // D = Delay / period rounded to the nearest integer, ties to even.
  // A period of 0 raises the division fault here.
  TObj(double K, double T, double Delay, const LoopSettings& settings);
  TObj(double K, double T, double Delay) : TObj(K, T, Delay, SimulationSettings()) {}

  // One period with input X; returns the delayed output. Raises a floating
  // point fault or ECapacityError; either leaves the stored values as they were.
  long double Step(double X);

  double K() const { return K_; }
  double T() const { return T_; }
  // Index of the newest value: the number of steps made.
  std::int32_t N() const { return N_; }
  // The delay in whole periods. Delays beyond the capacity either way are
  // held at +-2^30, where they behave exactly like the true value.
  std::int32_t D() const { return D_; }
  const LoopSettings& settings() const { return settings_; }

 private:
  friend class TSys;
  template <class Check>
  long double StepWith(double X);
  [[noreturn]] void ThrowDelayCapacity() const;

  double K_;
  double T_;
  LoopSettings settings_;
  long double denominator_;  // T + period, the same every step
  std::int32_t N_ = 0;
  std::int32_t D_ = 0;
  // The lag's output Y[n] for the last D+1 steps (fewer while the run is
  // shorter than the delay): a ring once it is full. Older values are
  // never read again, and nothing at all is kept for a delay the run cannot
  // reach.
  std::vector<long double> history_;
  std::int32_t newestSlot_ = 0;
  long double newest_ = 0;  // Y[N]
};

// The PI controller: Kp (1 + 1 / (Tp p)).
class TReg {
 public:
  TReg(double Kp, double Tp, const LoopSettings& settings);
  TReg(double Kp, double Tp) : TReg(Kp, Tp, SimulationSettings()) {}

  // The controller output for the error E. Raises a floating point fault.
  long double Step(double E);

  double Kp() const { return Kp_; }
  double Tp() const { return Tp_; }
  double S() const { return S_; }

 private:
  friend class TSys;
  template <class Check>
  long double StepWith(double E);

  double Kp_;
  double Tp_;
  double period_;
  double S_ = 0;  // sum of error x period, kept in double after every update
};

// The closed loop. Refers to its plant and controller; whoever built them
// destroys them, and not before the loop.
class TSys {
 public:
  TSys(TObj& Obj, TReg& Reg, double Z, double V, const LoopSettings& settings);
  TSys(TObj& Obj, TReg& Reg, double Z, double V) : TSys(Obj, Reg, Z, V, SimulationSettings()) {}

  // One period of the whole loop. A floating point fault or ECapacityError
  // ends the step where it arises.
  void Step();

  long double Time() const { return Time_; }
  long double Y() const { return Y_; }
  long double U() const { return U_; }
  long double Z() const { return Z_; }
  long double V() const { return V_; }
  long double X() const { return X_; }
  long double E() const { return E_; }
  long double I() const { return I_; }

 private:
  friend struct Simulation;
  template <class Check>
  void StepWith();

  TObj& Obj_;
  TReg& Reg_;
  double period_;
  std::int16_t exponent_;
  long double Time_ = 0;
  long double Y_ = 0;
  long double U_ = 0;
  long double Z_;
  long double V_;
  long double X_ = 0;
  long double E_ = 0;
  long double I_ = 0;
};

// The criterion of one complete run: steps the loop until Time exceeds
// StopTime (at least once) and returns the accumulated I. Raises the first
// floating point fault of the run, or ECapacityError with the numbers of
// the task.
long double QualityCriterion(double Kobj, double Tobj, double Delay, double Kp, double Tp, double StopTime,
                             double Z, double V, const LoopSettings& settings);
inline long double QualityCriterion(double Kobj, double Tobj, double Delay, double Kp, double Tp,
                                    double StopTime, double Z, double V) {
  return QualityCriterion(Kobj, Tobj, Delay, Kp, Tp, StopTime, Z, V, SimulationSettings());
}

}  // namespace veltrane::looptuner
