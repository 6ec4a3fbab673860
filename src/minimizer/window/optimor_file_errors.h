// SPDX-License-Identifier: GPL-3.0-or-later
// What Optimor's window says of a file it could not read or write.
#pragma once

#include "shell/ui/file_errors.h"

namespace veltrane::minimizer {

// In Russian.
ui::FileErrorTexts OptimorFileErrorTexts();

}  // namespace veltrane::minimizer
