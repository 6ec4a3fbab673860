// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/core/fpfault.h"

#include "shell/core/errors.h"

namespace veltrane {

// Tests the flags in a fixed order; a value with neither tested bit, even 0, throws EOverflow.
void ThrowFpFault(int flags) {
  if (flags & FE_INVALID) throw EInvalidOp();
  if (flags & FE_DIVBYZERO) throw EZeroDivide();
  throw EOverflow();
}

}  // namespace veltrane
