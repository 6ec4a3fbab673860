// Tunivar's files as the user meets them: names as long as the file system
// allows are saved by every command, and a save, a load or a settings write
// that fails says why, in Ukrainian.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <cstring>
#include <random>

#include "shell/store/file_io.h"
#include "store/store_fixture.h"
#include "support/test_files.h"
#include "tunivar_fixture.h"

namespace veltrane::testing {
namespace {

// Drives the window's menu actions against a temporary folder and checks both the messages shown
// and the files left on disk. Save queues the path that the file dialog will answer with and hands
// over to Trigger, which clears the recorded messages, fires the action and returns what it
// showed. An empty result therefore means a command that reported nothing. Entries lists the
// folder before and after, so a stray file fails a test as surely as a wrong message does.
class TunivarFilesTest : public TunivarWindowTest {
 protected:
  QStringList Entries() const {
    // Hidden files are listed too, so a leftover temporary file whose name starts with a dot is
    // noticed.
    return QDir(settingsDir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
  }
  QString LongName(int bytes, const char* suffix) const {
    // The length is that of the file name with its suffix: 255 bytes with ".tvn" give 251 letters
    // n and 4 bytes of suffix. The letters are ASCII, so bytes and characters agree.
    const int stem = bytes - static_cast<int>(std::strlen(suffix));
    return TempFile((std::string(static_cast<std::size_t>(stem), 'n') + suffix).c_str());
  }
  std::vector<ShownMessage> Save(const char* item, const QString& path) {
    // The path must be queued before the action fires: with an empty queue the scripted dialog
    // counts as cancelled.
    dialogs.files.push_back(path);
    return Trigger(item);
  }
  std::vector<ShownMessage> Trigger(const char* item) {
    dialogs.messages.clear();
    Find<QAction>(item)->trigger();
    return dialogs.messages;
  }
};

TEST_F(TunivarFilesTest, NamesUpToTheFileSystemsLimitAreSavedByEveryCommand) {
  Run(2);
  const QStringList before = Entries();
  const std::pair<const char*, const char*> commands[] = {
      {"miSave", ".tvn"}, {"miSaveResult", ".txt"}, {"miExport", ".csv"}};
  QStringList saved = before;
  // 255 bytes is the usual longest name on Linux file systems. Nothing can be appended to such a
  // name, so a temporary file called after the target plus an ending could not be created.
  for (const int bytes : {239, 255}) {
    for (const auto& [item, suffix] : commands) {
      SCOPED_TRACE(std::string(item) + " " + std::to_string(bytes) + " bytes");
      const QString path = LongName(bytes, suffix);
      EXPECT_TRUE(Save(item, path).empty());
      EXPECT_TRUE(Save(item, path).empty()) << "and again over the file it made";
      EXPECT_FALSE(FileBytes(path).isEmpty());
      saved << QFileInfo(path).fileName();
    }
  }
  // The names were collected in the order of saving, while Entries sorts by name.
  saved.sort();
  EXPECT_EQ(Entries(), saved) << "no temporary file is left";
}

TEST_F(TunivarFilesTest, AFailedSaveSaysWhyInUkrainian) {
  Run(2);
  {
    // An empty file, to stand where the path "plain/table.csv" needs a folder. The block closes it
    // before the listing is taken.
    QFile plain(TempFile("plain"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
  }
  const QStringList before = Entries();
  // The name of 256 bytes is one over the limit. With a size limit of 10 bytes the file can be
  // created but not filled, so that message speaks of writing, where the other three speak of
  // creating.
  const struct {
    const char* item;
    QString path;
    QString message;
    rlim_t sizeLimit;  // 0: none
  } cases[] = {
      {"miSave", TempFile("missing/task.tvn"), QStringLiteral("Не вдалося створити файл «%1»: теки не існує."), 0},
      {"miExport", TempFile("plain/table.csv"),
       QStringLiteral("Не вдалося створити файл «%1»: у шляху до файлу замість теки стоїть файл."), 0},
      {"miSaveResult", LongName(256, ".txt"), QStringLiteral("Не вдалося створити файл «%1»: задовге ім'я файлу."), 0},
      {"miSaveResult", TempFile("limited.txt"),
       QStringLiteral("Не вдалося записати файл «%1»: файл більший за граничний розмір, дозволений програмі."), 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.item) + " " + c.path.toStdString());
    std::vector<ShownMessage> shown;
    if (c.sizeLimit != 0) {
      // The limit object lives just for this one save, so it ends before the checks below.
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
}

TEST_F(TunivarFilesTest, ASettingsWriteThatFailsSaysWhyInUkrainian) {
  const QString settings = QString::fromStdString(SettingsPath().string());
  // A folder cannot be made while a file of that name exists. The result is ignored because the
  // file may not be there yet; the mkdir below is what has to succeed.
  QFile::remove(settings);
  ASSERT_TRUE(QDir().mkdir(settings));  // a folder where the settings file should be
  std::vector<ShownMessage> shown = Trigger("miAutoSave");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text,
            QStringLiteral("Не вдалося записати налаштування «AutoSave» у файл «%1»: це не звичайний файл, а тека чи "
                           "пристрій.")
                .arg(settings));
  // rmdir removes empty folders only, so this also shows that the failed write left nothing
  // inside.
  ASSERT_TRUE(QDir().rmdir(settings));
  EXPECT_TRUE(Trigger("miAutoScale").empty());
  // The default asked for is 1, so a value that was never stored would fail here: the 0 must come
  // from the file.
  EXPECT_EQ(Stored().ReadIntegerDef("AutoScale", 1), 0);
}

// 3 000 random bytes around a few lines that can be read: the file written
// anew holds Tunivar's own keys only, with the values of the broken file
// that are of the right kind, and the values written since.
TEST_F(TunivarFilesTest, ABrokenSettingsFileIsWrittenAnewWithOnlyTheProgramsValidValues) {
  // The old window goes first, so that nothing it writes while closing can replace the broken file
  // made below.
  window.reset();
  // A fixed seed gives the same junk at each run, so a failure can be repeated.
  std::mt19937 random(3000);
  QByteArray junk;
  for (int i = 0; i < 3000; ++i) junk += static_cast<char>(random() % 256);
  {
    QFile file(QString::fromStdString(SettingsPath().string()));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Kobj and Priority hold values of the right kind and must survive. AutoScale=no is of the
    // wrong kind and BigPoints is not a key of this program, so both are missing from the list
    // expected below.
    file.write("[General]\nKobj=3.5\nAutoScale=no\nBigPoints=1\nPriority=-2\n" + junk + "\n[Acc\nuracy=3\n");
  }
  OpenWindow();
  // Fired directly, not through Trigger, which would first drop the messages recorded so far; the
  // count below is meant to include them.
  Find<QAction>("miAutoSave")->trigger();
  EXPECT_TRUE(window->close());
  ASSERT_EQ(dialogs.messages.size(), 1u);
  QSettings written(QString::fromStdString(SettingsPath().string()), QSettings::IniFormat);
  // QSettings reports the keys of [General] without a group prefix and sorts capitals before small
  // letters, which puts dT last.
  EXPECT_EQ(written.allKeys(),
            (QStringList{"Accuracy", "Alfa", "AutoSave", "Delay", "Kobj", "Kp", "Method", "Priority", "Step",
                         "StopTime", "Tobj", "Tp", "dT"}));
  EXPECT_EQ(written.value("Kobj").toString(), QStringLiteral("3.5"));
  EXPECT_EQ(written.value("Priority").toString(), QStringLiteral("-2"));
}

}  // namespace
}  // namespace veltrane::testing
