// SPDX-License-Identifier: GPL-3.0-or-later
// A locale whose decimal mark is a comma (German), for tests that a number
// text does not follow the process locale. A system without it installed
// gets one built once per test binary from the `locales` package's sources
// into a private folder that LOCPATH points to, removed at exit.
#pragma once

#include <stdlib.h>

#include <clocale>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

namespace veltrane::testing {

namespace detail {
struct BuiltLocale {
  std::filesystem::path folder;
  bool usable = false;

  BuiltLocale() {
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr) {
      usable = true;
      return;
    }
    std::string pattern = (std::filesystem::temp_directory_path() / "veltrane-locale-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) return;
    folder = pattern;
    // glibc looks the name "de_DE.UTF-8" up as "de_DE.utf8".
    const std::string command = "localedef -i de_DE -f UTF-8 '" + pattern + "/de_DE.utf8' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) return;
    ::setenv("LOCPATH", pattern.c_str(), 1);
    usable = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
  }
  ~BuiltLocale() {
    std::error_code ignored;
    if (!folder.empty()) std::filesystem::remove_all(folder, ignored);
  }
};
}  // namespace detail

// Switches LC_ALL to the comma locale; false when none can be had.
inline bool UseCommaLocale() {
  static const detail::BuiltLocale locale;
  if (!locale.usable || std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) return false;
  return std::strcmp(std::localeconv()->decimal_point, ",") == 0;
}

// Back to the locale every test starts in.
inline void UseCLocale() { std::setlocale(LC_ALL, "C"); }

}  // namespace veltrane::testing
