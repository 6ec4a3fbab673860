// SPDX-License-Identifier: GPL-3.0-or-later
// The names the save dialogs propose: a prefix and the local date and time.
#pragma once

#include <string>
#include <string_view>

namespace veltrane::store {

struct LocalDateTime {
  int year = 0;  // full year, e.g. 2024
  int month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

LocalDateTime CurrentLocalTime();

// prefix + "YYMMDD-HHMMSS" ("%.2d%.2d%.2d-%.2d%.2d%.2d" of year mod 100,
// month, day, hour, minute, second): "data_240131-094500".
std::string TimeStampedName(std::string_view prefix, const LocalDateTime& time);

inline std::string DefaultDataFileName(const LocalDateTime& time) { return TimeStampedName("data_", time); }
inline std::string DefaultResultFileName(const LocalDateTime& time) { return TimeStampedName("result_", time); }
inline std::string DefaultDataFileName() { return DefaultDataFileName(CurrentLocalTime()); }
inline std::string DefaultResultFileName() { return DefaultResultFileName(CurrentLocalTime()); }

}  // namespace veltrane::store
