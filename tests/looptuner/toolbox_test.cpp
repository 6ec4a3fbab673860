// SPDX-License-Identifier: GPL-3.0-or-later
#include "looptuner/toolbox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "shell/core/errors.h"
#include "shell/core/fpfault.h"

namespace veltrane::looptuner {
namespace {

// Checks the loop model step by step and through its criterion, mostly by exact value or bit
// pattern. A table of tasks drives a plain reference loop next to a TSys, which steps the plant
// and controller it is built on, so their counters can be read after each step. Later tests take
// hand-made cases for delay rounding, the criterion's sum, arithmetic faults and the step
// capacity. Extended values are compared over their first 10 bytes, since the rest of a long
// double is padding with no defined content.
bool SameBits(long double a, long double b) { return std::memcmp(&a, &b, 10) == 0; }

// Rows are brace-initialised by position, so the field order must match the table and the fault
// tests below. Z = 1, V = 0 selects the setpoint channel and Z = 0, V = 1 the disturbance channel.
struct Task {
  const char* name;
  double Kobj, Tobj, Delay, Kp, Tp, StopTime, Z, V, dT;
  std::int16_t Alfa;
};

// clang-format off
const Task kTasks[] = {
    {"default setpoint",      1.23, 145, 15,    5.5, 100, 300, 1, 0, 0.5, 3},
    {"default disturbance",   1.23, 145, 15,    5.5, 100, 300, 0, 1, 0.5, 3},
    {"no delay",              1.23, 145, 0,     5.5, 100, 300, 1, 0, 0.5, 3},
    {"delay below half",      1.23, 145, 0.2,   5.5, 100, 300, 0, 1, 0.5, 3},
    {"one period",            2,    10,  0.5,   1.5, 20,  100, 1, 0, 0.5, 2},
    {"tie 2.5 periods",       1.23, 145, 1.25,  5.5, 100, 300, 1, 0, 0.5, 3},
    {"tie 3.5 periods",       1.23, 145, 1.75,  5.5, 100, 300, 0, 1, 0.5, 3},
    {"negative delay",        1.23, 145, -15,   5.5, 100, 300, 1, 0, 0.5, 3},
    {"negative delay dist",   1.23, 145, -15,   5.5, 100, 300, 0, 1, 0.5, 2},
    {"exponent 0",            1.23, 145, 15,    5.5, 100, 300, 1, 0, 0.5, 0},
    {"exponent 1",            1.23, 145, 15,    5.5, 100, 300, 0, 1, 0.5, 1},
    {"exponent 2",            1.23, 145, 15,    5.5, 100, 300, 1, 0, 0.5, 2},
    {"exponent 4",            1.23, 145, 15,    5.5, 100, 300, 0, 1, 0.5, 4},
    {"exponent 5",            1.23, 145, 15,    5.5, 100, 300, 1, 0, 0.5, 5},
    {"stop below period",     1.23, 145, 15,    5.5, 100, 0.3, 1, 0, 0.5, 3},
    {"Kp 0 setpoint",         1.23, 145, 15,    0,   100, 300, 1, 0, 0.5, 3},
    {"Kp 0 disturbance",      1.23, 145, 15,    0,   100, 300, 0, 1, 0.5, 3},
    {"period 0.1",            1.23, 145, 15,    5.5, 100, 100, 1, 0, 0.1, 3},
    {"period 0.05",           0.8,  30,  2.3,   3,   25,  50,  0, 1, 0.05, 2},
    {"period 0.1 exponent 4", 1.23, 145, 15,    5.5, 100, 100, 0, 1, 0.1, 4},
    {"period 0.05 exponent 5", 0.8, 30,  2.3,   3,   25,  50,  1, 0, 0.05, 5},
    {"long delay",            1.23, 145, 50,    1.5, 100, 100, 1, 0, 0.01, 1},
    {"delay beyond the run",  1.23, 145, 500,   5.5, 100, 300, 1, 0, 0.5, 3},
    {"unstable but finite",   1.23, 145, 15,    40,  100, 200, 1, 0, 0.5, 3},
};
// clang-format on

TEST(LoopModel, MatchesThePlainFormBitForBit) {
  for (const Task& t : kTasks) {
    SCOPED_TRACE(t.name);
    const LoopSettings settings{t.dT, t.Alfa};
    // The reference gets the same nine numbers and settings as the model, so a difference can only
    // come from how the two calculate.
    detail::PlainLoop plain(t.Kobj, t.Tobj, t.Delay, t.Kp, t.Tp, t.Z, t.V, settings);
    TObj plant(t.Kobj, t.Tobj, t.Delay, settings);
    TReg controller(t.Kp, t.Tp, settings);
    // The loop works on these very objects: after loop.Step() the test reads the controller's S
    // directly. Both must therefore exist before the loop and stay alive while it is stepped.
    TSys loop(plant, controller, t.Z, t.V, settings);
    EXPECT_EQ(plant.D(), plain.D);
    int steps = 0;
    // The stop test comes after the step, so even a stop time below the period makes one step. The
    // row with stop time 0.3 and period 0.5 runs exactly once.
    do {
      plain.Step();
      loop.Step();
      ++steps;
      // Comparing after every step makes the failure name the first step that differs; the ASSERT
      // ends the test there, because later steps would only carry the same difference on.
      ASSERT_TRUE(SameBits(loop.Y(), plain.Y)) << "step " << steps;
      ASSERT_TRUE(SameBits(loop.U(), plain.U)) << "step " << steps;
      ASSERT_TRUE(SameBits(loop.I(), plain.I)) << "step " << steps;
      ASSERT_EQ(controller.S(), plain.S) << "step " << steps;
    } while (!(plain.Time > t.StopTime));
    EXPECT_TRUE(SameBits(loop.Time(), plain.Time));
    // The criterion runs the whole task by itself, so it must reach the same bits as the integral
    // of the loop stepped by hand.
    const long double fast = QualityCriterion(t.Kobj, t.Tobj, t.Delay, t.Kp, t.Tp, t.StopTime, t.Z, t.V, settings);
    EXPECT_TRUE(SameBits(fast, plain.I)) << static_cast<double>(fast) << " vs " << static_cast<double>(plain.I);
  }
}

// --- delay ----------------------------------------------------------------

TEST(Plant, DelayIsRoundedToEvenInExtended) {
  struct Case {
    double Delay, dT;
    std::int32_t D;
  };
  // The cases cover ties and both signs: 0.25 / 0.5 = 0.5 goes to 0, 2.5 to 2, 3.5 to 4 and -2.5
  // to -2, while 0.3 / 0.5 = 0.6 goes up to 1. The last row is a tie only in double: 2.45 / 0.1
  // lies just above 24.5 in extended and gives 25, where a double quotient would give 24.
  const Case cases[] = {
      {0.2, 0.5, 0},
      {0.25, 0.5, 0},
      {0.3, 0.5, 1},
      {15, 0.5, 30},
      {1.25, 0.5, 2},
      {1.75, 0.5, 4},
      {-1.25, 0.5, -2},
      {-15, 0.5, -30},
      // 0.75 / 0.1 is 7.5 in double but just below it in extended.
      {0.75, 0.1, 7},
      {2.45, 0.1, 25},
  };
  for (const Case& c : cases) {
    TObj plant(1, 10, c.Delay, LoopSettings{c.dT, 3});
    EXPECT_EQ(plant.D(), c.D) << c.Delay << " / " << c.dT;
  }
}

// 0.2 / 0.5 = 0.4 rounds to a delay of 0 periods, so the first step already returns the value it
// has just calculated.
TEST(Plant, DelayBelowHalfAPeriodReturnsTheNewValueAtOnce) {
  const LoopSettings settings{0.5, 3};
  TObj plant(2, 10, 0.2, settings);
  const long double first = plant.Step(1);
  // The earlier output is 0 because the plant starts at rest, which leaves 1 / 10.5, about 0.0952.
  // The expected value uses extended literals throughout; a double in the division would lose the
  // last bits.
  EXPECT_TRUE(SameBits(first, (2.0L * 1 * 0.5L + 10.0L * 0) / (10.0L + 0.5L)));
  EXPECT_EQ(plant.N(), 1);
}

// A second plant without delay gets the same inputs and serves as the reference: the delayed
// output must be its output, shifted by 30 steps.
TEST(Plant, DefaultDelayHoldsThirtySteps) {
  const LoopSettings settings{0.5, 3};
  TObj delayed(1.23, 145, 15, settings);
  TObj undelayed(1.23, 145, 0, settings);
  ASSERT_EQ(delayed.D(), 30);
  std::vector<long double> direct;
  for (int n = 1; n <= 100; ++n) {
    // The input changes at every step, from 1.25 up to 26, so a shift by the wrong number of steps
    // shows up. Multiples of 0.25 are exact in double.
    const double x = 1.0 + 0.25 * n;
    direct.push_back(undelayed.Step(x));
    const long double out = delayed.Step(x);
    if (n <= 30) {
      EXPECT_EQ(out, 0) << "step " << n;
    } else {
      // The vector counts from 0 and the steps from 1, so step n with a delay of 30 matches index
      // n - 30 - 1; step 100 matches index 69.
      EXPECT_TRUE(SameBits(out, direct[n - 31])) << "step " << n;  // step 31 returns Y[1]
    }
  }
}

// -15 / 0.5 gives -30 periods, so step n asks for value n + 30, which has not been calculated yet
// and reads as 0.
TEST(Plant, NegativeDelayKeepsTheOutputAtRest) {
  TObj plant(1.23, 145, -15, LoopSettings{0.5, 3});
  EXPECT_EQ(plant.D(), -30);
  for (int n = 1; n <= 50; ++n) EXPECT_EQ(plant.Step(1), 0);
}

// --- criterion ------------------------------------------------------------

// With the output at rest the error is -1 at every step, so the criterion is
// sum over j = 1..M of (j dT)^Alfa dT: every term and partial sum is exact.
long double RestSum(int M, double dT, int Alfa) {
  long double sum = 0;
  // The cast makes the power and the product extended. For dT = 0.5 and Alfa = 3 the last of 600
  // terms is 300^3 * 0.5 = 13500000, still exact, which is why the callers can compare with plain
  // equality.
  for (int j = 1; j <= M; ++j) sum += std::pow(static_cast<long double>(j) * dT, Alfa) * dT;
  return sum;
}

TEST(Criterion, DefaultTaskAddsSixHundredTerms) {
  const LoopSettings settings{0.5, 3};
  // Kp = 0 on the setpoint channel: nothing reaches the plant.
  EXPECT_EQ(QualityCriterion(1.23, 145, 15, 0, 100, 300, 1, 0, settings), RestSum(600, 0.5, 3));
  // The same sum in closed form: the cubes of 1 to 600 add up to 180300^2, and 0.5^3 * 0.5 = 1/16
  // of that is 2031755625. This keeps the test independent of RestSum.
  EXPECT_EQ(QualityCriterion(1.23, 145, 15, 0, 100, 300, 1, 0, settings), 2031755625.0L);
  // A negative delay keeps the output at rest whatever the controller does.
  EXPECT_EQ(QualityCriterion(1.23, 145, -15, 5.5, 100, 300, 1, 0, settings), RestSum(600, 0.5, 3));
  // Exponent 0: the plain integral, 600 periods of 0.5.
  EXPECT_EQ(QualityCriterion(1.23, 145, 15, 0, 100, 300, 1, 0, LoopSettings{0.5, 0}), 300.0L);
  // With exponent 1 each term is j * 0.25, and 180300 * 0.25 = 45075.
  EXPECT_EQ(QualityCriterion(1.23, 145, 15, 0, 100, 300, 1, 0, LoopSettings{0.5, 1}), 45075.0L);
}

// After 600 steps the time is exactly 300, which is not yet greater than the stop time, so one
// more step follows. The plant's own count must agree, as the loop steps it once per step.
TEST(Criterion, DefaultTaskMakesSixHundredAndOneSteps) {
  const LoopSettings settings{0.5, 3};
  TObj plant(1.23, 145, 15, settings);
  TReg controller(5.5, 100, settings);
  TSys loop(plant, controller, 1, 0, settings);
  int steps = 0;
  do {
    loop.Step();
    ++steps;
  } while (!(loop.Time() > 300));
  EXPECT_EQ(steps, 601);
  EXPECT_EQ(plant.N(), 601);
}

// Exponent 0 gives every moment the weight 1, so a zero result shows that the first step itself
// contributes nothing, not that a zero time weight hid it. With stop time 0.5 a second step is
// made, and it adds 1 * 0.5.
TEST(Criterion, StopTimeBelowThePeriodMakesOneStepAndAddsNothing) {
  for (double stop : {0.3, 0.0, -5.0}) {
    EXPECT_EQ(QualityCriterion(1.23, 145, 15, 0, 100, stop, 1, 0, LoopSettings{0.5, 0}), 0) << stop;
  }
  // One period more adds the first term.
  EXPECT_EQ(QualityCriterion(1.23, 145, 15, 0, 100, 0.5, 1, 0, LoopSettings{0.5, 0}), 0.5L);
}

// With Kp = 0 the controller adds nothing, so the plant in the loop sees only the disturbance of 1
// and must match a separate plant fed with 1.
TEST(Criterion, KpZeroOnTheDisturbanceChannelIsTheOpenLoopResponse) {
  const LoopSettings settings{0.5, 3};
  TObj plant(1.23, 145, 15, settings);
  TReg controller(0, 100, settings);
  TSys loop(plant, controller, 0, 1, settings);
  TObj open(1.23, 145, 15, settings);
  for (int n = 1; n <= 200; ++n) {
    loop.Step();
    // The separate plant advances inside the assertion, once per pass, so it stays in step with
    // the loop.
    ASSERT_TRUE(SameBits(loop.Y(), open.Step(1))) << "step " << n;
    if (n <= 30) {
      ASSERT_EQ(loop.E(), 0) << "the delay has not passed at step " << n;
    }
  }
  // The response has really started by now, so the comparison above was not merely between zeros.
  EXPECT_GT(loop.Y(), 0);
}

// Objects built without explicit settings take the shared ones at construction. The test changes
// those between building and stepping; the loop must keep 0.1, while a plant built afterwards gets
// 0.7.
TEST(Criterion, EachLoopKeepsThePeriodItWasBuiltWith) {
  SimulationSettings() = LoopSettings{0.1, 2};
  TObj plant(1.23, 145, 15);
  TReg controller(5.5, 100);
  TSys loop(plant, controller, 1, 0);
  const long double before = QualityCriterion(1.23, 145, 15, 5.5, 100, 50, 1, 0);
  // A drawing that builds its loops with another period changes nothing here.
  SimulationSettings() = LoopSettings{0.7, 5};
  TObj other(1.23, 145, 15);
  // 15 / 0.7 is about 21.43, so the new period gives 21, against 150 for the plant built with 0.1.
  EXPECT_EQ(other.D(), 21);
  long double expected = 0;
  for (int n = 0; n < 10; ++n) {
    loop.Step();
    // Time is built up by repeated addition, so the expected value is too. The double 0.1 is not
    // exact, and 10 * 0.1 in one operation could end in other bits.
    expected += 0.1;
  }
  EXPECT_TRUE(SameBits(loop.Time(), expected));
  EXPECT_EQ(plant.D(), 150);
  EXPECT_TRUE(SameBits(QualityCriterion(1.23, 145, 15, 5.5, 100, 50, 1, 0, LoopSettings{0.1, 2}), before));
  // The settings are shared by the whole process, so the defaults must be put back or later tests
  // that build loops without settings would depend on the order of the run.
  SimulationSettings() = LoopSettings{};
}

// --- faults ---------------------------------------------------------------

template <class Fault>
void ExpectCriterionFault(const Task& t, const char* message) {
  SCOPED_TRACE(t.name);
  try {
    QualityCriterion(t.Kobj, t.Tobj, t.Delay, t.Kp, t.Tp, t.StopTime, t.Z, t.V, LoopSettings{t.dT, t.Alfa});
    // Reached only when the criterion returns normally. ADD_FAILURE throws nothing by default and
    // does not return, so the pending-fault check at the end still runs.
    ADD_FAILURE() << "no fault";
  } catch (const Fault& e) {
    EXPECT_STREQ(e.what(), message);
  } catch (const std::exception& e) {
    ADD_FAILURE() << "wrong fault: " << e.what();
  }
  // Raising the error must also use up the fault: nothing may remain pending for the next
  // calculation.
  EXPECT_EQ(PendingFpFaults(), 0);
}

// The tests compare these texts exactly with what(), so a change of wording in the error classes
// has to be made here too.
const char kZeroDivide[] = "Floating point division by zero";
const char kInvalid[] = "Invalid floating point operation";
const char kOverflow[] = "Floating point overflow";

TEST(Faults, ArithmeticFaultsOfTheTask) {
  // Period 0: Delay / dT when the plant is built (0 / 0 without a delay).
  ExpectCriterionFault<EZeroDivide>({"dT 0", 1.23, 145, 15, 5.5, 100, 300, 1, 0, 0, 3}, kZeroDivide);
  // Without a delay the quotient is 0 / 0, an invalid operation and not a division by zero; the
  // pairs below differ in the same way.
  ExpectCriterionFault<EInvalidOp>({"dT 0 no delay", 1.23, 145, 0, 5.5, 100, 300, 1, 0, 0, 3}, kInvalid);
  // Tp 0 at the first controller step: S / 0, or 0 / 0 while the error is still 0.
  ExpectCriterionFault<EZeroDivide>({"Tp 0", 1.23, 145, 15, 5.5, 0, 300, 1, 0, 0.5, 3}, kZeroDivide);
  // Kp = 0 does not avoid the fault, because the sum is still divided by Tp.
  ExpectCriterionFault<EZeroDivide>({"Tp 0 Kp 0", 1.23, 145, 15, 0, 0, 300, 1, 0, 0.5, 3}, kZeroDivide);
  ExpectCriterionFault<EInvalidOp>({"Tp 0 disturbance", 1.23, 145, 15, 5.5, 0, 300, 0, 1, 0.5, 3}, kInvalid);
  // T + dT = 0 at the first plant step.
  ExpectCriterionFault<EZeroDivide>({"T+dT 0", 1.23, -0.5, 15, 5.5, 100, 300, 0, 1, 0.5, 3}, kZeroDivide);
  // On the setpoint channel the plant's first input is still 0, so its numerator is 0 too and 0 /
  // 0 results; the disturbance of 1 above makes it nonzero.
  ExpectCriterionFault<EInvalidOp>({"T+dT 0 setpoint", 1.23, -0.5, 15, 5.5, 100, 300, 1, 0, 0.5, 3}, kInvalid);
  // A negative exponent: 0 to a negative power at the first loop step.
  ExpectCriterionFault<EZeroDivide>({"Alfa -1", 1.23, 145, 15, 5.5, 100, 300, 1, 0, 0.5, -1}, kZeroDivide);
  // A huge exponent: the weight itself leaves the extended range.
  ExpectCriterionFault<EOverflow>({"Alfa 32767", 1.23, 145, 15, 5.5, 100, 300, 1, 0, 0.5, 32767}, kOverflow);
}

TEST(Faults, DivergenceReportsTheFirstFaultNotALaterOne) {
  // Positive feedback: the values grow until X no longer fits in a double.
  // Left unchecked, infinities would go on to raise invalid operations.
  const Task diverging{"diverging", 1.23, 145, 15, -1000, 100, 5000, 1, 0, 0.5, 3};
  ExpectCriterionFault<EOverflow>(diverging, kOverflow);

  const LoopSettings settings{0.5, 3};
  TObj plant(1.23, 145, 15, settings);
  TReg controller(-1000, 100, settings);
  TSys loop(plant, controller, 1, 0, settings);
  int steps = 0;
  try {
    // The counter rises only after a step that returned, so on the overflow it holds the number of
    // good steps.
    for (; steps < 10000; ++steps) loop.Step();
    ADD_FAILURE() << "no overflow";
  } catch (const EOverflow&) {
    // A hand-over to double overflowed: the extended values are still finite.
    EXPECT_TRUE(std::isfinite(loop.X()) && std::isfinite(loop.E()));
    // One of the two values exceeds the largest double, about 1.8e308, while extended still holds
    // it: the conversion overflowed, not the loop's arithmetic.
    EXPECT_GT(std::max(std::fabs(loop.X()), std::fabs(loop.E())), static_cast<long double>(DBL_MAX));
  }
  // The overflow must come from growth over many steps, not from a fault at the start.
  EXPECT_GT(steps, 100);
}

// --- capacity ---------------------------------------------------------------

TEST(Capacity, TheLastStepThatFitsAndTheFirstThatDoesNot) {
  // Exponent 0 and Kp = 0 make every term 0.5, so 250000 terms give exactly 125000. Half a unit of
  // time more means 250001 periods and thus 250002 steps, one beyond the capacity.
  const LoopSettings settings{0.5, 0};
  // 125 000 / 0.5 = 250 000 periods: 250 001 steps, exactly the capacity.
  EXPECT_EQ(QualityCriterion(1.23, 145, 15, 0, 100, 125000, 1, 0, settings), 125000.0L);
  try {
    QualityCriterion(1.23, 145, 15, 0, 100, 125000.5, 1, 0, settings);
    ADD_FAILURE() << "no capacity error";
  } catch (const ECapacityError& e) {
    EXPECT_EQ(e.limit(), ECapacityError::Limit::kSteps);
    EXPECT_STREQ(e.what(),
                 "Перевищено ємність моделі об'єкта: симуляція до часу 125000.5 з періодом квантування 0.5 "
                 "потребує 250002 кроків, а модель вміщує не більше 250001. Зменшіть час симуляції або "
                 "збільшіть період квантування.");
  }
}

TEST(Capacity, ErrorsNameTheLimitAndWhatToChange) {
  struct Case {
    const char* name;
    double Delay, Kp, StopTime, dT;
    const char* message;
  };
  // Step counts are the periods plus one: 300 / 0.001 gives 300001. For the last row -200000 / 0.5
  // is 400000 periods ahead, so step 1 already needs value 1 + 400000 = 400001.
  const Case cases[] = {
      {"short period", 15, 5.5, 300, 0.001,
       "Перевищено ємність моделі об'єкта: симуляція до часу 300 з періодом квантування 0.001 потребує "
       "300001 кроків, а модель вміщує не більше 250001. Зменшіть час симуляції або збільшіть період "
       "квантування."},
      // Time runs backwards and never passes the stop time: the capacity ends it.
      {"negative period", 0, 0, 300, -0.5,
       "Перевищено ємність моделі об'єкта: з від'ємним періодом квантування -0.5 модельний час ніколи не "
       "перевищить час симуляції 300, а модель вміщує не більше 250001 кроків. Задайте додатний період "
       "квантування."},
      // Here the delay turns negative too and reads ahead first; the period is the cause.
      {"negative period with delay", 15, 5.5, 300, -0.5,
       "Перевищено ємність моделі об'єкта: з від'ємним періодом квантування -0.5 модельний час ніколи не "
       "перевищить час симуляції 300, а модель вміщує не більше 250001 кроків. Задайте додатний період "
       "квантування."},
      {"negative delay", -200000, 5.5, 300, 0.5,
       "Перевищено ємність моделі об'єкта: від'ємне запізнювання у 400000 періодів потребує на кроці 1 "
       "значення з номером 400001, а модель вміщує не більше 250001. Зменшіть час симуляції, збільшіть "
       "період квантування або задайте невід'ємне запізнювання."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      QualityCriterion(1.23, 145, c.Delay, c.Kp, 100, c.StopTime, 1, 0, LoopSettings{c.dT, 3});
      ADD_FAILURE() << "no capacity error";
    } catch (const ECapacityError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
  // A capacity error is a general error: the methods catch and log it.
  EXPECT_THROW(QualityCriterion(1.23, 145, 15, 5.5, 100, 300, 1, 0, LoopSettings{0.001, 3}), EAppError);
}

// A run of 300001 steps may not be refused before its steps are considered: a fault that comes
// before the limit is the one to report.
TEST(Capacity, AFaultBeforeTheCapacityRunsOutWins) {
  // Tp = 0 faults at the first step of a run that would also be too long.
  ExpectCriterionFault<EZeroDivide>({"Tp 0 too long", 1.23, 145, 15, 5.5, 0, 300, 1, 0, 0.001, 3}, kZeroDivide);
}

// Stepping the plant directly involves no stop time or period to quote, so the message is the
// general one. The refused step must not raise the count, which stays at the capacity.
TEST(Capacity, ARefusedStepLeavesThePlantAsItWas) {
  TObj plant(1, 10, 0, LoopSettings{0.5, 3});
  long double last = 0;
  for (int n = 0; n < kPlantStepCapacity; ++n) last = plant.Step(1);
  try {
    plant.Step(1);
    ADD_FAILURE() << "no capacity error";
  } catch (const ECapacityError& e) {
    EXPECT_STREQ(e.what(),
                 "Перевищено ємність моделі об'єкта: вона вміщує не більше 250001 кроків симуляції. Зменшіть "
                 "час симуляції або збільшіть період квантування.");
  }
  EXPECT_EQ(plant.N(), kPlantStepCapacity);
  EXPECT_GT(last, 0);
}

}  // namespace
}  // namespace veltrane::looptuner
