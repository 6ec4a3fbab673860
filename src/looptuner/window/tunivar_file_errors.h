// SPDX-License-Identifier: GPL-3.0-or-later
// What Tunivar's window says of a file it could not read or write.
#pragma once

#include "shell/ui/file_errors.h"

namespace veltrane::looptuner {

// In Ukrainian.
ui::FileErrorTexts TunivarFileErrorTexts();

}  // namespace veltrane::looptuner
