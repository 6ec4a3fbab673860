/*
 * Turns the input texts into the numbers a run works from and derives a starting controller
 * setting from the plant's values. SuggestSettingTexts reads Kobj, Tobj and Delay from the task,
 * so ReadTask or its caller must have filled them first.
 */
#include "looptuner/tuning.h"

#include "shell/core/fpfault.h"
#include "shell/core/numtext.h"

namespace veltrane::looptuner {

// A value beyond the double range overflows when it is stored.
double TaskNumber(const std::string& text) {
  const long double value = ParseFloat(text);
  return FpChecked([&] { return static_cast<double>(value); });
}

std::int16_t TaskExponent(const std::string& text) {
  // Values outside the 16-bit range wrap instead of raising: 65535 becomes -1 and 65539 becomes 3.
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(ParseInteger(text)));
}

void ReadTask(const TaskTexts& texts, TuningTask& task) {
  task.Kobj = TaskNumber(texts.Kobj);
  task.Tobj = TaskNumber(texts.Tobj);
  task.Delay = TaskNumber(texts.Delay);
  task.Alfa = TaskExponent(texts.Alfa);
  task.Kp = TaskNumber(texts.Kp);
  task.Tp = TaskNumber(texts.Tp);
  task.dT = TaskNumber(texts.dT);
  task.StopTime = TaskNumber(texts.StopTime);
  // Both steps come from one flag, so exactly one of Z and V is 1.
  task.Z = texts.setpointChannel ? 1 : 0;
  task.V = texts.setpointChannel ? 0 : 1;
}

SearchSettings TunivarSearchSettings() {
  SearchSettings settings;
  settings.variableCount = 0;
  settings.step = 1.0L;
  run::SetAccuracy(settings, kAccuracyList, kDefaultAccuracyItem);
  settings.maxIterations = run::kInitialIterationLimit;
  return settings;
}

TrajectoryStore::TrajectoryStore() : points_(2 * kEntries, 0.0L), values_(kEntries, 0.0L) {}

void TrajectoryStore::SetPoint(int k, long double Kp, long double Tp) {
  // Pairs are interleaved: entry 3 occupies slots 6 and 7. The entry's criterion stays as it was.
  points_[2 * k] = Kp;
  points_[2 * k + 1] = Tp;
}

search::PointStoreView TrajectoryStore::View() { return {points_.data(), 2, values_.data(), kEntries}; }

TrajectoryStore& ProcessTrajectory() {
  static TrajectoryStore store;
  return store;
}

ControllerSetting EngineeringSetting(double Kobj, double Tobj, double Delay) {
  return FpChecked([&] {
    // The division by Kobj comes first, then by Delay.
    const long double gain = 0.7L * Tobj / Kobj / Delay;
    const long double integral = 0.7L * Tobj;
    // Narrowing inside the checked call lets a gain beyond the double range fault here. Kobj 2,
    // Tobj 10, Delay 1 give 3.5 and 7.
    return ControllerSetting{static_cast<double>(gain), static_cast<double>(integral)};
  });
}

SettingTexts SuggestSettingTexts(const TuningTask& task, const SearchSettings& settings) {
  const ControllerSetting setting = EngineeringSetting(task.Kobj, task.Tobj, task.Delay);
  return {FormatPattern(setting.Kp, settings.numberFormat), FormatPattern(setting.Tp, settings.numberFormat)};
}

}  // namespace veltrane::looptuner
