// SPDX-License-Identifier: GPL-3.0-or-later
// The arithmetic of Tunivar's transient-response plot, free of any widget:
// the time axis scaled to the simulated span, one simulation step per pixel
// column for the loop with the typed setting and the loop with the found
// one, the value axis scaled to the extremes of both responses, the tick
// values, and the cursor read-out.
//
// The plot's loops are built with settings of their own (the column period,
// exponent 0); they never read or change the settings a running search uses.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "looptuner/tuning.h"
#include "shell/plot_math/plot_math.h"

namespace veltrane::looptuner {

// The last picture's axes. Bounds and scales are double, as they are
// stored; the grid steps are extended.
struct ProcessView {
  double tMin = 0, tMax = 0;      // time bounds; tMin is always 0
  double yMin = 0, yMax = 0;      // value bounds
  double scaleT = 0, scaleY = 0;  // pixels per time and per value unit; 0 until a picture exists
  long double stepT = 0, stepY = 0;
};

// The view as the shared drawing reads axes: time horizontal, value vertical.
plot::PlotAxes ProcessAxes(const ProcessView& view);

// round((t - tMin) * scaleT) + 60 and round((yMax - y) * scaleY) + 20, halves
// to even, in extended; nothing beyond the 64-bit range.
std::optional<std::int64_t> ProcessX(const ProcessView& view, long double t);
std::optional<std::int64_t> ProcessY(const ProcessView& view, long double y);

// One pixel column of the picture: the plant output of the loop with the
// typed setting (before) and with the found one (after) at its time.
struct ProcessSample {
  int column = 0;
  double before = 0;
  double after = 0;
};

// A picture needs a plot area: wider than the 80 pixels of the side
// margins and taller than the 40 of the top and bottom ones.
bool ProcessAreaDrawable(int width, int height);

// The time axis for a picture `width` pixels wide (a drawable one): 0 to the
// stop time rounded up, ten grid steps, the scale. Returns the column period
// h = 1 / scaleT. A stop time that is not positive raises EAppError with a
// message that says what to change; a scale beyond the double range raises
// the overflow fault.
double SetTimeAxis(double stopTime, int width, ProcessView& view);

// The extremes the sampling met, before any rounding.
struct ResponseExtremes {
  double lowest = 1E100;
  double highest = 1E-100;
};

// Both loops from rest, sampled before each step while t <= tMax, t going
// from tMin by `period` in extended; sample 1 is the state at rest. Without a
// result only the loop of the typed setting is built and `after` stays 0.
// Raises the first floating point fault of either loop (Tp = 0, a response
// beyond the double range), or ECapacityError. `samples` is refilled.
ResponseExtremes SampleResponses(const TuningTask& task, bool withResult, double period, const ProcessView& view,
                                 std::vector<ProcessSample>& samples);

namespace detail {
// SampleResponses in its plain form, for the differential test: every step
// and every sample checked as it is made, where SampleResponses reads the
// fault flags once after the sampling and samples again this way when one
// is set. The same samples, extremes and first error.
ResponseExtremes SampleResponsesChecked(const TuningTask& task, bool withResult, double period, const ProcessView& view,
                                        std::vector<ProcessSample>& samples);
}  // namespace detail

// The value axis for a picture `height` pixels high (a drawable one): the
// extremes rounded outward with RoundBound on a tenth of their range, ten
// grid steps, the scale.
void SetValueAxis(const ResponseExtremes& extremes, int height, ProcessView& view);

// Where the grid lines and labels go. Time: the upward passes only, from 0
// by stepT (the labels up to `epsilon` beyond tMax), so no time label is ever
// negative. Value: the trajectory plot's two passes each way.
plot::PlotTicks ProcessTicks(const ProcessView& view, long double epsilon);

// Everything one picture is drawn from.
struct ProcessDrawing {
  ProcessView view;
  std::vector<ProcessSample> samples;
  bool withResult = false;  // the curve of the found setting is drawn
  plot::PlotTicks ticks;
};

// The axes, the samples and the ticks of a drawing. A stop time that is not
// positive is refused first, whatever the area; an area that is not
// drawable then gives nothing (and divides by nothing). See the functions
// above for what each step raises.
std::optional<ProcessDrawing> ComputeProcess(const TuningTask& task, bool withResult, int width, int height,
                                             long double epsilon);

// A further setting's response on a drawing's time axis (a tuning rule's,
// say): the plant output at each of the drawing's samples, the loop built
// and stepped as SampleResponses builds and steps its two. Raises as they
// raise.
std::vector<double> SampleSettingResponse(const TuningTask& task, double Kp, double Tp, const ProcessDrawing& drawing);

// The value axis and ticks of `drawing` for a picture `height` pixels high
// redone to hold `responses` too, as if they had been sampled with the two.
void FitValueAxis(const std::vector<std::vector<double>>& responses, int height, long double epsilon,
                  ProcessDrawing& drawing);

// The read-out under image pixel (x, y) of a picture `height` pixels high:
// the time (computed as a double; nothing left of the plot area, where it
// is negative) and the value.
std::optional<double> ReadoutTime(const ProcessView& view, int x);
long double ReadoutValue(const ProcessView& view, int height, int y);

}  // namespace veltrane::looptuner
