// SPDX-License-Identifier: GPL-3.0-or-later
// Tunivar's files as the user meets them: names as long as the file system
// allows are saved by every command, and a save, a load or a settings write
// that fails says why, in Ukrainian.
#include <QDir>
#include <QFile>
#include <QSettings>

#include "shell/store/file_io.h"
#include "shell/store/store_fixture.h"
#include "support/test_files.h"
#include "tunivar_fixture.h"

namespace veltrane::testing {
namespace {

using TunivarFilesTest = TunivarWindowTest;

TEST_F(TunivarFilesTest, NamesUpToTheFileSystemsLimitAreSavedByEveryCommand) {
  Run(2);
  const SaveCommand commands[] = {{"miSave", ".tvn", "[\xc2\xf5\xb3\xe4\xed\xb3"},  // "[Вхідні"
                                  {"miSaveResult", ".txt", "\xca\xee\xe1="},        // "Коб="
                                  {"miExport", ".csv", "k,Kp,Tp,I\r\n"}};
  ExpectSavedUnderLongNames(commands, {239, 255});
}

TEST_F(TunivarFilesTest, AFailedSaveSaysWhyInUkrainian) {
  Run(2);
  {
    QFile plain(TempFile("plain"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
  }
  const FailedSave saves[] = {
      {"miSave", TempFile("missing/task.tvn"), QStringLiteral("Не вдалося створити файл «%1»: теки не існує.")},
      {"miExport", TempFile("plain/table.csv"),
       QStringLiteral("Не вдалося створити файл «%1»: у шляху до файлу замість теки стоїть файл.")},
      {"miSaveResult", LongTempFile(256, ".txt"), QStringLiteral("Не вдалося створити файл «%1»: задовге ім'я файлу.")},
      {"miSaveResult", TempFile("limited.txt"),
       QStringLiteral("Не вдалося записати файл «%1»: файл більший за граничний розмір, дозволений програмі."), 10},
  };
  ExpectFailedSaves(saves);
}

TEST_F(TunivarFilesTest, ASettingsWriteThatFailsSaysWhyInUkrainian) {
  ExpectSettingsWriteRefused("miAutoSave", QStringLiteral("Не вдалося записати налаштування «AutoSave» у файл «%1»: це "
                                                          "не звичайний файл, а тека чи пристрій."));
  EXPECT_EQ(Stored().ReadIntegerDef("AutoSave", 0), 0) << "unchecked again by the second write";
}

// 3 000 random bytes around a few lines that can be read: the file written
// anew holds Tunivar's own keys only, with the values of the broken file
// that are of the right kind, and the values written since.
TEST_F(TunivarFilesTest, ABrokenSettingsFileIsWrittenAnewWithOnlyTheProgramsValidValues) {
  window.reset();
  store::testing::WriteBytes(
      SettingsPath(), store::testing::BrokenSettings("[General]\nKobj=3.5\nAutoScale=no\nBigPoints=1\nPriority=-2\n"));
  OpenWindow();
  Find<QAction>("miAutoSave")->trigger();
  EXPECT_TRUE(window->close());
  ASSERT_EQ(dialogs.messages.size(), 1u);
  QSettings written(QString::fromStdString(SettingsPath().string()), QSettings::IniFormat);
  EXPECT_EQ(written.allKeys(), (QStringList{"Accuracy", "Alfa", "AutoSave", "Delay", "Kobj", "Kp", "Method", "Priority",
                                            "Step", "StopTime", "Tobj", "Tp", "dT"}));
  EXPECT_EQ(written.value("Kobj").toString(), QStringLiteral("3.5"));
  EXPECT_EQ(written.value("Priority").toString(), QStringLiteral("-2"));
}

}  // namespace
}  // namespace veltrane::testing
