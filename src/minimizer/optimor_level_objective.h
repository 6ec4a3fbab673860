// SPDX-License-Identifier: GPL-3.0-or-later
// Optimor's objective for the level lines: the typed formula of x1 and x2,
// the other variables held at the values the caller gives.
#pragma once

#include <string>
#include <vector>

#include "minimizer/optimor_run_data.h"
#include "shell/plot_math/level_lines.h"

namespace veltrane::minimizer {

// Each worker parses `formula` into an evaluator of its own with the
// variable list `variables` ("x1".."xn"); slot 0 takes the horizontal value,
// slot 1 the vertical one, slots 2..7 their values in `point`. A formula
// that does not parse leaves every point undefined, without a message box.
plot::LevelObjective FormulaLevelObjective(std::string formula, std::vector<std::string> variables,
                                           const PointVector& point = {});

}  // namespace veltrane::minimizer
