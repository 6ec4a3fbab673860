#include "shell/search/log_line.h"

#include <algorithm>
#include <charconv>

#include "shell/core/errors.h"
#include "shell/core/fpfault.h"
#include "shell/core/numtext.h"

namespace veltrane::search {

LogLine::LogLine(std::string_view numberFormat, int numbers) : decimals_(PatternDecimals(numberFormat)) {
  // The prefix and labels, and per number a sign, up to six integer
  // digits, the point and a separator.
  text_.reserve(static_cast<std::size_t>(24 + numbers * (decimals_ + 10)));
}

LogLine& LogLine::IterationPrefix(int k, std::string_view label) {
  text_.append("k=");
  Integer(k);
  text_.append(k <= 9 ? ":     " : ":   ");
  text_.append(label);
  return *this;
}

LogLine& LogLine::Text(std::string_view text) {
  text_.append(text);
  return *this;
}

LogLine& LogLine::Integer(long long value) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  text_.append(digits, end);
  return *this;
}

LogLine& LogLine::Number(long double value) {
  AppendFixed(text_, value, decimals_);
  return *this;
}

LogLine& LogLine::Numbers(const long double* values, int count) {
  for (int i = 0; i < count; ++i) {
    if (i > 0) text_.append(", ");
    Number(values[i]);
  }
  return *this;
}

void LogMethodError(SearchHost& host, std::string_view errorPrefix, const EAppError& error) {
  host.AppendLine(std::string());
  std::string line(errorPrefix);
  line.append(error.what());
  host.AppendLine(std::move(line));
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
  if (PendingFpFaults() != 0) ClearFpFaults();
}

}  // namespace veltrane::search
