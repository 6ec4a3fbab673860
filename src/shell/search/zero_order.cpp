// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/search/zero_order.h"

#include <algorithm>

#include "shell/search/log_line.h"

namespace veltrane::search::detail {

// Formats the iteration line of the zero-order searches and keeps the coordinate count and the
// iteration limit within what the run's store can hold. The returned view points into the caller's
// line buffer, so it must be used before that buffer is started again.
std::string_view PointLine(LogLine& line, const ZeroOrderRun& run, int k, const long double* x, const long double* step,
                           long double value) {
  line.Start(run.settings.numberFormat);
  if (run.style.lines == LineStyle::kPointVector) {
    line.IterationPrefix(k, "X=(").Numbers(x, CoordinateCount(run)).Text(")");
    if (step != nullptr) line.Text(";   h=").Number(*step);
    line.Text(";   F=").Number(value);
  } else {
    line.IterationPrefix(k, "Kp=").Number(x[0]).Text(";   Tp=").Number(x[1]);
    if (step != nullptr) line.Text(";   h=").Number(*step);
    line.Text(";   I=").Number(value);
  }
  return line.View();
}

int CoordinateCount(const ZeroOrderRun& run) {
  // A store of pairs (stride 2) holds n to 2 even when variableCount is 8. The inner max keeps the
  // upper bound of the clamp from dropping below its lower one.
  const int most = static_cast<int>(std::min<std::ptrdiff_t>(kMaxCoordinates, run.store.stride));
  return std::clamp(run.settings.variableCount, 1, std::max(most, 1));
}

int IterationLimit(const ZeroOrderRun& run) { return search::IterationLimit(run.settings, run.store.entries); }

}  // namespace veltrane::search::detail
