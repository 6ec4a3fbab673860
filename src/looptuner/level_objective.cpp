/*
 * Evaluates the quality criterion of a tuning task over the plane of Kp and Tp, and builds a text
 * key from the task fields that evaluation reads.
 */
#include "looptuner/level_objective.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <memory>

#include "looptuner/toolbox.h"

namespace veltrane::looptuner {
namespace {

class CriterionFunction final : public plot::LevelFunction {
 public:
  explicit CriterionFunction(const TuningTask& task) : task_(task), loop_{task.dT, task.Alfa} {}
  long double Value(long double Kp, long double Tp) override {
    // The loop takes its setting in double; beyond that range it has none.
    constexpr long double kLargest = std::numeric_limits<double>::max();
    // The negated form also catches NaN, for which each comparison is false.
    if (!(std::fabs(Kp) <= kLargest && std::fabs(Tp) <= kLargest)) return std::numeric_limits<long double>::quiet_NaN();
    return QualityCriterion(task_.Kobj, task_.Tobj, task_.Delay, static_cast<double>(Kp), static_cast<double>(Tp),
                            task_.StopTime, task_.Z, task_.V, loop_);
  }

 private:
  const TuningTask task_;
  const LoopSettings loop_;
};

}  // namespace

plot::LevelObjective CriterionLevelObjective(const TuningTask& task) {
  // The lambda holds its own copy of the task, and each call builds a separate evaluator.
  return [task] { return std::make_unique<CriterionFunction>(task); };
}

std::string CriterionIdentity(const TuningTask& task) {
  std::string identity;
  char text[64];
  // Kp and Tp stay out because they are the arguments of Value; a further task field used there
  // must join this key.
  for (const double value : {task.Kobj, task.Tobj, task.Delay, task.StopTime, task.dT, task.Z, task.V}) {
    // Hex without a precision is exact, so unequal values give different texts: 1.5 becomes
    // 1.8p+0.
    const std::to_chars_result end = std::to_chars(text, text + sizeof text, value, std::chars_format::hex);
    identity.append(text, end.ptr);
    identity += ' ';
  }
  identity += std::to_string(task.Alfa);
  return identity;
}

}  // namespace veltrane::looptuner
