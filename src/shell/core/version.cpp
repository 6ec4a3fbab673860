// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/core/version.h"

namespace veltrane {

std::string_view ProgramVersion() { return VELTRANE_VERSION; }

}  // namespace veltrane
