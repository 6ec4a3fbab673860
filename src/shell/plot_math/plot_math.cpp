// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/plot_math/plot_math.h"

#include <cmath>
#include <limits>

namespace veltrane::plot {

namespace {

// Decimal values such as 0.01 or 0.02 have no exact binary form: 0.01 times
// 10 three times gives 9.99999999999999999913, and 0.02 scaled to 20 comes
// out a unit in the last place short. Taken literally, the range 0.01 would
// then be scaled once more, and 0.02 would not count as on the grid of
// 0.005 and be moved a whole grid step. Comparisons that decide the grid
// and the direction therefore take values within 128 units in the last
// place as equal; that is far below the 15 digits of every bound text.
constexpr long double kGridTolerance = 0x1p-56L;

bool ReachesScale(long double d, long double limit) { return d >= limit * (1 - kGridTolerance); }

}  // namespace

long double RoundBound(int direction, long double value, long double range) {
  // 1. A zero range stands for 0.01.
  if (range == 0) range = 0.01L;
  long double d = std::fabs(range);
  // 2. Work on the magnitude.
  int sign = 1;
  if (!(value >= 0)) {
    sign = -1;
    value = -value;
  }
  // 3. Bring d into [10, 100), scaling value along. A range that is not a
  // finite number would never get there.
  int k = 0;
  bool scaledUp = false;
  if (std::isfinite(d)) {
    if (!ReachesScale(d, 10)) {
      scaledUp = true;
      do {
        value *= 10;
        d *= 10;
        ++k;
      } while (!ReachesScale(d, 10));
    } else {
      while (ReachesScale(d, 100)) {
        value /= 10;
        d /= 10;
        ++k;
      }
    }
  }
  // 4. Nearest integer (halves to even), then up to a multiple of 5. The
  // value may exceed every integer type, so this stays in extended.
  long double n = RoundHalfEven(value);
  const long double rest = std::fmod(n, 5.0L);
  if (rest != 0) n = n - rest + 5;
  // 5. Step back when rounding went the wrong way for the direction; the
  // tolerance scales with the value and, near 0, with the range.
  const long double tolerance = std::fmax(value, d) * kGridTolerance;
  const int t = direction * sign;
  if (t == -1 && value < n - tolerance) n -= 5;
  if (t == +1 && value > n + tolerance) n += 5;
  // 6. Undo the scaling.
  long double r = n;
  for (int i = 0; i < k; ++i) r = scaledUp ? r / 10 : r * 10;
  return sign == 1 ? r : -r;
}

namespace {

// The saturated form of a coordinate computed as `v` (before rounding).
int Saturate(long double v, std::optional<std::int64_t> exact) {
  if (exact) return ClampPixel(*exact);
  return v > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
}

}  // namespace

int GraphXClamped(const PlotAxes& axes, long double x) {
  return Saturate((x - axes.minX) * axes.scaleX, GraphX(axes, x));
}

int GraphYClamped(const PlotAxes& axes, long double y) {
  return Saturate((axes.maxY - y) * axes.scaleY, GraphY(axes, y));
}

void FixDegenerate(long double& min, long double& max, long double otherMin, long double otherMax) {
  if (min != max) return;
  if (min > 0) {
    min = 0;
  } else if (min < 0) {
    max = 0;
  } else if (otherMin != otherMax) {
    const long double h = std::fabs(otherMax - otherMin) / 2;
    min = -h;
    max = h;
  } else {
    min = -0.1L;
    max = 0.1L;
  }
}

void FitBounds(const TrajectorySource& source, PlotAxes& axes) {
  const int count = source.PointCount();
  long double minX = 0, maxX = 0, minY = 0, maxY = 0;
  if (count > 0) {
    minX = maxX = source.Horizontal(0);
    minY = maxY = source.Vertical(0);
  }
  for (int i = 1; i < count; ++i) {
    const long double x = source.Horizontal(i);
    const long double y = source.Vertical(i);
    if (x < minX) {
      minX = x;
    } else if (x > maxX) {
      maxX = x;
    }
    if (y < minY) {
      minY = y;
    } else if (y > maxY) {
      maxY = y;
    }
  }
  FixDegenerate(minX, maxX, minY, maxY);
  FixDegenerate(minY, maxY, minX, maxX);
  axes.minX = minX;
  axes.maxX = maxX;
  axes.minY = minY;
  axes.maxY = maxY;
}

long double GridStep(long double min, long double max) {
  return (RoundBound(+1, max, max - min) - RoundBound(-1, min, max - min)) / 10;
}

void RoundFittedPair(long double& min, long double& max) {
  const long double r = (max - min) / 10;
  min = RoundBound(-1, min, r);
  max = RoundBound(+1, max, r);
}

namespace {

// One tick pass: from `start`, by `delta`, while `inRun(t)`, keeping the t
// for which `keep(t)` holds; at most kMaxTicksPerPass visits.
template <typename Run, typename Keep>
void TickPass(std::vector<long double>& ticks, long double start, long double delta, Run inRun, Keep keep) {
  long double t = start;
  for (int visits = 0; visits < kMaxTicksPerPass && inRun(t); ++visits) {
    if (keep(t)) ticks.push_back(t);
    t += delta;
  }
}

}  // namespace

std::vector<long double> GridTicks(long double min, long double max, long double range, long double step) {
  std::vector<long double> ticks;
  TickPass(
      ticks, min > 0 ? RoundBound(-1, min, range) : step, step, [&](long double t) { return t <= max; },
      [&](long double t) { return t >= min; });
  TickPass(
      ticks, max < 0 ? RoundBound(+1, max, range) : -step, -step, [&](long double t) { return t >= min; },
      [&](long double t) { return t <= max; });
  return ticks;
}

std::vector<long double> LabelTicks(long double min, long double max, long double range, long double step,
                                    long double epsilon, bool fromMinAtZero) {
  std::vector<long double> ticks;
  const bool fromMin = min > 0 || (fromMinAtZero && min == 0);
  TickPass(
      ticks, fromMin ? RoundBound(-1, min, range) : 0, step, [&](long double t) { return t <= max + epsilon; },
      [&](long double t) { return t >= min; });
  TickPass(
      ticks, max < 0 ? RoundBound(+1, max, range) : -step, -step, [&](long double t) { return t >= min - epsilon; },
      [&](long double t) { return t <= max; });
  return ticks;
}

std::vector<long double> UpwardTicks(long double start, long double step, long double last, long double from) {
  std::vector<long double> ticks;
  TickPass(
      ticks, start, step, [&](long double t) { return t <= last; }, [&](long double t) { return t >= from; });
  return ticks;
}

}  // namespace veltrane::plot
