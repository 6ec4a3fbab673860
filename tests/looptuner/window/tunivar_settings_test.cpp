// SPDX-License-Identifier: GPL-3.0-or-later
// What the window keeps: the settings across a restart, the values written
// at every close request (a refused one too), a broken settings file, the
// data files and the saved result log.
#include <QDir>
#include <QFile>

#include "looptuner/tuning_run.h"
#include "shell/store/ini_file.h"
#include "shell/store/store_fixture.h"
#include "support/test_files.h"
#include "tunivar_fixture.h"

namespace veltrane::testing {
namespace {

// Opened without the text flag, so the bytes reach the disk as given, CR LF and Windows-1251
// characters included. The file is closed by its destructor, before the caller goes on. A failed
// open ends only this helper.
void WriteFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

// The nine texts, as every close request writes them.
const char* const kStoredTexts[][2] = {
    {"Kobj", "edKobj"}, {"Tobj", "edTobj"}, {"Delay", "edDelay"},       {"Kp", "edKp"},    {"Tp", "edTp"},
    {"Alfa", "cbAlfa"}, {"dT", "cbPeriod"}, {"StopTime", "cbStopTime"}, {"Step", "cbStep"}};

// Adds one shared change of all inputs, whose values the restart, store and data file tests then
// look for.
class TunivarSettingsTest : public TunivarWindowTest {
 protected:
  // Every input changed, as a user would type them.
  void ChangeEveryInput() {
    // The order is that of kStoredTexts, and the count must match it: "2.5" goes to edKobj, "0.05"
    // to cbStep. The tests below repeat the list, so a change here has to be made there too.
    const char* texts[] = {"2.5", "120", "7.5", "3", "90", "2", "0.1", "200", "0.05"};
    for (std::size_t i = 0; i < std::size(kStoredTexts); ++i) Type(kStoredTexts[i][1], texts[i]);
    ChooseAccuracy(5);
    ChooseMethod(1);
  }
};

// Everything is changed and the window closed, then a second window is opened on the same store.
// The channel and the iteration limit are changed as well, so that finding them at their starting
// values proves they were not kept.
TEST_F(TunivarSettingsTest, InputsAndOptionsSurviveARestartTheChannelAndTheLimitDoNot) {
  ChangeEveryInput();
  Find<QRadioButton>("rbByV")->setChecked(true);
  Find<QAction>("N500")->trigger();
  Find<QAction>("miAutoSave")->trigger();
  Find<QAction>("miAutoScale")->trigger();  // unchecks it
  Find<QAction>("miIdlePriority")->trigger();
  EXPECT_TRUE(window->close());

  // Emptied so that the list below holds only what the new window applies while it starts.
  appliedPriorities.clear();
  OpenWindow();
  const char* texts[] = {"2.5", "120", "7.5", "3", "90", "2", "0.1", "200", "0.05"};
  for (std::size_t i = 0; i < std::size(kStoredTexts); ++i)
    EXPECT_EQ(Text(kStoredTexts[i][1]), QString::fromLatin1(texts[i])) << kStoredTexts[i][1];
  EXPECT_EQ(Find<QComboBox>("cbAccuracy")->currentIndex(), 5);
  // The number format isn't stored but follows from the accuracy index: index 5 gives six
  // decimals.
  EXPECT_EQ(window->Settings().numberFormat, "0.000000");
  EXPECT_EQ(Find<QComboBox>("cbMethod")->currentIndex(), 1);
  EXPECT_TRUE(Find<QAction>("miAutoSave")->isChecked());
  EXPECT_FALSE(Find<QAction>("miAutoScale")->isChecked());
  EXPECT_TRUE(Find<QAction>("miIdlePriority")->isChecked());
  EXPECT_EQ(appliedPriorities, std::vector<frame::PriorityClass>{frame::PriorityClass::Idle});
  EXPECT_TRUE(Find<QRadioButton>("rbByZ")->isChecked()) << "the channel is not stored";
  EXPECT_TRUE(Find<QAction>("N10000")->isChecked()) << "nor the iteration limit";
  EXPECT_EQ(window->Settings().maxIterations, 10000);
  EXPECT_EQ(Find<QLabel>("lblMax")->text(), QStringLiteral("10 000"));
  // The task record waits for the fields to be left or a run.
  EXPECT_EQ(window->Task().Kobj, 0);
  EXPECT_TRUE(dialogs.messages.empty());
}

// The eleven values reach the settings file in one replace at a close that
// changed them, and none at a start or at a close that changed nothing.
TEST_F(TunivarSettingsTest, ACloseWritesTheSettingsFileOnceAndNotAtAllWhenNothingChanged) {
  EXPECT_TRUE(window->close());  // the first close stores the inputs
  // This session starts from the values the close above stored, so an unchanged close has nothing
  // to write.
  EXPECT_EQ(SettingsReplacesOfASession([] {}), 0);
  EXPECT_EQ(SettingsReplacesOfASession([this] { ChangeEveryInput(); }), 1);
  const store::TdRegistry stored = Stored();
  const char* texts[] = {"2.5", "120", "7.5", "3", "90", "2", "0.1", "200", "0.05"};
  for (std::size_t i = 0; i < std::size(kStoredTexts); ++i)
    EXPECT_EQ(stored.ReadStringDef(kStoredTexts[i][0], ""), texts[i]) << kStoredTexts[i][0];
  // The default of -1 is no index the test chose, so a missing key can't pass for a stored one.
  EXPECT_EQ(stored.ReadIntegerDef("Accuracy", -1), 5);
  EXPECT_EQ(stored.ReadIntegerDef("Method", -1), 1);
}

// The two lists fall back differently. A method index of 7 leaves nothing selected, while an
// accuracy index of 40 becomes 2, so that there is still a number format.
TEST_F(TunivarSettingsTest, StoredIndicesOutsideTheListsAreSafe) {
  window.reset();
  {
    // The inner scope ends the registry object before the new window reads the store.
    store::TdRegistry registry = Stored();
    registry.WriteInteger("Method", 7);
    registry.WriteInteger("Accuracy", 40);
    registry.WriteString("Kobj", "");
  }
  OpenWindow();
  EXPECT_EQ(Find<QComboBox>("cbMethod")->currentIndex(), -1);
  EXPECT_EQ(Find<QComboBox>("cbAccuracy")->currentIndex(), 2);
  EXPECT_EQ(window->Settings().numberFormat, "0.000");
  EXPECT_EQ(Text("edKobj"), QString()) << "a stored text is the text";
}

// The store is read inside the callback, while the run is still going. Reading it afterwards could
// not tell the refused close from the later one that succeeds.
TEST_F(LongRunTest, ACloseDuringARunIsRefusedSilentlyAndWritesAllElevenValues) {
  Type("edKobj", "2");
  Type("cbStep", "0.5");
  ChooseMethod(1);
  bool closed = true;
  std::vector<std::string> stored;
  DuringTheRun([&] {
    closed = window->close();
    const store::TdRegistry registry = Stored();
    // "?" marks a missing key, since an empty string can be a stored text.
    for (const auto& [key, field] : kStoredTexts) stored.push_back(registry.ReadStringDef(key, "?"));
    stored.push_back(std::to_string(registry.ReadIntegerDef("Accuracy", -1)));
    stored.push_back(std::to_string(registry.ReadIntegerDef("Method", -1)));
  });
  EXPECT_FALSE(closed);
  EXPECT_TRUE(window->isVisible());
  // The order is the nine keys of kStoredTexts, then accuracy and method. "2", "0.5" and the last
  // "1" are the changes made above; the others are the inputs this window already had.
  EXPECT_EQ(stored, (std::vector<std::string>{"2", "145", "15", "5.5", "100", "3", "0.01", "1000", "0.5", "7", "1"}));
  EXPECT_TRUE(dialogs.messages.empty());
  EXPECT_EQ(Log()[Log().size() - 3], std::string(looptuner::kRunTexts.aborted));
  EXPECT_TRUE(window->close()) << "after the run the window closes";
}

// Reading the broken file is silent, and the message comes only with the first write. Two further
// writes follow, the second option and the close, so a count of one shows that it is not repeated.
TEST_F(TunivarSettingsTest, ABrokenSettingsFileIsToldOnceInTheProgramsLanguage) {
  window.reset();
  // The second section header is cut by a line break, while Kobj stands before the damage and can
  // still be read.
  WriteFile(QString::fromStdString(SettingsPath().string()), "[General]\nKobj=3.5\n[Acc\nuracy=3\n");
  OpenWindow();
  EXPECT_EQ(Text("edKobj"), QStringLiteral("3.5")) << "what can be read is read, silently";
  EXPECT_TRUE(dialogs.messages.empty());
  Find<QAction>("miAutoSave")->trigger();  // the first write
  Find<QAction>("miAutoScale")->trigger();
  EXPECT_TRUE(window->close());
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].caption, QStringLiteral("Tunivar"));
  EXPECT_TRUE(dialogs.messages[0].text.startsWith(QStringLiteral("Файл налаштувань «")))
      << dialogs.messages[0].text.toStdString();
  // Only the fixed parts of the message are compared, because the name of the kept copy goes on
  // after "broken-".
  EXPECT_TRUE(dialogs.messages[0].text.contains(QStringLiteral("Morvant.conf.broken-")));
  EXPECT_TRUE(dialogs.messages[0].text.endsWith(QStringLiteral("налаштування записано заново.")));
  // The third window reads the rewritten file. The value rescued from the broken one and the
  // option set since must both be in it.
  OpenWindow();
  EXPECT_EQ(Text("edKobj"), QStringLiteral("3.5"));
  EXPECT_TRUE(Find<QAction>("miAutoSave")->isChecked());
}

TEST_F(TunivarSettingsTest, ADataFileIsSavedAndLoadedBackThroughTheDialogs) {
  ChangeEveryInput();
  Type("edKobj", "2.50");   // saved as the number it is
  Type("cbStep", "0.050");  // saved as typed
  const QString path = TempFile("task.tvn");
  dialogs.files.push_back(path);
  Find<QAction>("miSave")->trigger();
  ASSERT_EQ(dialogs.fileDialogs.size(), 1u);
  // A copy and not a reference: the list of dialogs grows when the load opens its own, and
  // save.filter is still needed after that.
  const ui::FileDialogRequest save = dialogs.fileDialogs[0].request;
  EXPECT_TRUE(dialogs.fileDialogs[0].save);
  EXPECT_EQ(save.title, QStringLiteral("Сохранить исходные данные в файл..."));
  EXPECT_EQ(save.filter, QStringLiteral("Файли вхідних даних Tunivar (*.tvn)|*.tvn|Всі файли (*.*)|*.*"));
  EXPECT_EQ(save.defaultSuffix, QStringLiteral("tvn"));
  EXPECT_TRUE(save.confirmOverwrite);
  EXPECT_TRUE(save.initialName.startsWith(QStringLiteral("data_")));
  // "data_" has five characters, and thirteen must follow.
  EXPECT_EQ(save.initialName.size(), 5 + 13);
  // Compared byte by byte, so key order, line ends and the section name's encoding are all fixed.
  // Kobj was typed as "2.50" and is written as 2.5, while Step keeps its typed 0.050. Neither the
  // method nor the channel has a key.
  EXPECT_EQ(FileBytes(path), QByteArray::fromStdString("[" + store::testing::kTunivarSection1251 +
                                                       "]\r\nKobj=2.5\r\nTobj=120\r\nDelay=7.5\r\nKp=3\r\nTp=90\r\n"
                                                       "Alfa=2\r\ndT=0.1\r\nStopTime=200\r\nStep=0.050\r\n"
                                                       "Accuracy=5\r\n"));

  // Everything changed, then loaded back; the method and the channel stay.
  for (const auto& [key, field] : kStoredTexts) Type(field, "9");
  ChooseAccuracy(0);
  ChooseMethod(0);
  Find<QRadioButton>("rbByV")->setChecked(true);
  dialogs.files.push_back(path);
  Find<QAction>("miLoad")->trigger();
  ASSERT_EQ(dialogs.fileDialogs.size(), 2u);
  const ui::FileDialogRequest open = dialogs.fileDialogs[1].request;
  EXPECT_FALSE(dialogs.fileDialogs[1].save);
  EXPECT_EQ(open.title, QStringLiteral("Загрузить исходные данные из файла..."));
  EXPECT_EQ(open.filter, save.filter);
  EXPECT_EQ(open.defaultSuffix, QStringLiteral("tvn"));
  const char* loaded[] = {"2.5", "120", "7.5", "3", "90", "2", "0.1", "200", "0.050"};
  for (std::size_t i = 0; i < std::size(kStoredTexts); ++i)
    EXPECT_EQ(Text(kStoredTexts[i][1]), QString::fromLatin1(loaded[i])) << kStoredTexts[i][1];
  EXPECT_EQ(Find<QComboBox>("cbAccuracy")->currentIndex(), 5);
  EXPECT_EQ(window->Settings().numberFormat, "0.000000");
  // The file was saved with method 1 selected, yet the 0 chosen since stays, because the load has
  // no method to set.
  EXPECT_EQ(Find<QComboBox>("cbMethod")->currentIndex(), 0);
  EXPECT_TRUE(Find<QRadioButton>("rbByV")->isChecked());
  EXPECT_TRUE(dialogs.messages.empty());
}

// Each file is refused for its own reason: a foreign section, a folder, a missing file. All three
// must give one message and leave every input as it was.
TEST_F(TunivarSettingsTest, AFileThatIsNoTunivarDataChangesNothing) {
  const QString optimor = TempFile("optimor.opn");
  // The foreign section has a Step key of its own. A load that ignored the section name would put
  // "0.1" into cbStep, where the test expects "5".
  WriteFile(optimor, "[\xc8\xf1\xf5\xee\xe4\xed\xfb\xe5 \xe4\xe0\xed\xed\xfb\xe5]\r\nXCount=2\r\nStep=0.1\r\n");
  const QString folder = TempFile("folder.tvn");
  ASSERT_TRUE(QDir().mkdir(folder));
  const struct {
    QString path;
    QString says;
  } cases[] = {
      {optimor, QStringLiteral("немає вхідних даних Tunivar")},
      {folder, QStringLiteral("не вдалося прочитати (це не звичайний файл, а тека чи пристрій)")},
      {TempFile("missing.tvn"), QStringLiteral("не вдалося прочитати (файлу не існує)")},
  };
  // These differ from the starting values, so a refused load that reset the fields would be
  // noticed. edTobj is left alone and must still show its initial 145.
  Type("edKobj", "4.4");
  Type("cbStep", "5");
  ChooseAccuracy(6);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.toStdString());
    dialogs.messages.clear();
    dialogs.files.push_back(c.path);
    Find<QAction>("miLoad")->trigger();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(dialogs.messages[0].text.contains(c.says)) << dialogs.messages[0].text.toStdString();
    EXPECT_TRUE(dialogs.messages[0].text.endsWith(QStringLiteral("Вхідні дані не змінено.")));
    EXPECT_EQ(Text("edKobj"), QStringLiteral("4.4"));
    EXPECT_EQ(Text("cbStep"), QStringLiteral("5"));
    EXPECT_EQ(Text("edTobj"), QStringLiteral("145"));
    EXPECT_EQ(Find<QComboBox>("cbAccuracy")->currentIndex(), 6);
  }
}

// The file holds Tobj alone. For a missing key the load has to keep the field's text; taking the
// value from the task record would turn the typed "4.4" into 0.
TEST_F(TunivarSettingsTest, AKeyTheFileLacksKeepsItsFieldsText) {
  const QString path = TempFile("partial.tvn");
  WriteFile(path, QByteArray::fromStdString("[" + store::testing::kTunivarSection1251 + "]\r\nTobj=200\r\n"));
  Type("edKobj", "4.4");  // typed, not yet left: the task record is still 0
  dialogs.files.push_back(path);
  Find<QAction>("miLoad")->trigger();
  EXPECT_EQ(Text("edKobj"), QStringLiteral("4.4"));
  EXPECT_EQ(Text("edTobj"), QStringLiteral("200"));
  EXPECT_EQ(Text("cbStep"), QStringLiteral("10"));
  EXPECT_TRUE(dialogs.messages.empty());
}

// The fields are converted to numbers before the dialog opens, so a bad one costs the user no
// choice of file. The second half lets the conversion succeed and makes the write itself fail.
TEST_F(TunivarSettingsTest, SavingReportsAFieldThatIsNoNumberBeforeTheDialogAndAFailedWrite) {
  Type("edDelay", "15s");
  Find<QAction>("miSave")->trigger();
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("'15s' is not a valid floating point value"));
  EXPECT_TRUE(dialogs.fileDialogs.empty());

  Type("edDelay", "15");
  const QString target = TempFile("occupied.tvn");
  ASSERT_TRUE(QDir().mkdir(target));  // a folder where the file should go
  dialogs.files.push_back(target);
  Find<QAction>("miSave")->trigger();
  // The list isn't cleared in between, so the second message stands at index 1.
  ASSERT_EQ(dialogs.messages.size(), 2u);
  EXPECT_EQ(dialogs.messages[1].icon, ui::MessageIcon::Error);
  EXPECT_TRUE(dialogs.messages[1].text.contains(QStringLiteral("occupied.tvn")));
  EXPECT_TRUE(QFileInfo(target).isDir());
}

TEST_F(TunivarSettingsTest, AutomaticSavingOffersTheDialogAfterEveryRun) {
  Find<QAction>("miAutoSave")->trigger();
  // The option is in the store as soon as it is switched, without waiting for a close.
  EXPECT_EQ(Stored().ReadIntegerDef("AutoSave", 0), 1);
  // No path is queued for this dialog, which the test's dialogs treat as a cancel.
  Run(2);  // cancelled: nothing written
  ASSERT_EQ(dialogs.fileDialogs.size(), 1u);
  const ui::FileDialogRequest request = dialogs.fileDialogs[0].request;
  EXPECT_EQ(request.title, QStringLiteral("Сохранить результат в файл..."));
  EXPECT_EQ(request.filter, QStringLiteral("Текстові файли (*.txt)|*.txt|Всі файли (*.*)|*.*"));
  EXPECT_EQ(request.defaultSuffix, QStringLiteral("txt"));
  EXPECT_TRUE(request.initialName.startsWith(QStringLiteral("result_")));

  const QString path = TempFile("log.txt");
  dialogs.files.push_back(path);
  Run(2);
  const QByteArray bytes = FileBytes(path);
  // Windows-1251, CR LF after every line: "Коб=1.23" first, " мсек." last.
  EXPECT_TRUE(bytes.startsWith("\xca\xee\xe1=1.23\r\n"));
  // One CR LF for each log line, so the file has neither a line too many nor one missing.
  EXPECT_EQ(bytes.count("\r\n"), static_cast<qsizetype>(Log().size()));
  EXPECT_TRUE(bytes.endsWith(" \xec\xf1\xe5\xea.\r\n"));
}

}  // namespace
}  // namespace veltrane::testing
