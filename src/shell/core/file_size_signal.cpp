// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/core/file_size_signal.h"

#include <csignal>

namespace veltrane {

void IgnoreFileSizeSignal() { std::signal(SIGXFSZ, SIG_IGN); }

}  // namespace veltrane
