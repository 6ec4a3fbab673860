// Optimor's files as the user meets them: names as long as the file system
// allows are saved by every command, and a save, a load or a settings write
// that fails says why, in Russian.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstring>
#include <filesystem>

#include "shell/store/file_io.h"
#include "store/store_fixture.h"
#include "support/test_files.h"
#include "window_fixture.h"

namespace veltrane::testing {
namespace {

class WindowFilesTest : public WindowTest {
 protected:
  // Everything in the folder, hidden files included (a temporary left
  // behind would be one).
  QStringList Entries() const {
    return QDir(settingsDir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
  }
  // A name of `bytes` bytes in the folder, ending in `suffix`.
  QString LongName(int bytes, const char* suffix) const {
    const int stem = bytes - static_cast<int>(std::strlen(suffix));
    return TempFile((std::string(static_cast<std::size_t>(stem), 'n') + suffix).c_str());
  }
  // The command's item triggered with `path` chosen in its dialog; the
  // messages it showed.
  std::vector<ShownMessage> Save(const char* item, const QString& path) {
    dialogs.files.push_back(path);
    return Trigger(item);
  }
  std::vector<ShownMessage> Trigger(const char* item) {
    dialogs.messages.clear();
    Find<QAction>(item)->trigger();
    return dialogs.messages;
  }
  // A sparse file one byte larger than a data file may be.
  QString HugeFile(const char* name) const {
    const QString path = TempFile(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    EXPECT_TRUE(file.resize(static_cast<qint64>(store::kMaxFileBytes) + 1));
    return path;
  }
  void MakeFile(const char* name) const {
    QFile file(TempFile(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
  }
};

TEST_F(WindowFilesTest, NamesUpToTheFileSystemsLimitAreSavedByEveryCommand) {
  window->btnCalcClick();  // a result, and its table to export
  const QStringList before = Entries();
  struct Command {
    const char* item;
    const char* suffix;
    QByteArray starts;  // what the file begins with
  };
  const Command commands[] = {{"miSave", ".opn", "[\xc8\xf1\xf5\xee\xe4\xed\xfb\xe5"},  // "[Исходные"
                              {"miSaveResult", ".txt", "\xcf\xf0\xee\xf1\xf2\xe5\xe9\xf8\xe8\xe9"},  // "Простейший"
                              {"miExport", ".csv", "k,x1,x2,F\r\n"}};
  QStringList saved = before;
  for (const int bytes : {200, 238, 239, 240, 254, 255}) {
    for (const Command& command : commands) {
      SCOPED_TRACE(std::string(command.item) + " " + std::to_string(bytes) + " bytes");
      const QString path = LongName(bytes, command.suffix);
      EXPECT_TRUE(Save(command.item, path).empty());
      EXPECT_TRUE(FileBytes(path).startsWith(command.starts));
      // Saved again over the file it made.
      EXPECT_TRUE(Save(command.item, path).empty());
      EXPECT_TRUE(FileBytes(path).startsWith(command.starts));
      saved << QFileInfo(path).fileName();
    }
  }
  saved.sort();
  EXPECT_EQ(Entries(), saved) << "no temporary file is left";
}

TEST_F(WindowFilesTest, AFailedSaveSaysWhyInRussian) {
  window->btnCalcClick();
  MakeFile("plain");
  ASSERT_TRUE(QDir(settingsDir.path()).mkdir("folder.opn"));
  const QString huge = HugeFile("huge.opn");
  const QStringList before = Entries();
  struct Case {
    const char* item;
    QString path;
    QString message;  // %1: the path
    rlim_t sizeLimit;  // 0: none
  };
  const Case cases[] = {
      {"miSave", TempFile("missing/data.opn"), QStringLiteral("Не удалось создать файл «%1»: папка не существует."), 0},
      {"miSaveResult", TempFile("plain/result.txt"),
       QStringLiteral("Не удалось создать файл «%1»: в пути к файлу вместо папки стоит файл."), 0},
      {"miExport", LongName(256, ".csv"), QStringLiteral("Не удалось создать файл «%1»: слишком длинное имя файла."), 0},
      {"miSave", TempFile("folder.opn"),
       QStringLiteral("Не удалось создать файл «%1»: это не обычный файл, а папка или устройство."), 0},
      {"miSave", huge,
       QStringLiteral("Не удалось прочитать файл «%1», поэтому он не записан: размер файла 67108865 байт больше "
                      "допустимых 67108864 байт."),
       0},
      {"miSaveResult", TempFile("limited.txt"),
       QStringLiteral("Не удалось записать файл «%1»: файл больше предельного размера, разрешённого программе."), 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.item) + " " + c.path.toStdString());
    std::vector<ShownMessage> shown;
    if (c.sizeLimit != 0) {
      const store::testing::FileSizeLimit limit(c.sizeLimit);
      shown = Save(c.item, c.path);
    } else {
      shown = Save(c.item, c.path);
    }
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].icon, ui::MessageIcon::Error);
    EXPECT_EQ(shown[0].text, c.message.arg(c.path));
  }
  EXPECT_EQ(Entries(), before) << "nothing made, nothing left behind";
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
      {LongName(256, ".opn"), QStringLiteral("слишком длинное имя файла")},
      {HugeFile("huge.opn"), QStringLiteral("размер файла 67108865 байт больше допустимых 67108864 байт")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.toStdString());
    const std::vector<ShownMessage> shown = Save("miLoad", c.path);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text,
              QStringLiteral("Не удалось прочитать файл «%1» (%2). Данные не изменены.").arg(c.path, c.reason));
  }
}

TEST_F(WindowFilesTest, ASettingsWriteThatFailsSaysWhyInRussian) {
  const QString settings = QString::fromStdString(SettingsPath().string());
  QFile::remove(settings);
  ASSERT_TRUE(QDir().mkdir(settings));  // a folder where the settings file should be
  std::vector<ShownMessage> shown = Trigger("miBigPoints");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text,
            QStringLiteral("Не удалось записать настройку «BigPoints» в файл «%1»: это не обычный файл, а папка или "
                           "устройство.")
                .arg(settings));
  ASSERT_TRUE(QDir().rmdir(settings));
  {
    const store::testing::FileSizeLimit limit(5);
    shown = Trigger("miAutoSave");
  }
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text,
            QStringLiteral("Не удалось записать настройку «AutoSave» в файл «%1»: файл больше предельного размера, "
                           "разрешённого программе.")
                .arg(settings));
  // The next write reaches the disk, and nothing is said.
  EXPECT_TRUE(Trigger("miShowNumbersDef").empty());
  EXPECT_EQ(store::TdRegistry::InFile(SettingsPath()).ReadIntegerDef("ShowNumbers", 0), 1);
}

}  // namespace
}  // namespace veltrane::testing
