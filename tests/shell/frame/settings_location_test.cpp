// SPDX-License-Identifier: GPL-3.0-or-later
// Where a window keeps its settings.
#include "shell/frame/settings_location.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "looptuner/tunivar_texts.h"
#include "looptuner/window/tunivar_kit.h"
#include "minimizer/window/optimor_kit.h"
#include "shell/store/registry.h"
#include "support/scripted_dialogs.h"

namespace veltrane::frame {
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
  const SettingsLocation location = SettingsLocation::UserStore(looptuner::kTunivarApplication);
  EXPECT_FALSE(location.FilePath());
  const std::string where = location.Open()->Location();
  EXPECT_NE(where.find("Veltrane"), std::string::npos) << where;
  EXPECT_NE(where.find("Morvant"), std::string::npos) << where;
  EXPECT_NE(where.find(".qttest"), std::string::npos) << where;
}

// A settings file that cannot be parsed: the first write moves it aside and
// the window's user is told where it went, once, in the program's words.
TEST(SettingsLocation, ABrokenFileMovedAsideIsToldOnce) {
  struct Case {
    const char* program;
    BrokenSettingsReport report;
    QString says;
  };
  const Case cases[] = {{"Optimor", minimizer::OptimorKit().brokenSettings, QStringLiteral("Файл настроек «")},
                        {"Tunivar", looptuner::TunivarKit().brokenSettings, QStringLiteral("Файл налаштувань «")}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    testing::ScriptedDialogs dialogs;
    QTemporaryDir dir;
    const std::filesystem::path path = std::filesystem::path(dir.path().toStdString()) / "settings.conf";
    QFile file(QString::fromStdString(path.string()));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[General]\nStep=0.5\n[Acc\nuracy=3\n");
    file.close();
    const std::unique_ptr<store::TdRegistry> registry = SettingsLocation::File(path).Open(nullptr, c.report, {});
    EXPECT_TRUE(dialogs.messages.empty()) << "reading stays silent";
    registry->WriteInteger("Method", 4);
    registry->WriteString("Step", "0.25");
    ASSERT_EQ(dialogs.messages.size(), 1u);
    const testing::ShownMessage& shown = dialogs.messages[0];
    EXPECT_EQ(shown.caption, QString::fromLatin1(c.program));
    EXPECT_EQ(shown.icon, ui::MessageIcon::Information);
    EXPECT_TRUE(shown.text.startsWith(c.says + QString::fromStdString(path.string()) + "»"))
        << shown.text.toStdString();
    EXPECT_TRUE(shown.text.contains(QString::fromStdString(path.string()) + ".broken-")) << shown.text.toStdString();
  }
}

}  // namespace
}  // namespace veltrane::frame
