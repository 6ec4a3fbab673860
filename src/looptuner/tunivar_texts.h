// SPDX-License-Identifier: GPL-3.0-or-later
// What Tunivar hands the Qt-free parts of the kit, which its command-line
// tool uses as the window does: the layout of its methods' log and its name
// in the settings store.
#pragma once

#include "shell/search/zero_order.h"

namespace veltrane::looptuner {

// Iteration lines with the setting Kp, Tp, no start simplex, errors in
// Ukrainian.
inline constexpr search::LogStyle kTunivarLogStyle{search::LineStyle::kControllerSetting, "ПОМИЛКА! ", false};

// The settings store's application (store::TdRegistry), not the program's
// name.
inline constexpr char kTunivarApplication[] = "Morvant";

}  // namespace veltrane::looptuner
