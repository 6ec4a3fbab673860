// SPDX-License-Identifier: GPL-3.0-or-later
// What Tunivar hands the window kit, in its window's words: Ukrainian, and
// Russian where the window has it.
#pragma once

#include "shell/frame/program_kit.h"

namespace veltrane::looptuner {

frame::ProgramKit TunivarKit();

}  // namespace veltrane::looptuner
