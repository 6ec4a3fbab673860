// SPDX-License-Identifier: GPL-3.0-or-later
// The loop model against its plain form on random tasks, faults and
// capacity errors included: the criterion of a search (its unchecked run and
// the checked run that names a fault) and the loop stepped by hand (as the
// transient plot steps it) give the same bits or the same error.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <typeinfo>

#include "looptuner/toolbox.h"
#include "shell/core/errors.h"
#include "shell/core/fpfault.h"

namespace veltrane::looptuner {
namespace {

struct Task {
  double Kobj, Tobj, Delay, Kp, Tp, StopTime, Z, V, dT;
  std::int16_t Alfa;
};

std::string Describe(const Task& t) {
  return "Kobj " + std::to_string(t.Kobj) + " Tobj " + std::to_string(t.Tobj) + " Delay " + std::to_string(t.Delay) +
         " Kp " + std::to_string(t.Kp) + " Tp " + std::to_string(t.Tp) + " StopTime " + std::to_string(t.StopTime) +
         " Z " + std::to_string(t.Z) + " V " + std::to_string(t.V) + " dT " + std::to_string(t.dT) + " Alfa " +
         std::to_string(t.Alfa);
}

// A value's bits, or the class and message of an error.
template <class F>
std::string Outcome(F run) {
  try {
    const long double value = run();
    return std::string(reinterpret_cast<const char*>(&value), 10);
  } catch (const EAppError& error) {
    return std::string(typeid(error).name()) + ": " + error.what();
  }
}

// Tasks around the default one, with the values that make faults, ties of
// the delay, a negative or huge delay and a stop below the period.
class TaskMaker {
 public:
  explicit TaskMaker(std::uint64_t seed) : random_(seed) {}

  Task Next() {
    Task t;
    t.dT = Pick({0.5, 0.5, 0.5, 0.1, 0.05, 1, 2.5, 0.3}, {0, -0.5});
    t.Kobj = Pick({Uniform(0.1, 5), Uniform(0.1, 5), -Uniform(0.1, 5)}, {0, 1e300});
    t.Tobj = Pick({Uniform(1, 300), Uniform(1, 300), Uniform(0.01, 1)}, {0, -t.dT, -2 * t.dT});
    const double ties = std::floor(Uniform(0, 40)) * t.dT / 2;
    t.Delay = Pick({Uniform(0, 50), ties, ties, 0}, {-Uniform(0, 30), 1e6, -2e5});
    t.Kp = Pick({Uniform(0, 10), Uniform(0, 10), Uniform(-3, 60)}, {0, -1000, 1e200});
    t.Tp = Pick({Uniform(1, 200), Uniform(1, 200), Uniform(0.01, 1)}, {0, -Uniform(1, 100)});
    t.StopTime = Pick({Uniform(0, 300), Uniform(0, 300), t.dT * std::floor(Uniform(0, 200))}, {0, -5, t.dT / 2});
    const bool setpoint = random_() % 2 == 0;
    t.Z = setpoint ? 1 : 0;
    t.V = setpoint ? 0 : 1;
    t.Alfa = static_cast<std::int16_t>(Pick({0, 1, 2, 3, 3, 3, 4, 5}, {-1, -3, 9, 40}));
    return t;
  }

 private:
  double Uniform(double low, double high) { return std::uniform_real_distribution<double>(low, high)(random_); }
  // Mostly one of `usual`, now and then one of `unusual`.
  double Pick(std::initializer_list<double> usual, std::initializer_list<double> unusual) {
    if (random_() % 10 == 0) return *(unusual.begin() + random_() % unusual.size());
    return *(usual.begin() + random_() % usual.size());
  }

  std::mt19937_64 random_;
};

void ExpectSameCriterion(const Task& t) {
  const LoopSettings settings{t.dT, t.Alfa};
  const std::string fast =
      Outcome([&] { return QualityCriterion(t.Kobj, t.Tobj, t.Delay, t.Kp, t.Tp, t.StopTime, t.Z, t.V, settings); });
  const std::string plain = Outcome(
      [&] { return detail::PlainCriterion(t.Kobj, t.Tobj, t.Delay, t.Kp, t.Tp, t.StopTime, t.Z, t.V, settings); });
  ASSERT_EQ(fast, plain) << Describe(t);
  EXPECT_EQ(PendingFpFaults(), 0) << Describe(t);
}

// Both loops stepped until the stop time or their first error; every step's
// values and the error itself the same. `errorStep` receives the step that
// raised, 0 for none.
void ExpectSameSteps(const Task& t, int* errorStep = nullptr) {
  const LoopSettings settings{t.dT, t.Alfa};
  std::string fastError, plainError;
  try {
    TObj plant(t.Kobj, t.Tobj, t.Delay, settings);
    TReg controller(t.Kp, t.Tp, settings);
    TSys loop(plant, controller, t.Z, t.V, settings);
    detail::PlainLoop plain(t.Kobj, t.Tobj, t.Delay, t.Kp, t.Tp, t.Z, t.V, settings);
    for (int step = 1; step <= 20000; ++step) {
      fastError = Outcome([&] { return loop.Step(), 0.0L; });
      plainError = Outcome([&] { return plain.Step(), 0.0L; });
      ASSERT_EQ(fastError, plainError) << Describe(t) << " at step " << step;
      if (fastError != Outcome([] { return 0.0L; })) {
        if (errorStep != nullptr) *errorStep = step;
        return;
      }
      for (const auto& [fast, reference] :
           {std::pair{loop.Y(), plain.Y}, std::pair{loop.U(), plain.U}, std::pair{loop.I(), plain.I},
            std::pair{loop.X(), plain.X}, std::pair{loop.E(), plain.E}, std::pair{loop.Time(), plain.Time}}) {
        ASSERT_EQ(std::memcmp(&fast, &reference, 10), 0) << Describe(t) << " at step " << step;
      }
      ASSERT_EQ(controller.S(), plain.S) << Describe(t) << " at step " << step;
      if (plain.Time > t.StopTime) return;
    }
  } catch (const EAppError& error) {
    // Building the plant faulted (a period of 0): the plain form must too.
    ASSERT_THROW(detail::PlainLoop(t.Kobj, t.Tobj, t.Delay, t.Kp, t.Tp, t.Z, t.V, settings), EAppError) << Describe(t);
  }
}

TEST(LoopModelFastPaths, AgreeWithThePlainFormOnRandomTasks) {
  TaskMaker tasks(20240612);
  for (int i = 0; i < 300; ++i) {
    const Task t = tasks.Next();
    ASSERT_NO_FATAL_FAILURE(ExpectSameCriterion(t));
    ASSERT_NO_FATAL_FAILURE(ExpectSameSteps(t));
  }
}

// The capacity's edges and the faults that compete with it.
TEST(LoopModelFastPaths, AgreeWithThePlainFormAtTheCapacity) {
  const Task tasks[] = {
      {1.23, 145, 15, 0, 100, 125000, 1, 0, 0.5, 0},      // exactly the capacity
      {1.23, 145, 15, 0, 100, 125000.5, 1, 0, 0.5, 0},    // one step beyond
      {1.23, 145, 15, 5.5, 100, 300, 1, 0, 0.001, 3},     // far beyond
      {1.23, 145, 15, 5.5, 0, 300, 1, 0, 0.001, 3},       // a fault first
      {1.23, 145, -200000, 5.5, 100, 300, 1, 0, 0.5, 3},  // a negative delay reads past it
      {1.23, 145, -124000, 5.5, 100, 300, 1, 0, 0.5, 3},  // ... on a later step
      {1.23, 145, 0, 0, 100, 300, 1, 0, -0.5, 3},         // time runs backwards
      {1.23, 145, 15, -1000, 100, 125000, 1, 0, 0.5, 3},  // diverges: overflow long before
      {1.23, 145, 15, 5.5, 100, 300, 1, 0, 0.5, 32767},   // the weight overflows
      {1.23, 145, 15, 5.5, 100, 300, 1, 0, 0.5, -32768},  // 0 to a negative power
      {1e300, 145, 15, 1e200, 100, 300, 0, 1, 0.5, 3},    // a hand-over beyond double
  };
  for (const Task& t : tasks) ASSERT_NO_FATAL_FAILURE(ExpectSameCriterion(t));
}

// A fault after many good steps: the stepped loop must raise the same fault
// at the same step as the plain form, whose flags are read after every
// operation, though its own steps only read them at their end.
TEST(LoopModelFastPaths, AgreeWithThePlainFormOnAFaultInTheMiddleOfARun) {
  struct Case {
    Task task;
    int fromStep;  // the fault comes no earlier
  };
  const Case cases[] = {
      {{1.23, 145, 15, -1000, 100, 1e6, 1, 0, 0.5, 3}, 20},   // diverges until extended overflows
      {{1e300, 145, 15, 50, 100, 1e6, 0, 1, 0.5, 0}, 20},     // ... until a hand-over overflows double
      {{1.23, 145, 15, 5.5, 100, 1e6, 1, 0, 0.5, 3000}, 80},  // the time weight overflows
      {{1.23, 145, 15, 5.5, 100, 1e6, 1, 0, 0.5, -1000}, 1},  // 1 / 0^1000 at time 0
      {{1.23, 145, 15, 5.5, 0, 1e6, 0, 1, 0.5, 3}, 1},        // Tp = 0: 0 / 0 while the delay lasts
      {{1.23, 145, 15, 5.5, 0, 1e6, 1, 0, 0.5, 3}, 1},        // Tp = 0: a sum over 0
      {{1.23, 145, 15, 5.5, 1e-300, 1e6, 1, 0, 0.5, 3}, 2},   // a tiny Tp: the loop explodes
  };
  for (const Case& c : cases) {
    int errorStep = 0;
    ASSERT_NO_FATAL_FAILURE(ExpectSameSteps(c.task, &errorStep));
    EXPECT_GE(errorStep, c.fromStep) << Describe(c.task);
    EXPECT_NE(errorStep, 0) << Describe(c.task);
  }
}

}  // namespace
}  // namespace veltrane::looptuner
