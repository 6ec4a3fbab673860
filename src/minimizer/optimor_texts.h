// SPDX-License-Identifier: GPL-3.0-or-later
// What Optimor hands the Qt-free parts of the kit, which its command-line
// tool uses as the window does: the layout of its methods' log and its name
// in the settings store.
#pragma once

#include "shell/search/zero_order.h"

namespace veltrane::minimizer {

// Iteration lines with the point as a vector, the start simplex listed,
// errors in Russian.
inline constexpr search::LogStyle kOptimorLogStyle{search::LineStyle::kPointVector, "ОШИБКА! ", true};

// The settings store's application (store::TdRegistry).
inline constexpr char kOptimorApplication[] = "Optimor";

}  // namespace veltrane::minimizer
