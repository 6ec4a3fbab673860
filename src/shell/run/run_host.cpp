// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/run/run_host.h"

#include "shell/core/rng.h"

namespace veltrane::run {

std::uint32_t RunHost::Ticks() { return TickCount(); }

}  // namespace veltrane::run
