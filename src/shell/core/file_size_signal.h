// SPDX-License-Identifier: GPL-3.0-or-later
// The one process-wide setting every executable makes first thing in main.
#pragma once

namespace veltrane {

// A write beyond the file-size limit (ulimit -f) then fails with EFBIG
// instead of killing the process with SIGXFSZ: the store reports "File too
// large", removes its temporary file and the program stays usable.
void IgnoreFileSizeSignal();

}  // namespace veltrane
