// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/store/file_names.h"

#include <cstdio>
#include <ctime>

namespace veltrane::store {

// Turns the local clock, or a time the caller supplies, into a name with a zero-padded stamp.
LocalDateTime CurrentLocalTime() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1.
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

std::string TimeStampedName(std::string_view prefix, const LocalDateTime& time) {
  char stamp[80];
  std::snprintf(stamp, sizeof stamp, "%.2d%.2d%.2d-%.2d%.2d%.2d", time.year % 100, time.month, time.day, time.hour,
                time.minute, time.second);
  return std::string(prefix) + stamp;
}

}  // namespace veltrane::store
