// SPDX-License-Identifier: GPL-3.0-or-later
// What the window keeps: the settings across a restart of the window, the
// values written at every close request, the priority, the data files and
// the saved result log.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <filesystem>

#include "minimizer/window/init_point_grid.h"
#include "shell/store/registry.h"
#include "shell/ui/formula_picture.h"
#include "support/test_files.h"
#include "window_fixture.h"

namespace veltrane::testing {
namespace {

class WindowSettingsTest : public WindowTest {
 protected:
  // Opens the settings file itself, not the window's values, so a check made through it shows what
  // has been written to disk at that moment.
  store::TdRegistry Stored() const { return store::TdRegistry::InFile(SettingsPath()); }
};

TEST_F(WindowSettingsTest, InputsAndOptionsSurviveARestartOfTheWindow) {
  Find<QComboBox>("cbStep")->setEditText("0.5");
  Find<QComboBox>("cbAccuracy")->setCurrentIndex(2);
  ChooseMethod(5);
  Find<QAction>("miAutoSave")->trigger();
  Find<QAction>("miBigPoints")->trigger();
  Find<QAction>("miAutoScale")->trigger();  // unchecks it
  Find<QAction>("miShowNumbersDef")->trigger();
  // The inputs are stored by the close request, so it has to come before the new window is opened.
  EXPECT_TRUE(window->close());

  OpenWindow();
  EXPECT_EQ(Find<QComboBox>("cbStep")->currentText(), QStringLiteral("0.5"));
  EXPECT_EQ(Find<QComboBox>("cbAccuracy")->currentIndex(), 2);
  // The format follows from the restored index without a call of SetAccuracy here: index 2 gives
  // three decimals, as index 5 gives six.
  EXPECT_EQ(window->Settings().numberFormat, "0.000");
  EXPECT_EQ(Find<QComboBox>("cbMethod")->currentIndex(), 5);
  // Title and picture depend on the method, so they show that the restored index was also applied
  // and not merely displayed.
  EXPECT_EQ(window->windowTitle(), QStringLiteral("Симплексный метод оптимизации - Optimor 1.0"));
  EXPECT_TRUE(Find<ui::FormulaPicture>("imgH")->isVisible());
  EXPECT_TRUE(Find<QAction>("miAutoSave")->isChecked());
  EXPECT_TRUE(Find<QAction>("miBigPoints")->isChecked());
  EXPECT_FALSE(Find<QAction>("miAutoScale")->isChecked());
  EXPECT_TRUE(Find<QAction>("miShowNumbersDef")->isChecked());
  // This option was left alone and has to keep its state beside the changed one.
  EXPECT_TRUE(Find<QAction>("miShowPointsDef")->isChecked());
}

// The settings file is replaced once by a close that changed the inputs,
// and neither by a start nor by a close that changed nothing.
TEST_F(WindowSettingsTest, ACloseWritesTheSettingsFileOnceAndNotAtAllWhenNothingChanged) {
  EXPECT_TRUE(window->close());  // the first close stores the inputs
  // The first session changes nothing, so starting and closing may not replace the file at all. It
  // needs the close above, which already stored the default inputs.
  EXPECT_EQ(SettingsReplacesOfASession([] {}), 0);
  // Three changed inputs are gathered into one replacement of the file instead of one for each
  // value.
  EXPECT_EQ(SettingsReplacesOfASession([this] {
              Find<QComboBox>("cbStep")->setEditText("0.5");
              Find<QComboBox>("cbAccuracy")->setCurrentIndex(2);
              ChooseMethod(5);
            }),
            1);
  // Counting replacements alone would not show that the single write held all three values, so
  // they are read back.
  const store::TdRegistry stored = Stored();
  EXPECT_EQ(stored.ReadStringDef("Step", ""), "0.5");
  EXPECT_EQ(stored.ReadIntegerDef("Accuracy", -1), 2);
  EXPECT_EQ(stored.ReadIntegerDef("Method", -1), 5);
}

// A settings file that cannot be parsed: the window starts with what could
// be read, and the first write tells where the old file went, once; every
// later write and the close are silent.
TEST_F(WindowSettingsTest, ABrokenSettingsFileIsReportedOnceByTheFirstWrite) {
  // The window is destroyed before the file is exchanged, so that it cannot write its own values
  // over the damaged ones.
  window.reset();
  {
    // The inner block ends the life of the QFile, which closes it; only then are the bytes certain
    // to be on disk for OpenWindow.
    QFile file(QString::fromStdString(SettingsPath().string()));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The last section header is cut by a line break and has no closing bracket, while the Step
    // line before it is intact and must be recovered.
    file.write("[General]\nStep=0.5\n[Acc\nuracy=3\n");
  }
  OpenWindow();
  EXPECT_EQ(Find<QComboBox>("cbStep")->currentText(), QStringLiteral("0.5"));
  EXPECT_TRUE(dialogs.messages.empty()) << "reading stays silent";
  // The first option writes the settings and with that brings the report; the second option and
  // the close write again and must add no message.
  Find<QAction>("miAutoSave")->trigger();
  Find<QAction>("miBigPoints")->trigger();
  EXPECT_TRUE(window->close());
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].caption, QStringLiteral("Optimor"));
  EXPECT_EQ(dialogs.messages[0].icon, ui::MessageIcon::Information);
  // The file was set aside under a new name, and the user is told that name.
  EXPECT_TRUE(dialogs.messages[0].text.contains(QStringLiteral("Optimor.conf.broken-")))
      << dialogs.messages[0].text.toStdString();
  // The new file holds the option switched on just now together with the step taken over from the
  // broken file.
  EXPECT_TRUE(Stored().ReadBoolDef("AutoSave", false));
  EXPECT_EQ(Stored().ReadStringDef("Step", ""), "0.5");
}

// 3 000 random bytes around a few lines that can be read: the file written
// anew holds Optimor's own keys only, with the values of the broken file
// that are of the right kind, and the values written since.
TEST_F(WindowSettingsTest, ABrokenSettingsFileIsWrittenAnewWithOnlyTheProgramsValidValues) {
  window.reset();
  // BigPoints, Step and Priority are valid and must survive. ShowPoints has a text where a switch
  // is stored as a number, and Formula is not one of the program's keys, so both have to go.
  store::testing::WriteBytes(
      SettingsPath(),
      store::testing::BrokenSettings("[General]\nBigPoints=1\nShowPoints=yes\nStep=0.5\nFormula=x1\nPriority=-2\n"));
  OpenWindow();
  EXPECT_TRUE(Find<QAction>("miBigPoints")->isChecked());
  Find<QAction>("miAutoSave")->trigger();
  EXPECT_TRUE(window->close());
  ASSERT_EQ(dialogs.messages.size(), 1u);
  // The whole file is compared, so a stray key or leftover byte would fail. Accuracy, Method and
  // AutoSave were not in the broken file: the first two are inputs stored by the close, the third
  // comes from the option triggered above.
  EXPECT_EQ(FileBytes(QString::fromStdString(SettingsPath().string())).toStdString(),
            "[General]\nAccuracy=5\nAutoSave=1\nBigPoints=1\nMethod=1\nPriority=-2\nStep=0.5\n");
}

// The two indices fall back differently: a method outside the list leaves nothing selected, an
// accuracy outside it returns to the default index 5.
TEST_F(WindowSettingsTest, StoredIndicesOutsideTheListsAreSafe) {
  window.reset();
  {
    // The registry object lives in its own block, so it is gone before the window opens the same
    // file.
    store::TdRegistry registry = Stored();
    registry.WriteInteger("Method", 9);
    registry.WriteInteger("Accuracy", 40);
  }
  OpenWindow();
  EXPECT_EQ(Find<QComboBox>("cbMethod")->currentIndex(), -1);
  EXPECT_EQ(Find<QComboBox>("cbAccuracy")->currentIndex(), 5);
  EXPECT_EQ(window->Settings().numberFormat, "0.000000");
  // A run with no method selected must still come to its end: the header and the closing lines are
  // written, with the verdict that the criterion was not reached.
  window->btnCalcClick();
  const std::vector<std::string> log = Log();
  ASSERT_GE(log.size(), 4u);
  EXPECT_EQ(log[log.size() - 3], std::string(minimizer::kRunTexts.notReached));
}

TEST_F(WindowSettingsTest, ACloseDuringARunIsRefusedSilentlyButTheValuesAreWritten) {
  Find<QComboBox>("cbStep")->setEditText("0.05");
  Find<QComboBox>("cbAccuracy")->setCurrentIndex(3);
  SetFormula("x1+x2");
  Find<QAction>("N250000")->trigger();
  // Starts as true so that the check below fails if the callback never ran.
  bool closed = true;
  std::string storedStep;
  int storedAccuracy = -1;
  QTimer::singleShot(0, window.get(), [&] {
    // close() returns false when the window refuses. The stored values are read at once, still
    // inside the run, so a write made only after its end would not count.
    closed = window->close();
    storedStep = Stored().ReadStringDef("Step", "");
    storedAccuracy = Stored().ReadIntegerDef("Accuracy", -1);
    // Without this press the run would go on to its limit of 250000 iterations.
    Find<QPushButton>("btnCalc")->click();
  });
  window->btnCalcClick();
  EXPECT_FALSE(closed);
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(storedStep, "0.05");
  EXPECT_EQ(storedAccuracy, 3);
  EXPECT_TRUE(dialogs.messages.empty());
  EXPECT_EQ(Log()[Log().size() - 3], std::string(minimizer::kRunTexts.aborted));
  // The refusal belongs to the run alone: the same request succeeds once it has ended.
  EXPECT_TRUE(window->close()) << "after the run the window closes";
}

TEST_F(WindowSettingsTest, TheIdlePrioritySurvivesARestartTheHighOneDoesNot) {
  // A start with the normal priority applies nothing, so the list of applied priorities is empty
  // here.
  EXPECT_TRUE(appliedPriorities.empty()) << "the normal priority is left as it is at start";
  Find<QAction>("miIdlePriority")->trigger();
  // The value is in the file directly after the menu choice, without a close in between.
  EXPECT_EQ(Stored().ReadIntegerDef("Priority", 0), -2);
  OpenWindow();
  EXPECT_TRUE(Find<QAction>("miIdlePriority")->isChecked());
  // back() on an empty vector is undefined, so an empty list has to end the test here.
  ASSERT_FALSE(appliedPriorities.empty());
  EXPECT_EQ(appliedPriorities.back(), frame::PriorityClass::Idle);

  Find<QAction>("miHighPriority")->trigger();
  EXPECT_EQ(appliedPriorities.back(), frame::PriorityClass::High);
  // The entry keeps the value of the idle choice, so a start after this would come up idle and not
  // high.
  EXPECT_EQ(Stored().ReadIntegerDef("Priority", 0), -2) << "the high priority is not stored";
  Find<QAction>("miNormalPriority")->trigger();
  // The fallback -9 differs from the expected 0, so an entry that does not exist cannot pass as
  // the normal priority.
  EXPECT_EQ(Stored().ReadIntegerDef("Priority", -9), 0);
  // Emptied so that the check below sees only what the new start applies.
  appliedPriorities.clear();
  OpenWindow();
  EXPECT_TRUE(Find<QAction>("miNormalPriority")->isChecked());
  EXPECT_TRUE(appliedPriorities.empty());
}

TEST_F(WindowSettingsTest, ADataFileIsSavedAndLoadedBackThroughTheDialogs) {
  Find<QSpinBox>("seXCount")->setValue(3);
  SetStart(0, "1.5");
  SetStart(1, "-2");
  SetStart(2, "0.25");
  SetFormula("(x1-1)^2+x2^2+x3^2");
  ChooseMethod(2);
  Find<QComboBox>("cbStep")->setEditText("0.5");
  Find<QComboBox>("cbAccuracy")->setCurrentIndex(7);
  // Brings the window's settings in line with the index set from code, before the inputs are
  // saved.
  window->SetAccuracy();
  Find<QRadioButton>("rbEpsilon")->setChecked(true);
  const QString path = TempFile("inputs.opn");
  // The list holds the answers for the coming dialogs: the next one returns this path. With an
  // empty list a dialog counts as cancelled.
  dialogs.files.push_back(path);
  Find<QAction>("miSave")->trigger();
  ASSERT_EQ(dialogs.fileDialogs.size(), 1u);
  // A copy and not a reference: the second dialog appends to the vector, which may move its
  // elements, and the filter is compared again after that.
  const ui::FileDialogRequest save = dialogs.fileDialogs[0].request;
  EXPECT_TRUE(dialogs.fileDialogs[0].save);
  EXPECT_EQ(save.title, QStringLiteral("Сохранить исходные данные в файл..."));
  EXPECT_EQ(save.filter, QStringLiteral("Файл иходных данных Optimor (*.opn)|*.opn|Все файлы (*.*)|*.*"));
  EXPECT_EQ(save.defaultSuffix, QStringLiteral("opn")) << "a name typed without one is listed by the load dialog";
  EXPECT_TRUE(save.confirmOverwrite);
  EXPECT_TRUE(save.initialName.startsWith(QStringLiteral("data_")));
  // The prefix data_ has 5 characters and 13 more follow, so the proposed name is 18 long.
  EXPECT_EQ(save.initialName.size(), 5 + 13);
  EXPECT_TRUE(FileBytes(path).contains("Func=")) << "the data file was written";

  // Everything changed, then loaded back.
  SetFormula("x1");
  // Each input gets a value different from the saved one; a field that the load skipped would
  // otherwise go unnoticed.
  Find<QSpinBox>("seXCount")->setValue(2);
  ChooseMethod(4);
  Find<QComboBox>("cbStep")->setEditText("7");
  Find<QComboBox>("cbAccuracy")->setCurrentIndex(0);
  Find<QRadioButton>("rbDelta")->setChecked(true);
  dialogs.files.push_back(path);
  Find<QAction>("miLoad")->trigger();
  ASSERT_EQ(dialogs.fileDialogs.size(), 2u);
  const ui::FileDialogRequest open = dialogs.fileDialogs[1].request;
  EXPECT_FALSE(dialogs.fileDialogs[1].save);
  EXPECT_EQ(open.title, QStringLiteral("Загрузить исходные данные из файла..."));
  EXPECT_EQ(open.filter, save.filter);
  EXPECT_EQ(open.defaultSuffix, QStringLiteral("opn"));

  EXPECT_EQ(Find<QSpinBox>("seXCount")->value(), 3);
  EXPECT_EQ(Start(0), QStringLiteral("1.5"));
  EXPECT_EQ(Start(1), QStringLiteral("-2"));
  EXPECT_EQ(Start(2), QStringLiteral("0.25"));
  EXPECT_EQ(Find<QComboBox>("cbFunction")->currentText(), QStringLiteral("(x1-1)^2+x2^2+x3^2"));
  // The box and the window's evaluator are checked separately, because a load that filled only the
  // box would run with the old formula.
  EXPECT_EQ(window->Function().Formula(), "(x1-1)^2+x2^2+x3^2");
  EXPECT_EQ(Find<QComboBox>("cbMethod")->currentIndex(), 2);
  EXPECT_EQ(window->windowTitle(), QStringLiteral("Метод наискорейшего спуска - Optimor 1.0"));
  EXPECT_EQ(Find<QComboBox>("cbStep")->currentText(), QStringLiteral("0.5"));
  EXPECT_EQ(Find<QComboBox>("cbAccuracy")->currentIndex(), 7);
  // Loading also has to apply the accuracy: index 7 gives eight decimals, and no call of
  // SetAccuracy follows the load here.
  EXPECT_EQ(window->Settings().numberFormat, "0.00000000");
  EXPECT_TRUE(Find<QRadioButton>("rbEpsilon")->isChecked());
  EXPECT_TRUE(dialogs.messages.empty());
}

// Each damaged entry is handled by itself. The count 12 is cut to 8, a start value without an
// entry becomes 0, the absent step becomes 0.1 and the accuracy 99 falls back to index 5.
TEST_F(WindowSettingsTest, ADamagedDataFileLoadsWhatItCan) {
  const QString path = TempFile("damaged.opn");
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(
      "[\xc8\xf1\xf5\xee\xe4\xed\xfb\xe5 \xe4\xe0\xed\xed\xfb\xe5]\r\nXCount=12\r\nx1=5\r\nx8=-1\r\nMethod=abc\r\n"
      "Func=IHB\r\nAccuracy=99\r\n");
  // The load opens the file by its path, so the buffered bytes have to be flushed by the close
  // first.
  file.close();
  // A method other than the one the window starts with, so that keeping it can be told from
  // falling back to the default.
  ChooseMethod(5);
  dialogs.files.push_back(path);
  Find<QAction>("miLoad")->trigger();
  EXPECT_EQ(Find<QSpinBox>("seXCount")->value(), 8);
  EXPECT_EQ(Start(0), QStringLiteral("5"));
  EXPECT_EQ(Start(7), QStringLiteral("-1"));
  EXPECT_EQ(Start(3), QStringLiteral("0"));
  EXPECT_EQ(Find<QComboBox>("cbMethod")->currentIndex(), 5) << "a method that is not a number keeps the current one";
  EXPECT_EQ(Find<QComboBox>("cbFunction")->currentText(), QString()) << "a damaged formula loads as empty";
  EXPECT_EQ(Find<QComboBox>("cbStep")->currentText(), QStringLiteral("0.1"));
  EXPECT_EQ(Find<QComboBox>("cbAccuracy")->currentIndex(), 5);
}

// A file that is not one of Optimor's data files is reported and loads
// nothing: every input stays as the user left it.
TEST_F(WindowSettingsTest, AFileThatCannotBeLoadedIsReportedAndChangesNothing) {
  // Creates the file and returns its full path. The QFile is destroyed on return, which closes it,
  // so the content is complete before any load.
  auto write = [this](const char* name, const QByteArray& bytes) {
    QFile file(TempFile(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return file.fileName();
  };
  struct Case {
    const char* name;
    QString path;
    QString says;  // what the message says is wrong
  };
  // The first two can be read but have no section with the inputs; the other two cannot be read as
  // files at all. The two groups must give different messages.
  const Case cases[] = {
      {"Tunivar's data file", write("task.tvn", "[\xc2\xf5\xb3\xe4\xed\xb3 \xe4\xe0\xed\xb3]\r\nKobj=1\r\nStep=10\r\n"),
       QStringLiteral("не содержит раздела «Исходные данные»")},
      {"a text", write("notes.txt", "x1^2+x2^2\n"), QStringLiteral("не содержит раздела «Исходные данные»")},
      {"a file that does not exist", TempFile("gone.opn"), QStringLiteral("Не удалось прочитать файл")},
      {"a folder", settingsDir.path(), QStringLiteral("Не удалось прочитать файл")},
  };
  // The inputs are moved away from their defaults first, so that a failed load that reset them
  // would show.
  Find<QSpinBox>("seXCount")->setValue(3);
  SetStart(2, "7");
  SetFormula("x1+x2+x3");
  ChooseMethod(5);
  Find<QComboBox>("cbStep")->setEditText("0.5");
  Find<QComboBox>("cbAccuracy")->setCurrentIndex(2);
  window->SetAccuracy();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The messages of the previous round are dropped, so the count of one holds for each case.
    dialogs.messages.clear();
    dialogs.files.push_back(c.path);
    Find<QAction>("miLoad")->trigger();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].caption, QStringLiteral("Optimor - Ошибка!"));
    EXPECT_EQ(dialogs.messages[0].icon, ui::MessageIcon::Error);
    // The path is quoted in the message, which lets the user see which file was meant.
    EXPECT_TRUE(dialogs.messages[0].text.contains(QStringLiteral("«%1»").arg(c.path)))
        << dialogs.messages[0].text.toStdString();
    EXPECT_TRUE(dialogs.messages[0].text.contains(c.says)) << dialogs.messages[0].text.toStdString();
    EXPECT_EQ(Find<QSpinBox>("seXCount")->value(), 3);
    EXPECT_EQ(Start(2), QStringLiteral("7"));
    EXPECT_EQ(Find<QComboBox>("cbFunction")->currentText(), QStringLiteral("x1+x2+x3"));
    EXPECT_EQ(window->Function().Formula(), "x1+x2+x3");
    EXPECT_EQ(Find<QComboBox>("cbMethod")->currentIndex(), 5);
    EXPECT_EQ(Find<QComboBox>("cbStep")->currentText(), QStringLiteral("0.5"));
    EXPECT_EQ(Find<QComboBox>("cbAccuracy")->currentIndex(), 2);
    // The number format is derived from the accuracy, so it is checked apart from the index in the
    // box.
    EXPECT_EQ(window->Settings().numberFormat, "0.000");
  }
}

// The count a file brings and its formula go together: the formula the
// window had is not checked against the file's count on the way.
TEST_F(WindowSettingsTest, LoadingAFileOfFewerVariablesAsksNothing) {
  const QString path = TempFile("two.opn");
  SetFormula("x1+x2");
  dialogs.files.push_back(path);
  // The file now holds two variables with a formula in x1 and x2; the window then moves on to
  // three.
  Find<QAction>("miSave")->trigger();
  Find<QSpinBox>("seXCount")->setValue(3);
  SetFormula("x1+x2+x3");
  dialogs.files.push_back(path);
  Find<QAction>("miLoad")->trigger();
  // Setting the count to 2 while x1+x2+x3 was still in place would leave x3 unknown and bring up
  // the formula error. The silence shows that count and formula were changed together.
  EXPECT_TRUE(dialogs.messages.empty());
  EXPECT_EQ(Find<QSpinBox>("seXCount")->value(), 2);
  EXPECT_EQ(window->Function().Formula(), "x1+x2");
  EXPECT_TRUE(window->Function().IsValid());
}

TEST_F(WindowSettingsTest, AFailedSaveIsReportedAndTheTargetStaysAsItWas) {
  const QString target = TempFile("occupied.opn");
  ASSERT_TRUE(QDir().mkdir(target));  // a folder where the file should go
  dialogs.files.push_back(target);
  Find<QAction>("miSave")->trigger();
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].icon, ui::MessageIcon::Error);
  // The message has to name the target, because the window itself shows no trace of the failed
  // save.
  EXPECT_TRUE(dialogs.messages[0].text.contains(QStringLiteral("occupied.opn")))
      << dialogs.messages[0].text.toStdString();
  // The folder must not be removed or replaced in the attempt to put a file in its place.
  EXPECT_TRUE(QFileInfo(target).isDir());
  EXPECT_TRUE(window->isVisible());
}

TEST_F(WindowSettingsTest, AutomaticSavingOffersTheDialogAfterEveryRun) {
  Find<QAction>("miAutoSave")->trigger();
  // The option is stored when it is switched, not at the close.
  EXPECT_EQ(Stored().ReadIntegerDef("AutoSave", 0), 1);
  window->btnCalcClick();  // cancelled: nothing written
  ASSERT_EQ(dialogs.fileDialogs.size(), 1u);
  const ui::FileDialogRequest request = dialogs.fileDialogs[0].request;
  EXPECT_TRUE(dialogs.fileDialogs[0].save);
  EXPECT_EQ(request.title, QStringLiteral("Сохранить результат в файл..."));
  EXPECT_EQ(request.filter, QStringLiteral("Текстовые файлы (*.txt)|*.txt|Все файлы (*.*)|*.*"));
  EXPECT_EQ(request.defaultSuffix, QStringLiteral("txt"));
  EXPECT_TRUE(request.initialName.startsWith(QStringLiteral("result_")));
  // The prefix result_ has 7 characters and 13 more follow, so the proposed name is 20 long.
  EXPECT_EQ(request.initialName.size(), 7 + 13);
  // The first dialog was cancelled, so no text file may have been created in the folder, under the
  // proposed name either.
  EXPECT_TRUE(QDir(settingsDir.path()).entryList({"*.txt"}).isEmpty());

  const QString path = TempFile("log.txt");
  dialogs.files.push_back(path);
  window->btnCalcClick();
  // The count covers both runs: the option asks once for each run and goes on asking after a
  // cancelled dialog.
  EXPECT_EQ(dialogs.fileDialogs.size(), 2u);
  const QByteArray bytes = FileBytes(path);
  const std::vector<std::string> log = Log();
  // Windows-1251, CR LF after every line.
  EXPECT_TRUE(bytes.startsWith("\xcf\xf0\xee\xf1\xf2\xe5\xe9\xf8\xe8\xe9"));  // "Простейший"
  // As many line ends as log lines means that the last line has one too and that nothing was added
  // or lost.
  EXPECT_EQ(bytes.count("\r\n"), static_cast<qsizetype>(log.size()));
  EXPECT_TRUE(bytes.endsWith(" \xec\xf1\xe5\xea.\r\n"));  // " мсек."
}

TEST_F(WindowSettingsTest, SavingTheResultFromTheMenu) {
  window->btnCalcClick();
  const QString path = TempFile("menu.txt");
  dialogs.files.push_back(path);
  // Automatic saving is off here, so the run itself offers nothing and the one dialog counted
  // below comes from the shortcut.
  QTest::keyClick(window.get(), Qt::Key_R, Qt::ControlModifier);
  ASSERT_EQ(dialogs.fileDialogs.size(), 1u);
  EXPECT_EQ(FileBytes(path).count("\r\n"), static_cast<qsizetype>(Log().size()));
}

}  // namespace
}  // namespace veltrane::testing
