// SPDX-License-Identifier: GPL-3.0-or-later
// The figures of a simulated step response: against the criterion, against
// closed-form responses and against a simulation of the loop written here.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "looptuner/setting_comparison.h"
#include "looptuner/toolbox.h"
#include "shell/core/errors.h"

namespace veltrane::looptuner {
namespace {

TuningTask Task(double K, double T, double Delay, double dT, double StopTime, std::int16_t Alfa, bool setpoint) {
  TuningTask task;
  task.Kobj = K;
  task.Tobj = T;
  task.Delay = Delay;
  task.dT = dT;
  task.StopTime = StopTime;
  task.Alfa = Alfa;
  task.Z = setpoint ? 1 : 0;
  task.V = setpoint ? 0 : 1;
  return task;
}

long double Criterion(const TuningTask& task, const ControllerSetting& s) {
  return QualityCriterion(task.Kobj, task.Tobj, task.Delay, s.Kp, s.Tp, task.StopTime, task.Z, task.V,
                          LoopSettings{task.dT, task.Alfa});
}

TEST(StepResponseFigures, CriterionIsTheProgramsOwnToTheLastBit) {
  struct Case {
    const char* what;
    TuningTask task;
    ControllerSetting setting;
  };
  const Case cases[] = {
      {"default task", Task(1.23, 145, 15, 0.5, 300, 3, true), {5.5, 100}},
      {"disturbance", Task(1.23, 145, 15, 0.5, 300, 3, false), {2, 80}},
      {"a period that is no binary fraction", Task(1.23, 145, 15, 0.1, 300, 2, true), {4, 120}},
      {"no delay, no time weight", Task(2, 10, 0, 0.05, 60, 0, true), {1.5, 8}},
      {"stop time below the period", Task(1, 10, 1, 0.5, 0.2, 3, true), {1, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ResponseFigures f = MeasureStepResponse(c.task, c.setting);
    ASSERT_TRUE(f.criterion.IsNumber());
    EXPECT_EQ(f.criterion.value, Criterion(c.task, c.setting));
    if (c.task.Alfa == 0) {
      // Without a time weight the criterion is the ISE, term by term.
      EXPECT_EQ(f.ise.value, f.criterion.value);
    }
  }
}

// Delay 0 and Tp = T cancel the plant's lag: L = Kp K / (T s), a closed
// loop of first order with time constant Tc = T / (Kp K), whose response
// 1 - e^(-t/Tc) rises in Tc ln 9 and enters the 2 % band at Tc ln 50.
// The discrete loop is of first order too: the controller's zero cancels
// the plant's pole there as well, and y_n = 1 - q^(n-1) for n >= 1 with
// q = 1 - dT/Tc, one period late (the plant gets the controller's last
// output), with the time constant Td = -dT / ln q = Tc (1 - dT/(2 Tc) ...).
// So the settling time is within a period of Tc ln 50, the rise time within
// (ln 9 / 2) dT of Tc ln 9, and both match the discrete closed form up to
// the linear interpolation between samples.
TEST(StepResponseFigures, FirstOrderClosedLoopInContinuousAndDiscreteForm) {
  struct Case {
    double K, T, Kp, dT;
  };
  const Case cases[] = {{1, 10, 1, 0.5}, {1, 10, 2, 0.1}, {0.5, 20, 4, 0.01}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dT);
    const TuningTask task = Task(c.K, c.T, 0, c.dT, 200, 0, true);
    const ResponseFigures f = MeasureStepResponse(task, {c.Kp, c.T});
    const double Tc = c.T / (c.Kp * c.K);
    const double q = 1 - c.dT / Tc;
    const double Td = -c.dT / std::log(q);
    ASSERT_TRUE(f.rise.IsNumber());
    ASSERT_TRUE(f.settling.IsNumber());
    EXPECT_NEAR(f.settling.value, Tc * std::log(50.0), c.dT);
    EXPECT_NEAR(f.rise.value, Tc * std::log(9.0), c.dT * std::log(9.0) / 2 + 0.02 * c.dT);
    EXPECT_NEAR(f.rise.value, Td * std::log(9.0), 0.02 * c.dT);
    EXPECT_NEAR(f.settling.value, c.dT + Td * std::log(50.0), 0.02 * c.dT);
    EXPECT_EQ(f.overshoot.value, 0);
    EXPECT_LE(f.peak.value, 1);
    EXPECT_NEAR(f.final.value, 0, 1e-6);
    // e_n = -q^(n-1): IAE = dT / (1 - q) = Tc, ISE = dT / (1 - q^2),
    // ITAE = dT^2 / (1 - q)^2 = Tc^2, the rest beyond the stop time being
    // below 1e-8 of them.
    EXPECT_NEAR(f.iae.value, Tc, 1e-6 * Tc);
    EXPECT_NEAR(f.ise.value, c.dT / (1 - q * q), 1e-6 * Tc);
    EXPECT_NEAR(f.itae.value, Tc * Tc, 1e-6 * Tc * Tc);
  }
}

// The loop of the program written out here from its description, with
// figures measured in the plainest way, for MeasureStepResponse to match.
struct ReferenceResponse {
  std::vector<long double> t, y;
};

ReferenceResponse SimulateHere(const TuningTask& task, const ControllerSetting& s) {
  const long double dT = task.dT;
  const std::int32_t D = static_cast<std::int32_t>(std::nearbyint(static_cast<long double>(task.Delay) / task.dT));
  std::vector<long double> lag{0};  // the plant's lag output, before the delay
  double S = 0;
  long double time = 0, U = 0;
  ReferenceResponse r{{0}, {0}};
  while (true) {
    const double x = static_cast<double>(task.V - U);
    lag.push_back((task.Kobj * static_cast<long double>(x) * dT + task.Tobj * lag.back()) / (task.Tobj + dT));
    const std::int32_t n = static_cast<std::int32_t>(lag.size()) - 1;
    const long double y = n - D < 0 || D < 0 ? 0 : lag[n - D];
    const double e = static_cast<double>(y - task.Z);
    S = static_cast<double>(S + e * dT);
    U = s.Kp * (e + S / static_cast<long double>(s.Tp));
    time += dT;
    if (time > task.StopTime) break;
    r.t.push_back(time);
    r.y.push_back(y);
  }
  return r;
}

TEST(StepResponseFigures, MatchesASimulationWrittenFromTheModel) {
  struct Case {
    const char* what;
    TuningTask task;
    ControllerSetting setting;
  };
  const Case cases[] = {
      {"setpoint, default plant", Task(1.23, 145, 15, 0.5, 300, 3, true), {4.2, 147}},
      {"setpoint, overshooting", Task(1.23, 145, 15, 0.5, 300, 3, true), {7, 50}},
      {"disturbance", Task(1.23, 145, 15, 0.5, 600, 3, false), {4, 120}},
      {"disturbance, short delay", Task(2, 30, 1, 0.1, 100, 1, false), {3, 20}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ReferenceResponse r = SimulateHere(c.task, c.setting);
    const ResponseFigures f = MeasureStepResponse(c.task, c.setting);
    const bool setpoint = c.task.Z != 0;
    const long double target = setpoint ? 1 : 0;
    // The peak: the first largest sample (of |y| on the disturbance channel).
    std::size_t peak = 0;
    for (std::size_t j = 0; j < r.y.size(); ++j) {
      if ((setpoint ? r.y[j] : std::fabs(r.y[j])) > (setpoint ? r.y[peak] : std::fabs(r.y[peak]))) peak = j;
    }
    EXPECT_NEAR(f.peak.value, r.y[peak], 1e-12L);
    EXPECT_EQ(f.peakTime.value, r.t[peak]);
    // Settling: the band's edge between the last sample outside and the next.
    const long double band = 0.02L * (setpoint ? 1 : std::fabs(r.y[peak]));
    std::size_t last = 0;
    for (std::size_t j = 0; j < r.y.size(); ++j) {
      if (std::fabs(r.y[j] - target) > band) last = j;
    }
    ASSERT_LT(last + 1, r.y.size());
    const long double edge = r.y[last] > target ? target + band : target - band;
    const long double settling =
        r.t[last] + (edge - r.y[last]) / (r.y[last + 1] - r.y[last]) * (r.t[last + 1] - r.t[last]);
    ASSERT_TRUE(f.settling.IsNumber());
    EXPECT_NEAR(f.settling.value, settling, 1e-9L);
    EXPECT_NEAR(f.final.value, r.y.back() - target, 1e-12L);
    long double iae = 0, ise = 0, itae = 0;
    for (std::size_t j = 1; j < r.y.size(); ++j) {
      const long double e = r.y[j] - target;
      iae += std::fabs(e) * c.task.dT;
      ise += e * e * c.task.dT;
      itae += r.t[j] * std::fabs(e) * c.task.dT;
    }
    EXPECT_NEAR(f.iae.value, iae, 1e-9L * iae);
    EXPECT_NEAR(f.ise.value, ise, 1e-9L * ise);
    EXPECT_NEAR(f.itae.value, itae, 1e-9L * itae);
    if (!setpoint) {
      EXPECT_EQ(f.rise.kind, Figure::Kind::kEmpty);
      EXPECT_EQ(f.overshoot.kind, Figure::Kind::kEmpty);
      continue;
    }
    // Rise: the first 10 % and 90 % crossings, linear between samples.
    auto crossing = [&](long double level) {
      for (std::size_t j = 1; j < r.y.size(); ++j) {
        if (r.y[j] >= level) return r.t[j - 1] + (level - r.y[j - 1]) / (r.y[j] - r.y[j - 1]) * (r.t[j] - r.t[j - 1]);
      }
      return -1.0L;
    };
    EXPECT_NEAR(f.rise.value, crossing(0.9L) - crossing(0.1L), 1e-9L);
    EXPECT_NEAR(f.overshoot.value, std::fmax(0.0L, (r.y[peak] - 1) * 100), 1e-9L);
  }
}

TEST(StepResponseFigures, WhatTheResponseNeverReachesIsNoNumber) {
  // A gain far too small: the output creeps towards the setpoint.
  const ResponseFigures slow = MeasureStepResponse(Task(1.23, 145, 15, 0.5, 300, 3, true), {0.01, 100});
  EXPECT_EQ(slow.rise.kind, Figure::Kind::kNotReached);
  EXPECT_EQ(slow.settling.kind, Figure::Kind::kNotReached);
  EXPECT_TRUE(slow.criterion.IsNumber());
  EXPECT_TRUE(slow.peak.IsNumber());

  // A gain so large that the oscillation leaves the double range: the
  // criterion overflows, and no figure is a number.
  const TuningTask task = Task(1.23, 145, 15, 0.5, 300, 3, true);
  const ControllerSetting wild{1e20, 100};
  EXPECT_THROW(Criterion(task, wild), EOverflow);
  const ResponseFigures diverging = MeasureStepResponse(task, wild);
  for (const Figure& figure :
       {diverging.rise, diverging.overshoot, diverging.peak, diverging.peakTime, diverging.settling, diverging.final,
        diverging.iae, diverging.ise, diverging.itae, diverging.criterion}) {
    EXPECT_EQ(figure.kind, Figure::Kind::kDiverges);
  }
}

TEST(StepResponseFigures, NumbersTheLoopCannotStartWithRaiseAsTheCriterionDoes) {
  const TuningTask task = Task(1.23, 145, 15, 0.5, 300, 3, true);
  EXPECT_THROW(MeasureStepResponse(task, {5.5, 0}), EZeroDivide);
  TuningTask noPeriod = task;
  noPeriod.dT = 0;
  EXPECT_THROW(MeasureStepResponse(noPeriod, {5.5, 100}), EZeroDivide);
  TuningTask negativeExponent = task;
  negativeExponent.Alfa = -1;
  EXPECT_THROW(MeasureStepResponse(negativeExponent, {5.5, 100}), EZeroDivide);

  // Too many steps: the criterion's message, with the task's numbers.
  TuningTask longRun = task;
  longRun.StopTime = 1e6;
  std::string expected;
  try {
    Criterion(longRun, {5.5, 100});
  } catch (const ECapacityError& error) {
    expected = error.what();
  }
  ASSERT_FALSE(expected.empty());
  try {
    MeasureStepResponse(longRun, {5.5, 100});
    ADD_FAILURE() << "no capacity error";
  } catch (const ECapacityError& error) {
    EXPECT_EQ(error.what(), expected);
  }
}

TEST(StepResponseFigures, DisturbanceChannelPeakIsTheLargestDeviationAsItIsSigned) {
  // The plant's gain negative: the disturbance drives the output down.
  const ResponseFigures f = MeasureStepResponse(Task(-2, 30, 1, 0.1, 100, 1, false), {-3, 20});
  ASSERT_TRUE(f.peak.IsNumber());
  EXPECT_LT(f.peak.value, 0);
  EXPECT_GT(f.peakTime.value, 1);  // after the delay
  EXPECT_TRUE(f.settling.IsNumber());
  EXPECT_GT(f.settling.value, f.peakTime.value);

  // A negative delay keeps the output at rest: nothing leaves the band.
  const ResponseFigures still = MeasureStepResponse(Task(1, 30, -5, 0.5, 50, 1, false), {1, 20});
  EXPECT_EQ(still.peak.value, 0);
  EXPECT_EQ(still.settling.value, 0);
  EXPECT_EQ(still.iae.value, 0);
}

}  // namespace
}  // namespace veltrane::looptuner
