// SPDX-License-Identifier: GPL-3.0-or-later
// The version every program of the project reports.
#pragma once

#include <string_view>

namespace veltrane {

// "1.0": the project's version, as the build names it.
std::string_view ProgramVersion();

}  // namespace veltrane
