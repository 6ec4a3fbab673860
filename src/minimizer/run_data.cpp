#include "minimizer/run_data.h"

#include <algorithm>
#include <vector>

#include "shell/core/numtext.h"

namespace veltrane::minimizer {
namespace {

// 10^e for e >= 0 by repeated squaring, then the reciprocal for e < 0: the
// integer power of the platform, exact up to 10^27.
long double IntPower10(int exponent) {
  long double result = 1;
  long double base = 10;
  for (unsigned e = static_cast<unsigned>(exponent < 0 ? -exponent : exponent); e != 0; e >>= 1) {
    if (e & 1u) result *= base;
    base *= base;
  }
  return exponent < 0 ? 1 / result : result;
}

// Zero-filled static storage: the pages are only committed when a run
// writes them.
TrajectoryStore theTrajectory{};

}  // namespace

TrajectoryStore& Trajectory() { return theTrajectory; }

std::string AccuracyItemText(int index) { return "1.0E-" + std::to_string(index + 1); }

SearchSettings InitialSettings() {
  SearchSettings settings;
  settings.variableCount = 0;
  settings.step = 0.2L;
  SetAccuracy(settings, kDefaultAccuracyIndex);
  settings.maxIterations = 10000;
  return settings;
}

void SetStep(SearchSettings& settings, std::string_view stepText) { settings.step = ParseFloat(stepText); }

void SetAccuracy(SearchSettings& settings, int index) {
  if (index < 0 || index >= static_cast<int>(AccuracyFormats.size())) index = kDefaultAccuracyIndex;
  settings.accuracy = IntPower10(-(index + 1));
  settings.numberFormat = std::string(AccuracyFormats[index]);
}

std::vector<std::string> VariableNames(int count) {
  std::vector<std::string> names;
  for (int i = 1; i <= count; ++i) names.push_back("x" + std::to_string(i));
  return names;
}

}  // namespace veltrane::minimizer
