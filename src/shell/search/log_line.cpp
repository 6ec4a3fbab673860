// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/search/log_line.h"

#include <algorithm>

#include "shell/core/errors.h"
#include "shell/core/fpfault.h"

namespace veltrane::search {

void LogMethodError(SearchHost& host, std::string_view errorPrefix, const EAppError& error) {
  host.AppendLine("");
  std::string line(errorPrefix);
  line.append(error.what());
  host.AppendLine(line);
}

void ReportWork(SearchHost& host, const RunState& state, WorkCounts work) {
  work.iterations = state.currentIteration;
  host.WorkDone(work);
}

int IterationLimit(const SearchSettings& settings, int storeEntries) {
  return std::min(settings.maxIterations, std::min(storeEntries, kStoreEntries) - 2);
}

void RaiseFpFault(long double nonFinite) {
  CheckFpFaults();
  // No flag: the value came in non-finite; name it as the FPU would.
  if (nonFinite != nonFinite) throw EInvalidOp();
  throw EOverflow();
}

void DiscardStrayFpFlags() {
  // Testing is cheap, clearing is not: clear only when something is there.
  if (detail::plainFaultChecks || PendingFpFaults() != 0) ClearFpFaults();
}

}  // namespace veltrane::search
