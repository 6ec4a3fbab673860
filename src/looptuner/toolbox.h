// SPDX-License-Identifier: GPL-3.0-or-later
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
#include <memory>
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

struct Simulation;  // the steps of all three, in toolbox.cpp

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

  double K() const { return state_.K; }
  double T() const { return state_.T; }
  // Index of the newest value: the number of steps made.
  std::int32_t N() const { return state_.N; }
  // The delay in whole periods. Delays beyond the capacity either way are
  // held at +-2^30, where they behave exactly like the true value.
  std::int32_t D() const { return state_.D; }
  double period() const { return state_.period; }

 private:
  friend struct Simulation;
  struct State {
    double K;
    double T;
    double period;
    std::int32_t N = 0;
    std::int32_t D = 0;
    // The lag's output Y[0..N]. Only slots already written are read (a
    // negative delay reads none), so the block is not cleared: a run costs
    // what it simulates, not the 4 MB of the whole capacity.
    long double* Y = nullptr;
    // Y[N] once more: the next step reads it from a register, not from the
    // block it was just stored to (a sixth of the cost of a run).
    long double newest = 0;
  };
  State state_;
  std::unique_ptr<long double[]> history_;  // Y's storage
};

// The PI controller: Kp (1 + 1 / (Tp p)).
class TReg {
 public:
  TReg(double Kp, double Tp, const LoopSettings& settings);
  TReg(double Kp, double Tp) : TReg(Kp, Tp, SimulationSettings()) {}

  // The controller output for the error E. Raises a floating point fault.
  long double Step(double E);

  double Kp() const { return state_.Kp; }
  double Tp() const { return state_.Tp; }
  double S() const { return state_.S; }

 private:
  friend struct Simulation;
  struct State {
    double Kp;
    double Tp;
    double period;
    double S = 0;  // sum of error x period, kept in double after every update
  };
  State state_;
};

// The closed loop. Refers to its plant and controller; whoever built them
// destroys them, and not before the loop. Build all three with the same
// settings: each part steps with its own.
class TSys {
 public:
  TSys(TObj& Obj, TReg& Reg, double Z, double V, const LoopSettings& settings);
  TSys(TObj& Obj, TReg& Reg, double Z, double V) : TSys(Obj, Reg, Z, V, SimulationSettings()) {}

  // One period of the whole loop. A floating point fault or ECapacityError
  // ends the step where it arises.
  void Step();

  long double Time() const { return state_.Time; }
  long double Y() const { return state_.Y; }
  long double U() const { return state_.U; }
  long double Z() const { return state_.Z; }
  long double V() const { return state_.V; }
  long double X() const { return state_.X; }
  long double E() const { return state_.E; }
  long double I() const { return state_.I; }

 private:
  friend struct Simulation;
  struct State {
    double period;
    std::int16_t exponent;
    long double Time = 0;
    long double Y = 0;
    long double U = 0;
    long double Z;
    long double V;
    long double X = 0;
    long double E = 0;
    long double I = 0;
  };
  TObj& Obj_;
  TReg& Reg_;
  State state_;
};

// One period of the loop with the fault flags left as the step leaves them:
// for a caller that reads them once after many steps and, when one is set
// (or a step threw ECapacityError), makes the whole run again from rest
// with TSys::Step, which raises the first fault. The flags must be clear
// before the first step.
void StepUnchecked(TSys& loop);

// The criterion of one complete run: steps the loop until Time exceeds
// StopTime (at least once) and returns the accumulated I. Raises the first
// floating point fault of the run, or ECapacityError with the numbers of
// the task.
long double QualityCriterion(double Kobj, double Tobj, double Delay, double Kp, double Tp, double StopTime, double Z,
                             double V, const LoopSettings& settings);
inline long double QualityCriterion(double Kobj, double Tobj, double Delay, double Kp, double Tp, double StopTime,
                                    double Z, double V) {
  return QualityCriterion(Kobj, Tobj, Delay, Kp, Tp, StopTime, Z, V, SimulationSettings());
}

// The calls of QualityCriterion on the calling thread so far, those that
// raised included: the criterion counting its own work, which a method's
// counts are held against.
std::uint64_t CriterionRunsOnThisThread();

namespace detail {
// The loop in its plainest form, for the differential test: the plant's
// whole history of kPlantStepCapacity + 1 values, zero from the start, each
// step written out operation by operation, and the fault flags read after
// every one. TSys, TObj, TReg and QualityCriterion must give the same bits
// and the same faults.
struct PlainLoop {
  PlainLoop(double Kobj, double Tobj, double Delay, double Kp, double Tp, double Z, double V,
            const LoopSettings& settings);
  void Step();

  // Settings.
  double dT;
  std::int16_t Alfa;
  // The plant.
  double K, T;
  std::vector<long double> history;  // Y of the plant
  std::int32_t N = 0, D;
  // The controller.
  double Kp, Tp, S = 0;
  // The loop.
  long double Time = 0, Y = 0, U = 0, Z, V, X = 0, E = 0, I = 0;

 private:
  long double PlantStep(double x);
  long double ControllerStep(double e);
};

// QualityCriterion in the plain form: PlainLoop stepped until Time passes
// StopTime, its capacity error worded with the task's numbers.
long double PlainCriterion(double Kobj, double Tobj, double Delay, double Kp, double Tp, double StopTime, double Z,
                           double V, const LoopSettings& settings);
}  // namespace detail

}  // namespace veltrane::looptuner
