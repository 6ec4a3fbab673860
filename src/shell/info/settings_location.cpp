/*
 * Builds a settings location of either kind and opens its registry: a file_ that is set selects
 * the file, and otherwise the application name selects the user's store.
 */
#include "shell/info/settings_location.h"

namespace veltrane::info {

SettingsLocation SettingsLocation::UserStore(std::string_view application) {
  return SettingsLocation(std::string(application), std::nullopt);
}

SettingsLocation SettingsLocation::File(std::filesystem::path path) { return SettingsLocation({}, std::move(path)); }

std::unique_ptr<store::TdRegistry> SettingsLocation::Open() const {
  if (file_) return std::make_unique<store::TdRegistry>(store::TdRegistry::InFile(*file_));
  return std::make_unique<store::TdRegistry>(application_);
}

}  // namespace veltrane::info
