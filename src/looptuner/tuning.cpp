// SPDX-License-Identifier: GPL-3.0-or-later
#include "looptuner/tuning.h"

#include <cstdlib>
#include <new>

#include "shell/core/fpfault.h"
#include "shell/core/numtext.h"

namespace veltrane::looptuner {

// A value beyond the double range overflows when it is stored.
double TaskNumber(const std::string& text) {
  const long double value = ParseFloat(text);
  return FpChecked([&] { return static_cast<double>(value); });
}

std::int16_t TaskExponent(const std::string& text) {
  // Going through the unsigned type wraps instead of rejecting: 65535 becomes -1 and 70000 becomes
  // 4464.
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(ParseInteger(text)));
}

// Fields are written straight into the task, so a caller that needs all or nothing on a failed
// text must pass a copy.
void ReadTask(const TaskTexts& texts, TuningTask& task) {
  task.Kobj = TaskNumber(texts.Kobj);
  task.Tobj = TaskNumber(texts.Tobj);
  task.Delay = TaskNumber(texts.Delay);
  task.Alfa = TaskExponent(texts.Alfa);
  task.Kp = TaskNumber(texts.Kp);
  task.Tp = TaskNumber(texts.Tp);
  task.dT = TaskNumber(texts.dT);
  task.StopTime = TaskNumber(texts.StopTime);
  // Exactly one of Z and V is 1; both keep their old values when an earlier text raises.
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

// The blocks come from calloc, so they must go back through free, not delete[].
void TrajectoryStore::Free::operator()(long double* block) const { std::free(block); }

TrajectoryStore::Entries TrajectoryStore::Zeros(std::size_t count) {
  // A block this large is mapped afresh, and calloc knows its pages are
  // zero already; the bits of 0.0L are all zero.
  auto* block = static_cast<long double*>(std::calloc(count, sizeof(long double)));
  // calloc reports failure by null, which would otherwise surface only at the first access.
  if (block == nullptr) throw std::bad_alloc();
  return Entries(block);
}

TrajectoryStore::TrajectoryStore() : points_(Zeros(2 * kEntries)), values_(Zeros(kEntries)) {}

// k is not checked and must lie in 0..kEntries - 1; entry 3 occupies slots 6 and 7.
void TrajectoryStore::SetPoint(int k, long double Kp, long double Tp) {
  points_[2 * k] = Kp;
  points_[2 * k + 1] = Tp;
}

// The view holds raw pointers into this store; the 2 must match the stride used in SetPoint.
search::PointStoreView TrajectoryStore::View() { return {points_.get(), 2, values_.get(), kEntries}; }

TrajectoryStore& ProcessTrajectory() {
  static TrajectoryStore store;
  return store;
}

ControllerSetting EngineeringSetting(double Kobj, double Tobj, double Delay) {
  // With Kobj 2, Tobj 10 and Delay 5 the gain is 7 / 2 / 5 = 0.7 and the integral time 7.
  return FpChecked([&] {
    // The division by Kobj comes first, then by Delay.
    const long double gain = 0.7L * Tobj / Kobj / Delay;
    const long double integral = 0.7L * Tobj;
    // Narrowing inside the lambda puts an overflow to double under the same fault check.
    return ControllerSetting{static_cast<double>(gain), static_cast<double>(integral)};
  });
}

SettingTexts SuggestSettingTexts(const TuningTask& task, const SearchSettings& settings) {
  const ControllerSetting setting = EngineeringSetting(task.Kobj, task.Tobj, task.Delay);
  // The format can round, so texts read back may differ from the computed setting.
  return {FormatPattern(setting.Kp, settings.numberFormat), FormatPattern(setting.Tp, settings.numberFormat)};
}

}  // namespace veltrane::looptuner
