// Where a window keeps its settings.
#include "shell/info/settings_location.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "shell/store/registry.h"

namespace veltrane::info {
namespace {

TEST(SettingsLocation, AFileKeepsTheSettingsOfItsWindows) {
  QTemporaryDir dir;
  const std::filesystem::path path = std::filesystem::path(dir.path().toStdString()) / "Morvant.conf";
  const SettingsLocation location = SettingsLocation::File(path);
  EXPECT_EQ(location.FilePath(), path);
  location.Open()->WriteString("Kobj", "2.5");
  EXPECT_TRUE(std::filesystem::exists(path));
  EXPECT_EQ(location.Open()->ReadStringDef("Kobj", ""), "2.5") << "a second window reads what the first wrote";
  EXPECT_EQ(store::TdRegistry::InFile(path).ReadStringDef("Kobj", ""), "2.5");
}

TEST(SettingsLocation, TheUsersStoreIsTheProgramsOwn) {
  // Opened, never written: a test must not touch the user's configuration
  // (and in a test binary Qt's test mode keeps it under ~/.qttest anyway).
  const SettingsLocation location = SettingsLocation::UserStore(store::kTunivarApplication);
  EXPECT_FALSE(location.FilePath());
  const std::string where = location.Open()->Location();
  EXPECT_NE(where.find("Veltrane"), std::string::npos) << where;
  EXPECT_NE(where.find("Morvant"), std::string::npos) << where;
  EXPECT_NE(where.find(".qttest"), std::string::npos) << where;
}

}  // namespace
}  // namespace veltrane::info
