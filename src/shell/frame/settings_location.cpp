// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/frame/settings_location.h"

#include "shell/ui/dialogs.h"

namespace veltrane::frame {

// Turns a stored choice, an application name or a file path, into a settings registry. Each Open
// builds a new one: a set file_ wins, otherwise application_ names the store. The windowed Open
// builds on the plain one, so read-only carries over to it.
SettingsLocation SettingsLocation::UserStore(std::string_view application) {
  return SettingsLocation(std::string(application), std::nullopt);
}

SettingsLocation SettingsLocation::File(std::filesystem::path path) { return SettingsLocation({}, std::move(path)); }

SettingsLocation SettingsLocation::ReadOnly() const {
  SettingsLocation location = *this;
  location.readOnly_ = true;
  return location;
}

std::unique_ptr<store::TdRegistry> SettingsLocation::Open() const {
  auto registry = file_ ? std::make_unique<store::TdRegistry>(store::TdRegistry::InFile(*file_))
                        : std::make_unique<store::TdRegistry>(application_);
  if (readOnly_) registry->SetReadOnly();
  return registry;
}

std::unique_ptr<store::TdRegistry> SettingsLocation::Open(QWidget* window, BrokenSettingsReport report,
                                                          std::span<const store::SettingsKey> programKeys) const {
  std::unique_ptr<store::TdRegistry> registry = Open();
  registry->SetProgramKeys(programKeys);
  // The handler keeps window as a plain pointer, so window must outlive the registry's writes.
  // Passing both names to one arg call keeps a "%2" inside the first path from being replaced.
  registry->SetBrokenSettingsHandler([window, report = std::move(report)](const store::BrokenSettingsMoved& moved) {
    ui::Dialogs().Message(window, report.caption,
                          report.text.arg(QString::fromStdString(moved.file), QString::fromStdString(moved.keptAs)),
                          ui::MessageIcon::Information, ui::MessageButtons::Ok);
  });
  return registry;
}

}  // namespace veltrane::frame
