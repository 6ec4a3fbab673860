// SPDX-License-Identifier: GPL-3.0-or-later
// The figures of one simulated step response, from the loop model's own
// samples at the task's period.
#include <cmath>
#include <cstdint>
#include <vector>

#include "looptuner/setting_comparison.h"
#include "looptuner/toolbox.h"

namespace veltrane::looptuner {
namespace {

// What the loop gives after each step: the time after it, the output and
// the loop's error (output minus setpoint). Sample 0 is the rest state.
struct Sample {
  long double t, y, e;
};

// The time where the line between samples a and b reaches `level` of the
// value `value` picks from them.
template <class Value>
long double CrossingTime(const Sample& a, const Sample& b, long double level, Value value) {
  const long double va = value(a), vb = value(b);
  return a.t + (level - va) / (vb - va) * (b.t - a.t);
}

// The first time the normalised output y/Z reaches `fraction`, linear
// between samples, or kNotReached.
Figure FirstCrossing(const std::vector<Sample>& samples, long double Z, long double fraction) {
  const auto normalised = [Z](const Sample& s) { return s.y / Z; };
  for (std::size_t j = 1; j < samples.size(); ++j) {
    if (normalised(samples[j]) >= fraction) {
      return Figure::Number(CrossingTime(samples[j - 1], samples[j], fraction, normalised));
    }
  }
  return {Figure::Kind::kNotReached, 0};
}

// The last time the output is outside `target` +- `band`: where the line
// from the last sample outside to the next one meets the band's edge;
// kNotReached when the last sample is outside, 0 when none is.
Figure SettlingTime(const std::vector<Sample>& samples, long double target, long double band) {
  std::size_t last = samples.size();
  for (std::size_t j = samples.size(); j-- > 0;) {
    if (std::fabs(samples[j].y - target) > band) {
      last = j;
      break;
    }
  }
  if (last == samples.size()) return Figure::Number(0);
  if (last + 1 == samples.size()) return {Figure::Kind::kNotReached, 0};
  const Sample& outside = samples[last];
  const long double edge = outside.y > target ? target + band : target - band;
  return Figure::Number(CrossingTime(outside, samples[last + 1], edge, [](const Sample& s) { return s.y; }));
}

ResponseFigures Diverging() {
  const Figure diverges{Figure::Kind::kDiverges, 0};
  return {diverges, diverges, diverges, diverges, diverges, diverges, diverges, diverges, diverges, diverges};
}

}  // namespace

ResponseFigures MeasureStepResponse(const TuningTask& task, const ControllerSetting& setting) {
  // 1. Simulate as QualityCriterion does, with loop settings of this run's
  // own: step until Time passes StopTime, at least once. The samples are
  // those up to the stop time, whose errors the criterion adds.
  const LoopSettings settings{task.dT, task.Alfa};
  TObj plant(task.Kobj, task.Tobj, task.Delay, settings);
  TReg controller(setting.Kp, setting.Tp, settings);
  TSys loop(plant, controller, task.Z, task.V, settings);
  const long double stop = task.StopTime;
  std::vector<Sample> samples{{0, 0, 0 - loop.Z()}};
  std::int64_t steps = 0;
  try {
    do {
      loop.Step();
      ++steps;
      if (!(loop.Time() > stop)) samples.push_back({loop.Time(), loop.Y(), loop.E()});
    } while (!(loop.Time() > stop));
  } catch (const ECapacityError&) {
    // The criterion words it with the task's numbers; it fails the same way.
    QualityCriterion(task.Kobj, task.Tobj, task.Delay, setting.Kp, setting.Tp, task.StopTime, task.Z, task.V, settings);
    throw;
  } catch (const EMathError&) {
    // A loop that cannot make its first step has numbers it cannot start
    // with (a period, exponent, Tp or T + dT), which the criterion raises
    // as well; a later fault is a loop leaving the number range.
    if (steps == 0) throw;
    return Diverging();
  }

  // 2. The integrals, as rectangles at dT; the criterion is the loop's own.
  ResponseFigures figures;
  const long double dT = task.dT;
  long double iae = 0, ise = 0, itae = 0;
  for (std::size_t j = 1; j < samples.size(); ++j) {
    const long double e = samples[j].e;
    iae += std::fabs(e) * dT;
    ise += e * e * dT;
    itae += samples[j].t * std::fabs(e) * dT;
  }
  figures.iae = Figure::Number(iae);
  figures.ise = Figure::Number(ise);
  figures.itae = Figure::Number(itae);
  figures.criterion = Figure::Number(loop.I());

  // 3. The peak (the first sample of it) and the band around where the
  // output should end.
  const bool setpoint = task.Z != 0;
  const long double Z = task.Z;
  const auto size = [&](const Sample& s) { return setpoint ? s.y / Z : std::fabs(s.y); };
  const Sample* peak = &samples.front();
  for (const Sample& s : samples) {
    if (size(s) > size(*peak)) peak = &s;
  }
  figures.peak = Figure::Number(peak->y);
  figures.peakTime = Figure::Number(peak->t);
  const long double target = setpoint ? Z : 0;
  const long double band = 0.02L * (setpoint ? std::fabs(Z) : std::fabs(peak->y));
  figures.settling = SettlingTime(samples, target, band);
  figures.final = Figure::Number(setpoint ? samples.back().y - Z : samples.back().y);

  // 4. Rise and overshoot, on the setpoint channel only.
  if (setpoint) {
    const Figure t10 = FirstCrossing(samples, Z, 0.1L);
    const Figure t90 = FirstCrossing(samples, Z, 0.9L);
    figures.rise = t90.IsNumber() ? Figure::Number(t90.value - t10.value) : t90;
    figures.overshoot = Figure::Number(std::fmax(0.0L, (size(*peak) - 1) * 100));
  }
  return figures;
}

}  // namespace veltrane::looptuner
