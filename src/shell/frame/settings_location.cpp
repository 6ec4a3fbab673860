#include "shell/frame/settings_location.h"

#include "shell/ui/dialogs.h"

namespace veltrane::frame {

SettingsLocation SettingsLocation::UserStore(std::string_view application) {
  return SettingsLocation(std::string(application), std::nullopt);
}

SettingsLocation SettingsLocation::File(std::filesystem::path path) { return SettingsLocation({}, std::move(path)); }

std::unique_ptr<store::TdRegistry> SettingsLocation::Open() const {
  if (file_) return std::make_unique<store::TdRegistry>(store::TdRegistry::InFile(*file_));
  return std::make_unique<store::TdRegistry>(application_);
}

std::unique_ptr<store::TdRegistry> SettingsLocation::Open(QWidget* window, BrokenSettingsReport report,
                                                          std::span<const store::SettingsKey> programKeys) const {
  std::unique_ptr<store::TdRegistry> registry = Open();
  registry->SetProgramKeys(programKeys);
  registry->SetBrokenSettingsHandler([window, report = std::move(report)](const store::BrokenSettingsMoved& moved) {
    ui::Dialogs().Message(window, report.caption,
                          report.text.arg(QString::fromStdString(moved.file), QString::fromStdString(moved.keptAs)),
                          ui::MessageIcon::Information, ui::MessageButtons::Ok);
  });
  return registry;
}

}  // namespace veltrane::frame
