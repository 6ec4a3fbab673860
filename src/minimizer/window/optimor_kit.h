// SPDX-License-Identifier: GPL-3.0-or-later
// What Optimor hands the window kit, in Russian.
#pragma once

#include "shell/frame/program_kit.h"

namespace veltrane::minimizer {

frame::ProgramKit OptimorKit();

}  // namespace veltrane::minimizer
