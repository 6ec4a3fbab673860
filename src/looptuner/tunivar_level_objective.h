// SPDX-License-Identifier: GPL-3.0-or-later
// Tunivar's objective for the level lines: the quality criterion of the
// task's loop as a function of the controller setting (Kp, Tp).
#pragma once

#include <string>

#include "looptuner/tuning.h"
#include "shell/plot_math/level_lines.h"

namespace veltrane::looptuner {

// Each worker evaluates QualityCriterion for the task's plant, stop time and
// channel with the task's own period and exponent, Kp horizontal and Tp
// vertical. Its loops carry those settings themselves: the module settings
// that a running search reads are never touched.
plot::LevelObjective CriterionLevelObjective(const TuningTask& task);
// What names that objective: the task's values that the criterion reads,
// exactly; two tasks with the same identity have the same criterion.
std::string CriterionIdentity(const TuningTask& task);

}  // namespace veltrane::looptuner
