// SPDX-License-Identifier: GPL-3.0-or-later
#include "looptuner/tunivar_level_objective.h"

#include <charconv>
#include <memory>

#include "looptuner/toolbox.h"
#include "looptuner/tuning_run.h"

namespace veltrane::looptuner {
namespace {

class CriterionFunction final : public plot::LevelFunction {
 public:
  explicit CriterionFunction(const TuningTask& task) : task_(task), loop_{task.dT, task.Alfa} {}
  long double Value(long double Kp, long double Tp) override {
    // Beyond the double range the setting overflows on its way into the
    // loop: an undefined point, as the methods see it.
    const long double setting[] = {Kp, Tp};
    return SettingCriterion(task_, loop_, setting);
  }

 private:
  const TuningTask task_;
  const LoopSettings loop_;
};

}  // namespace

plot::LevelObjective CriterionLevelObjective(const TuningTask& task) {
  return [task] { return std::make_unique<CriterionFunction>(task); };
}

std::string CriterionIdentity(const TuningTask& task) {
  std::string identity;
  char text[64];
  for (const double value : {task.Kobj, task.Tobj, task.Delay, task.StopTime, task.dT, task.Z, task.V}) {
    const std::to_chars_result end = std::to_chars(text, text + sizeof text, value, std::chars_format::hex);
    identity.append(text, end.ptr);
    identity += ' ';
  }
  identity += std::to_string(task.Alfa);
  return identity;
}

}  // namespace veltrane::looptuner
