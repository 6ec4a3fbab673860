// SPDX-License-Identifier: GPL-3.0-or-later
#include "looptuner/process_plot_math.h"

#include <cmath>
#include <optional>
#include <string>

#include "looptuner/toolbox.h"
#include "shell/core/errors.h"
#include "shell/core/fpfault.h"
#include "shell/core/numtext.h"

namespace veltrane::looptuner {
namespace {

using plot::kMarginBottom;
using plot::kMarginLeft;
using plot::kMarginRight;
using plot::kMarginTop;

// A plant output as a sample stores it. The steps have checked the output
// is finite, so a conversion overflows exactly when its result is infinite.
double SampleValue(long double output) {
  const double value = static_cast<double>(output);
  if (std::isinf(value)) throw EOverflow();
  return value;
}

void CheckStopTime(double stopTime) {
  if (stopTime > 0) return;
  throw EAppError("Перехідний процес не побудовано: час симуляції дорівнює " + FormatGeneral(stopTime) +
                  ", а має бути більшим за нуль. Задайте додатний час симуляції.");
}

// The loop of one controller setting, its three parts built in place in
// the order plant, controller, loop, and released together.
struct ResponseLoop {
  ResponseLoop(const TuningTask& task, double Kp, double Tp, const LoopSettings& settings)
      : plant(task.Kobj, task.Tobj, task.Delay, settings),
        controller(Kp, Tp, settings),
        loop(plant, controller, task.Z, task.V, settings) {}
  TObj plant;
  TReg controller;
  TSys loop;
};

}  // namespace

plot::PlotAxes ProcessAxes(const ProcessView& view) {
  plot::PlotAxes axes;
  axes.minX = view.tMin;
  axes.maxX = view.tMax;
  axes.minY = view.yMin;
  axes.maxY = view.yMax;
  axes.scaleX = view.scaleT;
  axes.scaleY = view.scaleY;
  axes.stepX = view.stepT;
  axes.stepY = view.stepY;
  return axes;
}

// The double fields widen exactly, so the trajectory plot's mapping gives
// the same pixels as the formulas written out.
std::optional<std::int64_t> ProcessX(const ProcessView& view, long double t) {
  return plot::GraphX(ProcessAxes(view), t);
}

std::optional<std::int64_t> ProcessY(const ProcessView& view, long double y) {
  return plot::GraphY(ProcessAxes(view), y);
}

bool ProcessAreaDrawable(int width, int height) {
  return width > kMarginLeft + kMarginRight && height > kMarginTop + kMarginBottom;
}

double SetTimeAxis(double stopTime, int width, ProcessView& view) {
  CheckStopTime(stopTime);
  ClearFpFaults();
  // From 0 to the stop time, rounded on a tenth of the span.
  long double lowest = 0, highest = stopTime;
  plot::RoundFittedPair(lowest, highest);
  const double tMin = static_cast<double>(lowest);
  const double tMax = static_cast<double>(highest);
  const long double span = static_cast<long double>(tMax) - tMin;
  const long double stepT = span / 10;
  const long double rT = std::fabs(span);
  const double scaleT = static_cast<double>((width - kMarginLeft - kMarginRight) / rT);
  // The time one pixel column covers.
  const double h = static_cast<double>(1 / static_cast<long double>(scaleT));
  CheckFpFaults();
  view.tMin = tMin;
  view.tMax = tMax;
  view.stepT = stepT;
  view.scaleT = scaleT;
  return h;
}

namespace {

// The sampling, its loops stepped by `Stepping`:
// - Checked steps with TSys::Step, every sample checked as it is stored:
//   the first fault raises where it arises.
// - Unchecked steps with StepUnchecked and converts plainly; `clean`
//   receives false when a fault flag is set at the end, a sample was
//   infinite or a step threw ECapacityError, and the samples are then void.
struct Checked {
  static void Step(TSys& loop) { loop.Step(); }
  static double Value(long double output, bool&) { return SampleValue(output); }
};
struct Unchecked {
  static void Step(TSys& loop) { StepUnchecked(loop); }
  static double Value(long double output, bool& finite) {
    const double value = static_cast<double>(output);
    finite &= !std::isinf(value);
    return value;
  }
};

template <class Stepping>
ResponseExtremes Sample(const TuningTask& task, bool withResult, double period, const ProcessView& view,
                        std::vector<ProcessSample>& samples, bool& clean) {
  // Loop 1 from the typed setting, then loop 2 from the found one. Each
  // plant fixes its delay in whole column periods.
  const LoopSettings settings{period, 0};
  ResponseLoop before(task, task.Kp, task.Tp, settings);
  std::optional<ResponseLoop> after;
  if (withResult) after.emplace(task, task.KpOpt, task.TpOpt, settings);
  // One sample per column, read before the step: sample 1 is at rest.
  samples.clear();
  samples.reserve(static_cast<std::size_t>(std::fmax(view.scaleT * (view.tMax - view.tMin), 0)) + 2);
  ResponseExtremes extremes;
  auto meet = [&extremes](double value) {
    if (value < extremes.lowest) extremes.lowest = value;
    if (value > extremes.highest) extremes.highest = value;
  };
  bool finite = true;
  const plot::PlotAxes axes = ProcessAxes(view);
  const long double tMax = view.tMax;
  for (long double t = view.tMin; t <= tMax; t = t + period) {
    ProcessSample sample;
    sample.column = plot::ClampPixel(plot::GraphX(axes, t).value_or(0));
    sample.before = Stepping::Value(before.loop.Y(), finite);
    meet(sample.before);
    if (after) {
      sample.after = Stepping::Value(after->loop.Y(), finite);
      meet(sample.after);
    }
    samples.push_back(sample);
    Stepping::Step(before.loop);
    if (after) Stepping::Step(after->loop);
  }
  clean = finite;
  // Both loops are released here.
  return extremes;
}

}  // namespace

ResponseExtremes SampleResponses(const TuningTask& task, bool withResult, double period, const ProcessView& view,
                                 std::vector<ProcessSample>& samples) {
  // 1. Both loops unchecked, the flags read once at the end.
  ClearFpFaults();
  try {
    bool clean = false;
    const ResponseExtremes extremes = Sample<Unchecked>(task, withResult, period, view, samples, clean);
    if (clean && PendingFpFaults() == 0) return extremes;
  } catch (const ECapacityError&) {
    // Whether a fault came first, the checked sampling tells.
  }
  // 2. Something went wrong: the checked sampling raises the first error.
  ClearFpFaults();
  return detail::SampleResponsesChecked(task, withResult, period, view, samples);
}

namespace detail {
ResponseExtremes SampleResponsesChecked(const TuningTask& task, bool withResult, double period, const ProcessView& view,
                                        std::vector<ProcessSample>& samples) {
  bool clean = true;
  return Sample<Checked>(task, withResult, period, view, samples, clean);
}
}  // namespace detail

void SetValueAxis(const ResponseExtremes& extremes, int height, ProcessView& view) {
  ClearFpFaults();
  // Both bounds rounded with the tenth of the range met.
  long double lowest = extremes.lowest, highest = extremes.highest;
  plot::RoundFittedPair(lowest, highest);
  const double yMin = static_cast<double>(lowest);
  const double yMax = static_cast<double>(highest);
  const long double span = static_cast<long double>(yMax) - yMin;
  const long double stepY = span / 10;
  const long double rY = std::fabs(span);
  const double scaleY = static_cast<double>((height - kMarginTop - kMarginBottom) / rY);
  CheckFpFaults();
  view.yMin = yMin;
  view.yMax = yMax;
  view.stepY = stepY;
  view.scaleY = scaleY;
}

plot::PlotTicks ProcessTicks(const ProcessView& view, long double epsilon) {
  const long double rangeY = std::fabs(static_cast<long double>(view.yMax) - view.yMin);
  plot::PlotTicks ticks;
  // Time grid lines: up from 0 (the one at 0 lies under the axis).
  ticks.gridX = plot::UpwardTicks(0, view.stepT, view.tMax, view.tMin);
  // Value grid lines: both passes.
  ticks.gridY = plot::GridTicks(view.yMin, view.yMax, rangeY, view.stepY);
  // Time labels: up from 0 only, the last within epsilon beyond tMax.
  ticks.labelsX = plot::UpwardTicks(0, view.stepT, view.tMax + epsilon, view.tMin);
  // Value labels: both passes.
  ticks.labelsY = plot::LabelTicks(view.yMin, view.yMax, rangeY, view.stepY, epsilon, false);
  return ticks;
}

std::optional<ProcessDrawing> ComputeProcess(const TuningTask& task, bool withResult, int width, int height,
                                             long double epsilon) {
  CheckStopTime(task.StopTime);
  if (!ProcessAreaDrawable(width, height)) return std::nullopt;
  ProcessDrawing drawing;
  drawing.withResult = withResult;
  const double period = SetTimeAxis(task.StopTime, width, drawing.view);
  const ResponseExtremes extremes = SampleResponses(task, withResult, period, drawing.view, drawing.samples);
  SetValueAxis(extremes, height, drawing.view);
  drawing.ticks = ProcessTicks(drawing.view, epsilon);
  return drawing;
}

std::vector<double> SampleSettingResponse(const TuningTask& task, double Kp, double Tp, const ProcessDrawing& drawing) {
  // The column period as SetTimeAxis gives it.
  const double period = static_cast<double>(1 / static_cast<long double>(drawing.view.scaleT));
  ResponseLoop loop(task, Kp, Tp, LoopSettings{period, 0});
  std::vector<double> values;
  values.reserve(drawing.samples.size());
  for (std::size_t k = 0; k < drawing.samples.size(); ++k) {
    values.push_back(SampleValue(loop.loop.Y()));
    loop.loop.Step();
  }
  return values;
}

void FitValueAxis(const std::vector<std::vector<double>>& responses, int height, long double epsilon,
                  ProcessDrawing& drawing) {
  ResponseExtremes extremes;
  auto meet = [&extremes](double value) {
    if (value < extremes.lowest) extremes.lowest = value;
    if (value > extremes.highest) extremes.highest = value;
  };
  for (const ProcessSample& sample : drawing.samples) {
    meet(sample.before);
    if (drawing.withResult) meet(sample.after);
  }
  for (const std::vector<double>& response : responses) {
    for (const double value : response) meet(value);
  }
  SetValueAxis(extremes, height, drawing.view);
  drawing.ticks = ProcessTicks(drawing.view, epsilon);
}

std::optional<double> ReadoutTime(const ProcessView& view, int x) {
  const double t = (x - kMarginLeft) / view.scaleT + view.tMin;
  if (!(t >= 0)) return std::nullopt;
  return t;
}

long double ReadoutValue(const ProcessView& view, int height, int y) {
  return (height - y - kMarginBottom) / static_cast<long double>(view.scaleY) + view.yMin;
}

}  // namespace veltrane::looptuner
