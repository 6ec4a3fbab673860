// SPDX-License-Identifier: GPL-3.0-or-later
// Optimor's files as the user meets them: names as long as the file system
// allows are saved by every command, and a save, a load or a settings write
// that fails says why, in Russian.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <filesystem>

#include "shell/store/file_io.h"
#include "shell/store/store_fixture.h"
#include "support/test_files.h"
#include "window_fixture.h"

namespace veltrane::testing {
namespace {

// Drives Optimor's save, export, load and settings commands into real file errors and compares
// each message with its full Russian text. The obstacles are made on disk in the test's own
// temporary folder: an oversized file, a plain file used as a folder, a folder with a data file's
// name, and a name one past the longest accepted. The tests also check what a failure leaves
// behind: an old file keeps its size, and a later settings write succeeds.
class WindowFilesTest : public WindowTest {
 protected:
  // A sparse file one byte larger than a data file may be.
  QString HugeFile(const char* name) const {
    // resize() sets the length without any data being written. The size follows kMaxFileBytes, but
    // the expected messages spell out 67108865 and 67108864, so a new limit means new texts there
    // too.
    const QString path = TempFile(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    EXPECT_TRUE(file.resize(static_cast<qint64>(store::kMaxFileBytes) + 1));
    return path;
  }
  // Opening for writing is enough to create the file, which stays empty and is closed when `file`
  // goes out of scope.
  void MakeFile(const char* name) const {
    QFile file(TempFile(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
  }
};

TEST_F(WindowFilesTest, NamesUpToTheFileSystemsLimitAreSavedByEveryCommand) {
  window->btnCalcClick();  // a result, and its table to export
  // The Cyrillic beginnings are Windows-1251 bytes, one per letter, so they are escaped in this
  // UTF-8 source.
  const SaveCommand commands[] = {{"miSave", ".opn", "[\xc8\xf1\xf5\xee\xe4\xed\xfb\xe5"},   // "[Исходные"
                                  {"miSaveResult", ".txt", "\xcf\xf0\xee\xf1\xf2\xe5\xe9"},  // "Простей"
                                  {"miExport", ".csv", "k,x1,x2,F\r\n"}};
  // 255 is the longest name saved here; the failing cases below use 256.
  ExpectSavedUnderLongNames(commands, {200, 238, 239, 240, 254, 255});
}

TEST_F(WindowFilesTest, AFailedSaveSaysWhyInRussian) {
  window->btnCalcClick();
  MakeFile("plain");
  ASSERT_TRUE(QDir(settingsDir.path()).mkdir("folder.opn"));
  const QString huge = HugeFile("huge.opn");
  // Saving over an existing file reads it first, so the oversized one is refused with a reading
  // error.
  const FailedSave saves[] = {
      {"miSave", TempFile("missing/data.opn"), QStringLiteral("Не удалось создать файл «%1»: папка не существует.")},
      {"miSaveResult", TempFile("plain/result.txt"),
       QStringLiteral("Не удалось создать файл «%1»: в пути к файлу вместо папки стоит файл.")},
      {"miExport", LongTempFile(256, ".csv"),
       QStringLiteral("Не удалось создать файл «%1»: слишком длинное имя файла.")},
      {"miSave", TempFile("folder.opn"),
       QStringLiteral("Не удалось создать файл «%1»: это не обычный файл, а папка или устройство.")},
      {"miSave", huge,
       QStringLiteral("Не удалось прочитать файл «%1», поэтому он не записан: размер файла 67108865 байт больше "
                      "допустимых 67108864 байт.")},
      {"miSaveResult", TempFile("limited.txt"),
       QStringLiteral("Не удалось записать файл «%1»: файл больше предельного размера, разрешённого программе."), 10},
  };
  ExpectFailedSaves(saves);
  // The refused save has neither truncated nor replaced the old file.
  EXPECT_EQ(QFileInfo(huge).size(), static_cast<qint64>(store::kMaxFileBytes) + 1);
}

TEST_F(WindowFilesTest, ALoadThatFailsSaysWhyInRussian) {
  MakeFile("plain");
  ASSERT_TRUE(QDir(settingsDir.path()).mkdir("folder.opn"));
  const struct {
    QString path;
    QString reason;
  } cases[] = {
      {TempFile("gone.opn"), QStringLiteral("файл не существует")},
      {TempFile("folder.opn"), QStringLiteral("это не обычный файл, а папка или устройство")},
      {TempFile("plain/data.opn"), QStringLiteral("в пути к файлу вместо папки стоит файл")},
      {LongTempFile(256, ".opn"), QStringLiteral("слишком длинное имя файла")},
      {HugeFile("huge.opn"), QStringLiteral("размер файла 67108865 байт больше допустимых 67108864 байт")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.toStdString());
    const std::vector<ShownMessage> shown = Choose("miLoad", c.path);
    ASSERT_EQ(shown.size(), 1u);
    // The two-argument arg() fills both places in one pass, so a percent sign in the path cannot
    // be taken for a place marker.
    EXPECT_EQ(shown[0].text,
              QStringLiteral("Не удалось прочитать файл «%1» (%2). Данные не изменены.").arg(c.path, c.reason));
  }
}

TEST_F(WindowFilesTest, ASettingsWriteThatFailsSaysWhyInRussian) {
  ExpectSettingsWriteRefused("miBigPoints", QStringLiteral("Не удалось записать настройку «BigPoints» в файл «%1»: это "
                                                           "не обычный файл, а папка или устройство."));
  const std::vector<ShownMessage> shown = Trigger("miAutoSave", 5);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text,
            QStringLiteral("Не удалось записать настройку «AutoSave» в файл «%1»: файл больше предельного размера, "
                           "разрешённого программе.")
                .arg(QString::fromStdString(SettingsPath().string())));
  // Numbering starts unchecked, so one trigger must store 1; the default of 0 would show that
  // nothing was written.
  EXPECT_TRUE(Trigger("miShowNumbersDef").empty());
  EXPECT_EQ(store::TdRegistry::InFile(SettingsPath()).ReadIntegerDef("ShowNumbers", 0), 1);
}

}  // namespace
}  // namespace veltrane::testing
