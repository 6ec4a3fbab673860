// Building the iteration lines of the result log, and the pieces of a
// method's contract that every method shares.
#pragma once

#include <cmath>
#include <string>
#include <string_view>

#include "shell/search/run_data.h"
#include "shell/search/search_host.h"

namespace veltrane {
class EAppError;
}

namespace veltrane::search {

// One log line built in place. Numbers take the fixed form of the run's
// number format, read when the line is started, so that an accuracy change
// during a run shows from the next line on.
class LogLine {
 public:
  // Room for a line of `numbers` numbers of the format, so the text is
  // allocated once and no larger than needed (the log keeps every line).
  explicit LogLine(std::string_view numberFormat, int numbers = 4);

  // "k=" + k + ":     " for k <= 9, ":   " from 10 on (so the column after
  // the prefix lines up up to k = 99), then `label`, e.g. "X=(" or "Kp=".
  LogLine& IterationPrefix(int k, std::string_view label);
  LogLine& Text(std::string_view text);
  LogLine& Integer(long long value);
  LogLine& Number(long double value);
  // values[0..count-1] separated by ", ".
  LogLine& Numbers(const long double* values, int count);

  std::string Take() { return std::move(text_); }

 private:
  std::string text_;
  int decimals_;
};

// The end of a method's error path: an empty line, then the prefix
// ("ОШИБКА! " in Optimor, "ПОМИЛКА! " in Tunivar) and the message.
void LogMethodError(SearchHost& host, std::string_view errorPrefix, const EAppError& error);

// The iteration limit a method obeys: the setting, but never beyond what a
// store of `storeEntries` entries holds (a method may write entry limit + 1).
int IterationLimit(const SearchSettings& settings, int storeEntries = kStoreEntries);

// A method's own arithmetic raises the floating-point faults the evaluator
// raises. Its sums, differences and products of finite values cannot hide a
// fault (a fault leaves an infinity or a NaN, which they keep), so a finite
// result needs no look at the status flags, which is slow; a non-finite one
// raises the fault the flags name. The flags are kept clear while the method
// runs, so they name only the method's own block: code outside the method
// (the host's event processing, say) may leave flags behind, and
// DiscardStrayFpFlags drops them after each call out.
void DiscardStrayFpFlags();
[[noreturn]] void RaiseFpFault(long double nonFinite);
// A quiet test: it sets no flag itself, even for a NaN.
inline void CheckFinite(long double value) {
  if (!std::isfinite(value)) RaiseFpFault(value);
}

}  // namespace veltrane::search
