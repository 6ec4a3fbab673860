// What Optimor hands the window kit, in Russian.
#pragma once

#include "shell/info/program_kit.h"

namespace veltrane::minimizer {

info::ProgramKit OptimorKit();

}  // namespace veltrane::minimizer
