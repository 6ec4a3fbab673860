// SPDX-License-Identifier: GPL-3.0-or-later
// Building the iteration lines of the result log, and the pieces of a
// method's contract that every method shares.
#pragma once

#include <charconv>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>

#include "shell/core/fpfault.h"
#include "shell/core/numtext.h"
#include "shell/search/search_host.h"
#include "shell/search/search_settings.h"

namespace veltrane {
class EAppError;
}

namespace veltrane::search {

// The log lines of a run, built one after another in the same text, so a
// line costs no allocation: the host copies each one where it keeps the log.
// Numbers take the fixed form of the run's number format, read when the line
// is started, so that an accuracy change during a run shows from the next
// line on. Every piece is inline: a line is a handful of appends.
class LogLine {
 public:
  // Room for the longest usual line, eight coordinates and their gradient.
  LogLine() { text_.reserve(256); }

  // Forgets the previous line and reads the number format for this one.
  LogLine& Start(std::string_view numberFormat) {
    text_.clear();
    decimals_ = PatternDecimals(numberFormat);
    return *this;
  }

  // "k=" + k + ":     " for k <= 9, ":   " from 10 on (so the column after
  // the prefix lines up up to k = 99), then `label`, e.g. "X=(" or "Kp=".
  LogLine& IterationPrefix(int k, std::string_view label) {
    char prefix[24] = {'k', '='};
    char* end = std::to_chars(prefix + 2, prefix + 16, k).ptr;
    // The short gap is the start of the long one.
    std::memcpy(end, ":     ", 6);
    end += k <= 9 ? 6 : 4;
    text_.append(prefix, static_cast<std::size_t>(end - prefix));
    return Text(label);
  }

  LogLine& Text(std::string_view text) {
    text_.append(text);
    return *this;
  }

  LogLine& Integer(long long value) {
    char digits[24];
    const char* const end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    text_.append(digits, static_cast<std::size_t>(end - digits));
    return *this;
  }

  LogLine& Number(long double value) {
    AppendFixed(text_, value, decimals_);
    return *this;
  }

  // values[0..count-1] separated by ", ".
  LogLine& Numbers(const long double* values, int count) {
    for (int i = 0; i < count; ++i) {
      if (i > 0) text_.append(", ");
      Number(values[i]);
    }
    return *this;
  }

  // The line so far; it changes with the next call on this object.
  std::string_view View() const { return text_; }

 private:
  std::string text_;
  int decimals_ = 0;
};

// The end of a method's error path: an empty line, then the program's
// prefix (such as "ОШИБКА! ") and the message.
void LogMethodError(SearchHost& host, std::string_view errorPrefix, const EAppError& error);

// The last thing a method does, however it ends: its work, with the
// iterations taken from `state`, reported to the host.
void ReportWork(SearchHost& host, const RunState& state, WorkCounts work);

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

namespace detail {
// The plain form of both checks, for the differential test only: every
// check reads the status flags, and every discard clears them.
inline bool plainFaultChecks = false;
}  // namespace detail

// A quiet test: it sets no flag itself, even for a NaN.
inline void CheckFinite(long double value) {
  if (!std::isfinite(value)) RaiseFpFault(value);
  if (detail::plainFaultChecks) [[unlikely]]
    CheckFpFaults();
}

}  // namespace veltrane::search
