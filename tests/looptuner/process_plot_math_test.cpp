// SPDX-License-Identifier: GPL-3.0-or-later
// The transient plot's arithmetic: axes, sampling, ticks and read-out,
// checked against the worked examples and against a simulation of the two
// loops written out here.
#include "looptuner/process_plot_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <typeinfo>
#include <vector>

#include "looptuner/toolbox.h"
#include "process_task.h"
#include "shell/core/errors.h"
#include "shell/core/fpfault.h"
#include "shell/core/numtext.h"

namespace veltrane::looptuner {
namespace {

using testing::DefaultTask;

std::vector<std::string> Texts(const std::vector<long double>& values) {
  std::vector<std::string> texts;
  for (const long double v : values) texts.push_back(FormatGeneral(v));
  return texts;
}

// One loop as the model describes it, in its plainest form: the whole
// history kept, each operation in extended with the double hand-overs
// spelled out, at the column period.
struct ReferenceLoop {
  ReferenceLoop(const TuningTask& task, double gain, double integralTime, double period)
      : h(period), K(task.Kobj), T(task.Tobj), Kp(gain), Tp(integralTime), Z(task.Z), V(task.V) {
    D = static_cast<long long>(std::nearbyint(static_cast<long double>(task.Delay) / h));
  }
  void Step() {
    const double x = static_cast<double>(V - U);
    history.push_back((static_cast<long double>(K) * x * h + static_cast<long double>(T) * history.back()) /
                      (static_cast<long double>(T) + h));
    const long long n = static_cast<long long>(history.size()) - 1;
    // Before the delay has passed, and for a negative delay, the slot read
    // is still at rest.
    out = n - D < 0 || n - D > n ? 0 : history[static_cast<std::size_t>(n - D)];
    const double e = static_cast<double>(out - Z);
    S = static_cast<double>(S + static_cast<long double>(e) * h);
    U = Kp * (e + static_cast<long double>(S) / Tp);
  }
  double h, K, T, Kp, Tp;
  long double Z, V;
  long long D = 0;
  std::vector<long double> history{0.0L};
  double S = 0;
  long double out = 0, U = 0;
};

// The samples the plot must take for a picture `width` wide whose time axis
// ends at `tMax`: one per column, read before each step.
std::vector<ProcessSample> ReferenceSamples(const TuningTask& task, bool withResult, int width, double tMax) {
  const double scaleT = static_cast<double>((width - 80) / static_cast<long double>(tMax));
  const double h = static_cast<double>(1 / static_cast<long double>(scaleT));
  ReferenceLoop before(task, task.Kp, task.Tp, h), after(task, task.KpOpt, task.TpOpt, h);
  std::vector<ProcessSample> samples;
  for (long double t = 0; t <= tMax; t = t + h) {
    const long double column = std::nearbyint(t * scaleT) + 60;  // halves to even
    samples.push_back(
        {static_cast<int>(column), static_cast<double>(before.out), withResult ? static_cast<double>(after.out) : 0.0});
    before.Step();
    if (withResult) after.Step();
  }
  return samples;
}

// --- the time axis ---------------------------------------------------------

struct TimeAxisCase {
  double stopTime;
  const char* tMax;
  const char* stepT;
  std::vector<std::string> labels;
};

TEST(ProcessTimeAxis, StopTimeRoundedUpToTenGridSteps) {
  const TimeAxisCase cases[] = {
      {300, "300", "30", {"0", "30", "60", "90", "120", "150", "180", "210", "240", "270", "300"}},
      {237, "240", "24", {"0", "24", "48", "72", "96", "120", "144", "168", "192", "216", "240"}},
      {0.5, "0.5", "0.05", {"0", "0.05", "0.1", "0.15", "0.2", "0.25", "0.3", "0.35", "0.4", "0.45", "0.5"}},
  };
  for (const TimeAxisCase& c : cases) {
    SCOPED_TRACE(c.stopTime);
    ProcessView view;
    const double h = SetTimeAxis(c.stopTime, 584, view);
    EXPECT_EQ(view.tMin, 0);
    EXPECT_EQ(FormatGeneral(view.tMax), c.tMax);
    EXPECT_EQ(FormatGeneral(view.stepT), c.stepT);
    EXPECT_EQ(view.scaleT, static_cast<double>(504 / static_cast<long double>(view.tMax)));
    EXPECT_EQ(h, static_cast<double>(1 / static_cast<long double>(view.scaleT)));
    view.yMin = -1;
    view.yMax = 1;
    view.stepY = 0.2L;
    view.scaleY = 100;
    const plot::PlotTicks ticks = ProcessTicks(view, 1e-3L);
    EXPECT_EQ(Texts(ticks.labelsX), c.labels);
    // Grid lines from 0 (under the axis) up to tMax at most.
    ASSERT_FALSE(ticks.gridX.empty());
    EXPECT_EQ(ticks.gridX.front(), 0);
    EXPECT_LE(ticks.gridX.back(), view.tMax);
    EXPECT_GE(ticks.gridX.size(), 10u);
  }
}

TEST(ProcessTimeAxis, NoNegativeTimeLabelWhateverTheAccuracy) {
  // A span far below the accuracy: a downward pass would label -0.0001 ...
  ProcessView view;
  SetTimeAxis(0.001, 584, view);
  view.yMin = 0;
  view.yMax = 1;
  view.stepY = 0.1L;
  view.scaleY = 100;
  const plot::PlotTicks ticks = ProcessTicks(view, 0.1L);
  ASSERT_FALSE(ticks.labelsX.empty());
  for (const long double t : ticks.labelsX) EXPECT_GE(t, 0);
  EXPECT_LE(ticks.labelsX.size(), static_cast<std::size_t>(plot::kMaxTicksPerPass));
}

TEST(ProcessTimeAxis, StopTimeThatIsNotPositiveIsRefusedWithOurMessage) {
  for (const double stopTime : {0.0, -5.0}) {
    TuningTask task = DefaultTask();
    task.StopTime = stopTime;
    // Refused whatever the area, before anything is computed.
    for (const int width : {584, 40}) {
      try {
        ComputeProcess(task, true, width, 300, 1e-3L);
        ADD_FAILURE() << "no error for stop time " << stopTime;
      } catch (const EAppError& error) {
        EXPECT_EQ(std::string(error.what()), "Перехідний процес не побудовано: час симуляції дорівнює " +
                                                 FormatGeneral(stopTime) +
                                                 ", а має бути більшим за нуль. Задайте додатний час симуляції.");
      }
    }
  }
}

TEST(ProcessTimeAxis, ScaleBeyondTheDoubleRangeIsAnOverflow) {
  ProcessView view;
  EXPECT_THROW(SetTimeAxis(1e-306, 584, view), EOverflow);
  EXPECT_EQ(view.scaleT, 0);  // nothing kept of a failed axis
}

// --- the sampling ------------------------------------------------------------

TEST(ProcessSampling, OneStepPerColumnAndTheDelayInWholeColumnPeriods) {
  // 584 pixels: 504 columns of 300 / 504 time units; a delay of 15 is 25.2
  // periods, so 25: steps 1..25 give 0, step 26 the first output.
  const std::optional<ProcessDrawing> drawing = ComputeProcess(DefaultTask(), true, 584, 300, 1e-3L);
  ASSERT_TRUE(drawing);
  const std::vector<ProcessSample>& samples = drawing->samples;
  ASSERT_EQ(samples.size(), 505u);
  for (std::size_t k = 0; k < samples.size(); ++k) ASSERT_EQ(samples[k].column, 60 + static_cast<int>(k)) << k;
  // Sample k + 1 is read after k steps.
  for (std::size_t k = 0; k <= 26; ++k) {
    EXPECT_EQ(samples[k].before, 0) << k;
    EXPECT_EQ(samples[k].after, 0) << k;
  }
  EXPECT_GT(samples[27].before, 0);
  EXPECT_GT(samples[27].after, 0);
  // The model agrees on the delay.
  const double h = static_cast<double>(1 / static_cast<long double>(drawing->view.scaleT));
  EXPECT_EQ(TObj(1.23, 145, 15, LoopSettings{h, 0}).D(), 25);
}

struct SamplingCase {
  const char* name;
  double Delay, Kp, Tp, KpOpt, TpOpt, StopTime, Z, V;
  int width;
  double Kobj = 1.23;
};

TuningTask TaskOf(const SamplingCase& c) {
  TuningTask task = DefaultTask();
  task.Kobj = c.Kobj;
  task.Delay = c.Delay;
  task.Kp = c.Kp;
  task.Tp = c.Tp;
  task.KpOpt = c.KpOpt;
  task.TpOpt = c.TpOpt;
  task.StopTime = c.StopTime;
  task.Z = c.Z;
  task.V = c.V;
  return task;
}

TEST(ProcessSampling, SamplesAreThoseOfBothLoopsAtTheColumnPeriod) {
  // clang-format off
  const SamplingCase cases[] = {
      {"default setpoint",    15,  5.5, 100, 1.8, 120, 300, 1, 0, 584},
      {"disturbance channel", 15,  5.5, 100, 1.8, 120, 300, 0, 1, 584},
      {"no delay",            0,   0.9, 80,  1.2, 60,  237, 1, 0, 700},
      {"negative delay",      -15, 5.5, 100, 1.8, 120, 300, 1, 0, 584},
      {"short span",          0.2, 2,   5,   1,   10,  0.5, 1, 0, 400},
      {"wide",                15,  1.1, 140, 0.5, 150, 500, 0, 1, 1920},
  };
  // clang-format on
  for (const SamplingCase& c : cases) {
    SCOPED_TRACE(c.name);
    const TuningTask task = TaskOf(c);
    for (const bool withResult : {true, false}) {
      const std::optional<ProcessDrawing> drawing = ComputeProcess(task, withResult, c.width, 300, 1e-3L);
      ASSERT_TRUE(drawing);
      const std::vector<ProcessSample> expected = ReferenceSamples(task, withResult, c.width, drawing->view.tMax);
      ASSERT_EQ(drawing->samples.size(), expected.size());
      for (std::size_t k = 0; k < expected.size(); ++k) {
        ASSERT_EQ(drawing->samples[k].column, expected[k].column) << k;
        ASSERT_EQ(drawing->samples[k].before, expected[k].before) << k;
        ASSERT_EQ(drawing->samples[k].after, expected[k].after) << k;
      }
    }
  }
}

TEST(ProcessSampling, BothCurvesStartAtRestAtTheOrigin) {
  const std::optional<ProcessDrawing> drawing = ComputeProcess(DefaultTask(), true, 584, 300, 1e-3L);
  ASSERT_TRUE(drawing);
  const ProcessSample& first = drawing->samples.front();
  EXPECT_EQ(first.column, *ProcessX(drawing->view, 0));
  EXPECT_EQ(first.before, 0);
  EXPECT_EQ(first.after, 0);
  // The value range always holds 0.
  EXPECT_LE(drawing->view.yMin, 0);
  EXPECT_GT(drawing->view.yMax, 0);
}

TEST(ProcessSampling, WithoutAResultOnlyTheTypedSettingIsSimulated) {
  // No search has set KpOpt, TpOpt: a loop with Tp = 0 would divide by zero.
  TuningTask task = DefaultTask();
  task.KpOpt = 0;
  task.TpOpt = 0;
  const std::optional<ProcessDrawing> drawing = ComputeProcess(task, false, 584, 300, 1e-3L);
  ASSERT_TRUE(drawing);
  EXPECT_FALSE(drawing->withResult);
  for (const ProcessSample& sample : drawing->samples) EXPECT_EQ(sample.after, 0);
  EXPECT_THROW(ComputeProcess(task, true, 584, 300, 1e-3L), EZeroDivide);
}

TEST(ProcessSampling, ResponseBeyondTheDoubleRangeIsAnOverflow) {
  TuningTask task = DefaultTask();
  task.Kp = 1e200;  // diverges within a few columns
  EXPECT_THROW(ComputeProcess(task, false, 584, 300, 1e-3L), EOverflow);
}

// The samples' bits and the extremes, or the class and message of the error.
std::string SamplingOutcome(const TuningTask& task, bool withResult, int width, bool checked) {
  try {
    ProcessView view;
    const double period = SetTimeAxis(task.StopTime, width, view);
    std::vector<ProcessSample> samples;
    const ResponseExtremes extremes = checked ? detail::SampleResponsesChecked(task, withResult, period, view, samples)
                                              : SampleResponses(task, withResult, period, view, samples);
    std::string outcome = FormatSignificant(extremes.lowest, 17) + " " + FormatSignificant(extremes.highest, 17);
    for (const ProcessSample& sample : samples) {
      outcome += " " + std::to_string(sample.column) + ":" + FormatSignificant(sample.before, 17) + "," +
                 FormatSignificant(sample.after, 17);
    }
    EXPECT_EQ(PendingFpFaults(), 0);
    return outcome;
  } catch (const EAppError& error) {
    return std::string(typeid(error).name()) + ": " + error.what();
  }
}

// The sampling reads the fault flags once at its end and samples again
// checked when one is set: the same samples, or the same first error, as
// the sampling checked throughout, also when the error comes many columns in.
TEST(ProcessSampling, AgreesWithTheSamplingCheckedThroughout) {
  // The error's class, "" for none.
  const std::pair<SamplingCase, const char*> cases[] = {
      {{"default", 15, 5.5, 100, 1.8, 120, 300, 1, 0, 584}, ""},
      {{"disturbance, wide", 15, 5.5, 100, 1.8, 120, 300, 0, 1, 1920}, ""},
      {{"loop 1 diverges, many columns in", 1, -1e4, 100, 1.8, 120, 300, 1, 0, 1920}, "Overflow"},
      {{"loop 2 diverges", 1, 5.5, 100, -1e4, 100, 300, 1, 0, 1920}, "Overflow"},
      {{"a hand-over beyond double", 15, 50, 100, 1.8, 120, 300, 0, 1, 1920, 1e300}, "Overflow"},
      {{"a sample beyond double", 15, 1e200, 100, 1.8, 120, 300, 1, 0, 584}, "Overflow"},
      {{"Tp = 0", 15, 5.5, 0, 1.8, 120, 300, 1, 0, 584}, "ZeroDivide"},
      {{"no result yet: 0 / 0", 15, 5.5, 100, 0, 0, 300, 0, 1, 584}, "Invalid"},
      {{"a tiny Tp explodes at once", 15, 5.5, 1e-300, 1.8, 120, 300, 1, 0, 584}, "Overflow"},
      {{"a delay read past the plant", -1e6, 5.5, 100, 1.8, 120, 300, 1, 0, 584}, "Capacity"},
  };
  for (const auto& [c, what] : cases) {
    SCOPED_TRACE(c.name);
    const TuningTask task = TaskOf(c);
    for (const bool withResult : {true, false}) {
      const std::string fast = SamplingOutcome(task, withResult, c.width, false);
      EXPECT_EQ(fast, SamplingOutcome(task, withResult, c.width, true)) << withResult;
      // Without a result only loop 1 runs.
      if (withResult || c.KpOpt == 1.8) {
        EXPECT_NE(fast.find(what), std::string::npos) << fast.substr(0, 80);
      }
    }
  }
}

TEST(ProcessSampling, BufferGrowsWithTheWidth) {
  // 12 000 pixels: 11 920 columns, beyond any fixed buffer of 10 000.
  const std::optional<ProcessDrawing> drawing = ComputeProcess(DefaultTask(), true, 12000, 300, 1e-3L);
  ASSERT_TRUE(drawing);
  ASSERT_EQ(drawing->samples.size(), 11921u);
  for (std::size_t k = 0; k < drawing->samples.size(); ++k)
    ASSERT_EQ(drawing->samples[k].column, 60 + static_cast<int>(k)) << k;
}

TEST(ProcessSampling, AreaWithoutAPlotAreaGivesNothing) {
  const int sizes[][2] = {{80, 300}, {584, 40}, {0, 0}, {-5, 300}};
  for (const auto& size : sizes) EXPECT_FALSE(ComputeProcess(DefaultTask(), true, size[0], size[1], 1e-3L));
  EXPECT_TRUE(ComputeProcess(DefaultTask(), true, 81, 41, 1e-3L));
}

// --- the value axis --------------------------------------------------------

TEST(ProcessValueAxis, ExtremesRoundedOutwardWithTenGridSteps) {
  // Responses between -0.21 and 1.37.
  ProcessView view;
  SetTimeAxis(300, 584, view);
  SetValueAxis({-0.21, 1.37}, 340, view);
  EXPECT_EQ(FormatGeneral(view.yMin), "-0.25");
  EXPECT_EQ(FormatGeneral(view.yMax), "1.4");
  EXPECT_EQ(FormatGeneral(view.stepY), "0.165");
  EXPECT_EQ(view.scaleY, static_cast<double>(300 / (static_cast<long double>(view.yMax) - view.yMin)));
  const plot::PlotTicks ticks = ProcessTicks(view, 1e-3L);
  EXPECT_EQ(Texts(ticks.labelsY), (std::vector<std::string>{"0", "0.165", "0.33", "0.495", "0.66", "0.825", "0.99",
                                                            "1.155", "1.32", "-0.165"}));
  // Grid lines at the same values but 0, where the axis lies.
  EXPECT_EQ(Texts(ticks.gridY),
            (std::vector<std::string>{"0.165", "0.33", "0.495", "0.66", "0.825", "0.99", "1.155", "1.32", "-0.165"}));
}

TEST(ProcessValueAxis, ResponsesIdenticallyZeroDrawAtOnce) {
  // Plant gain 0: the range is 0 to about 1E-100 and a label pass would walk
  // up to the accuracy by steps of 1E-101.
  TuningTask task = DefaultTask();
  task.Kobj = 0;
  const std::optional<ProcessDrawing> drawing = ComputeProcess(task, true, 584, 300, 1e-3L);
  ASSERT_TRUE(drawing);
  EXPECT_EQ(drawing->view.yMin, 0);
  EXPECT_GT(drawing->view.yMax, 0);
  EXPECT_LT(drawing->view.yMax, 1e-99);
  EXPECT_GT(drawing->view.scaleY, 0);
  const plot::PlotTicks& ticks = drawing->ticks;
  for (const auto* pass : {&ticks.gridX, &ticks.gridY, &ticks.labelsX, &ticks.labelsY})
    EXPECT_LE(pass->size(), 2u * plot::kMaxTicksPerPass);
}

// --- pixels and read-out ------------------------------------------------------

TEST(ProcessPixels, HalvesRoundToEven) {
  ProcessView view;
  view.tMax = 10;
  view.yMax = 10;
  view.scaleT = 1;
  view.scaleY = 1;
  const struct {
    long double value;
    std::int64_t x, y;
  } cases[] = {{2.5L, 62, 28}, {3.5L, 64, 26}, {0.5L, 60, 30}, {-0.5L, 60, 30}, {1.5L, 62, 28}, {2.4999L, 62, 28}};
  for (const auto& c : cases) {
    EXPECT_EQ(ProcessX(view, c.value), c.x) << FormatGeneral(c.value);
    EXPECT_EQ(ProcessY(view, c.value), c.y) << FormatGeneral(c.value);
  }
}

TEST(ProcessReadout, TimeAndValueUnderTheCursor) {
  ProcessView view;
  SetTimeAxis(300, 584, view);  // 1.68 pixels per time unit
  SetValueAxis({-0.21, 1.37}, 340, view);
  EXPECT_EQ(ReadoutTime(view, 60), 0.0);
  EXPECT_EQ(FormatPattern(*ReadoutTime(view, 228), "0.000"), "100.000");
  EXPECT_FALSE(ReadoutTime(view, 59));  // left of the plot area
  EXPECT_EQ(FormatPattern(ReadoutValue(view, 340, 320), "0.000"), "-0.250");
  EXPECT_EQ(FormatPattern(ReadoutValue(view, 340, 20), "0.000"), "1.400");
}

}  // namespace
}  // namespace veltrane::looptuner
