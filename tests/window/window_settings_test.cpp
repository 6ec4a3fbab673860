// What the window keeps: the settings across a restart of the window, the
// values written at every close request, the priority, the data files and
// the saved result log.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <filesystem>

#include "minimizer/window/formula_picture.h"
#include "minimizer/window/init_point_grid.h"
#include "shell/store/registry.h"
#include "window_fixture.h"

namespace veltrane::testing {
namespace {

class WindowSettingsTest : public WindowTest {
 protected:
  // Hides the base's function of the same name, which OpenWindow still uses. Both must give the
  // same path, or Stored() would look at a file the window does not write.
  std::filesystem::path SettingsPath() const {
    return std::filesystem::path(settingsDir.path().toStdString()) / "Optimor.conf";
  }
  // Opens the file anew at each call, so a test sees what has been stored and not what the window
  // holds in memory.
  store::TdRegistry Stored() const { return store::TdRegistry::InFile(SettingsPath()); }
  QString TempFile(const char* name) const { return settingsDir.filePath(QString::fromLatin1(name)); }
  // A file that cannot be opened gives the same empty array as an empty file, so the tests look
  // for content in the result.
  QByteArray FileBytes(const QString& path) const {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
};

TEST_F(WindowSettingsTest, InputsAndOptionsSurviveARestartOfTheWindow) {
  window->cbStep->setEditText("0.5");
  window->cbAccuracy->setCurrentIndex(2);
  ChooseMethod(5);
  // Each trigger flips a checkable item, so the outcome depends on its state before: the first two
  // and miShowNumbersDef end up checked, while miAutoScale starts checked and ends unchecked.
  window->miAutoSave->trigger();
  window->miBigPoints->trigger();
  window->miAutoScale->trigger();  // unchecks it
  window->miShowNumbersDef->trigger();
  EXPECT_TRUE(window->close());

  OpenWindow();
  EXPECT_EQ(window->cbStep->currentText(), QStringLiteral("0.5"));
  EXPECT_EQ(window->cbAccuracy->currentIndex(), 2);
  // The number of decimals is the accuracy index plus one: index 2 gives "0.000".
  EXPECT_EQ(window->settings_.numberFormat, "0.000");
  EXPECT_EQ(window->cbMethod->currentIndex(), 5);
  EXPECT_EQ(window->windowTitle(), QStringLiteral("Симплексный метод оптимизации - Optimor 1.0"));
  EXPECT_TRUE(window->imgH->isVisible());
  EXPECT_TRUE(window->miAutoSave->isChecked());
  EXPECT_TRUE(window->miBigPoints->isChecked());
  EXPECT_FALSE(window->miAutoScale->isChecked());
  EXPECT_TRUE(window->miShowNumbersDef->isChecked());
  // Never touched above, so it shows that an untouched option comes back checked beside the
  // changed ones.
  EXPECT_TRUE(window->miShowPointsDef->isChecked());
}

TEST_F(WindowSettingsTest, StoredIndicesOutsideTheListsAreSafe) {
  // The old window goes first, so the values written below are what the new window finds. The
  // block around the registry ends its life before the same file is opened again.
  window.reset();
  {
    store::TdRegistry registry = Stored();
    registry.WriteInteger("Method", 9);
    registry.WriteInteger("Accuracy", 40);
  }
  OpenWindow();
  // The two bad values end differently: method 9 leaves nothing selected, while accuracy 40
  // becomes index 5, which means six decimals.
  EXPECT_EQ(window->cbMethod->currentIndex(), -1);
  EXPECT_EQ(window->cbAccuracy->currentIndex(), 5);
  EXPECT_EQ(window->settings_.numberFormat, "0.000000");
  // A run with no method selected must still finish and write its log.
  window->btnCalcClick();
  const std::vector<std::string> log = Log();
  // Guards the index below: with fewer than three lines, the unsigned size() - 3 would wrap around
  // to a huge number.
  ASSERT_GE(log.size(), 4u);
  EXPECT_EQ(log[log.size() - 3], std::string(minimizer::kRunTexts.notReached));
}

TEST_F(WindowSettingsTest, ACloseDuringARunIsRefusedSilentlyButTheValuesAreWritten) {
  window->cbStep->setEditText("0.05");
  window->cbAccuracy->setCurrentIndex(3);
  // x1+x2 falls without bound, so there is no minimum at which the run could end early, before the
  // close request arrives.
  SetFormula("x1+x2");
  window->miMax->findChild<QAction*>("N250000")->trigger();
  // These starting values are ones the checks reject, so the test fails if the timer's function
  // never runs.
  bool closed = true;
  std::string storedStep;
  int storedAccuracy = -1;
  // btnCalcClick returns only when the run is over, so the close request has to come from inside
  // it: the timer fires once the run lets events through. The locals captured by reference are
  // still alive then. The store is read here, while the run goes on, to show that the refused
  // close itself wrote the values. The last click, on the button that starts a run, stops this
  // one; without it the run would go on to its own end.
  QTimer::singleShot(0, window.get(), [&] {
    closed = window->close();
    storedStep = Stored().ReadStringDef("Step", "");
    storedAccuracy = Stored().ReadIntegerDef("Accuracy", -1);
    window->btnCalc->click();
  });
  window->btnCalcClick();
  EXPECT_FALSE(closed);
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(storedStep, "0.05");
  EXPECT_EQ(storedAccuracy, 3);
  EXPECT_TRUE(dialogs.messages.empty());
  EXPECT_EQ(Log()[Log().size() - 3], std::string(minimizer::kRunTexts.aborted));
  EXPECT_TRUE(window->close()) << "after the run the window closes";
}

TEST_F(WindowSettingsTest, TheIdlePrioritySurvivesARestartTheHighOneDoesNot) {
  EXPECT_TRUE(appliedPriorities.empty()) << "the normal priority is left as it is at start";
  // Stored as -2 at once, without a close. The read's default of 0 differs from it, so a missing
  // value would fail the check.
  window->N1->findChild<QAction*>("miIdlePriority")->trigger();
  EXPECT_EQ(Stored().ReadIntegerDef("Priority", 0), -2);
  OpenWindow();
  EXPECT_TRUE(window->N1->findChild<QAction*>("miIdlePriority")->isChecked());
  // back() on an empty vector is undefined, so the test stops here if the new window applied
  // nothing.
  ASSERT_FALSE(appliedPriorities.empty());
  EXPECT_EQ(appliedPriorities.back(), info::PriorityClass::Idle);

  window->N1->findChild<QAction*>("miHighPriority")->trigger();
  EXPECT_EQ(appliedPriorities.back(), info::PriorityClass::High);
  EXPECT_EQ(Stored().ReadIntegerDef("Priority", 0), -2) << "the high priority is not stored";
  window->N1->findChild<QAction*>("miNormalPriority")->trigger();
  // The default of -9 shows that the 0 was really stored and is not just the fallback for a
  // missing value.
  EXPECT_EQ(Stored().ReadIntegerDef("Priority", -9), 0);
  // Forgets the earlier calls, so that the last check counts only what the new window applies at
  // its start.
  appliedPriorities.clear();
  OpenWindow();
  EXPECT_TRUE(window->N1->findChild<QAction*>("miNormalPriority")->isChecked());
  EXPECT_TRUE(appliedPriorities.empty());
}

TEST_F(WindowSettingsTest, ADataFileIsSavedAndLoadedBackThroughTheDialogs) {
  window->seXCount->setValue(3);
  window->sgInitX->SetCell(1, 0, "1.5");
  window->sgInitX->SetCell(1, 1, "-2");
  window->sgInitX->SetCell(1, 2, "0.25");
  SetFormula("(x1-1)^2+x2^2+x3^2");
  ChooseMethod(2);
  window->cbStep->setEditText("0.5");
  window->cbAccuracy->setCurrentIndex(7);
  window->SetAccuracy();
  window->rbEpsilon->setChecked(true);
  const QString path = TempFile("inputs.opn");
  // The scripted dialog answers with the path queued here, so it must be queued before the command
  // is triggered.
  dialogs.files.push_back(path);
  window->miSave->trigger();
  ASSERT_EQ(dialogs.fileDialogs.size(), 1u);
  const ui::FileDialogRequest save = dialogs.fileDialogs[0].request;
  EXPECT_TRUE(dialogs.fileDialogs[0].save);
  EXPECT_EQ(save.title, QStringLiteral("Сохранить исходные данные в файл..."));
  EXPECT_EQ(save.filter, QStringLiteral("Файл иходных данных Optimor (*.opn)|*.opn|Все файлы (*.*)|*.*"));
  EXPECT_EQ(save.defaultSuffix, QStringLiteral("txt"));
  EXPECT_TRUE(save.confirmOverwrite);
  EXPECT_TRUE(save.initialName.startsWith(QStringLiteral("data_")));
  // 5 is the length of "data_"; the 13 characters after it are checked by their number only.
  EXPECT_EQ(save.initialName.size(), 5 + 13);
  EXPECT_TRUE(FileBytes(path).contains("Func=")) << "the data file was written";

  // Everything changed, then loaded back.
  window->seXCount->setValue(2);
  // The inputs get values other than the saved ones, so the checks after the load cannot pass on
  // leftovers. With two variables, x3 has to come back from the file as well.
  SetFormula("x1");
  ChooseMethod(4);
  window->cbStep->setEditText("7");
  window->cbAccuracy->setCurrentIndex(0);
  window->rbDelta->setChecked(true);
  dialogs.files.push_back(path);
  window->miLoad->trigger();
  ASSERT_EQ(dialogs.fileDialogs.size(), 2u);
  const ui::FileDialogRequest open = dialogs.fileDialogs[1].request;
  EXPECT_FALSE(dialogs.fileDialogs[1].save);
  EXPECT_EQ(open.title, QStringLiteral("Загрузить исходные данные из файла..."));
  EXPECT_EQ(open.filter, save.filter);
  EXPECT_EQ(open.defaultSuffix, QStringLiteral("opn"));

  EXPECT_EQ(window->seXCount->value(), 3);
  EXPECT_EQ(window->sgInitX->Cell(1, 0), QStringLiteral("1.5"));
  EXPECT_EQ(window->sgInitX->Cell(1, 1), QStringLiteral("-2"));
  EXPECT_EQ(window->sgInitX->Cell(1, 2), QStringLiteral("0.25"));
  EXPECT_EQ(window->cbFunction->currentText(), QStringLiteral("(x1-1)^2+x2^2+x3^2"));
  // The box's text and the formula the window calculates with are separate, and a load must renew
  // both.
  EXPECT_EQ(window->ceFunction.Formula(), "(x1-1)^2+x2^2+x3^2");
  EXPECT_EQ(window->cbMethod->currentIndex(), 2);
  EXPECT_EQ(window->windowTitle(), QStringLiteral("Метод наискорейшего спуска - Optimor 1.0"));
  EXPECT_EQ(window->cbStep->currentText(), QStringLiteral("0.5"));
  EXPECT_EQ(window->cbAccuracy->currentIndex(), 7);
  EXPECT_EQ(window->settings_.numberFormat, "0.00000000");
  EXPECT_TRUE(window->rbEpsilon->isChecked());
  EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(WindowSettingsTest, ADamagedDataFileLoadsWhatItCan) {
  const QString path = TempFile("damaged.opn");
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(
      "[\xc8\xf1\xf5\xee\xe4\xed\xfb\xe5 \xe4\xe0\xed\xed\xfb\xe5]\r\nXCount=12\r\nx1=5\r\nx8=-1\r\nMethod=abc\r\n"
      "Func=IHB\r\nAccuracy=99\r\n");
  // Closed before the load, so that no bytes are still waiting in the QFile's buffer when the
  // window reads the file.
  file.close();
  ChooseMethod(5);
  dialogs.files.push_back(path);
  window->miLoad->trigger();
  // The count of 12 is cut to 8, and x8=-1 still lands in the last row, row 7. Row 3 is x4, which
  // the file does not give, so it reads 0.
  EXPECT_EQ(window->seXCount->value(), 8);
  EXPECT_EQ(window->sgInitX->Cell(1, 0), QStringLiteral("5"));
  EXPECT_EQ(window->sgInitX->Cell(1, 7), QStringLiteral("-1"));
  EXPECT_EQ(window->sgInitX->Cell(1, 3), QStringLiteral("0"));
  EXPECT_EQ(window->cbMethod->currentIndex(), 5) << "a method that is not a number keeps the current one";
  EXPECT_EQ(window->cbFunction->currentText(), QString()) << "a damaged formula loads as empty";
  EXPECT_EQ(window->cbStep->currentText(), QStringLiteral("0.1"));
  // 99 is outside the list and becomes index 5, just as a stored accuracy of 40 does.
  EXPECT_EQ(window->cbAccuracy->currentIndex(), 5);
}

TEST_F(WindowSettingsTest, AFailedSaveIsReportedAndTheTargetStaysAsItWas) {
  const QString target = TempFile("occupied.opn");
  // A folder in the way makes the save fail even for a user whom file permissions do not stop.
  ASSERT_TRUE(QDir().mkdir(target));  // a folder where the file should go
  dialogs.files.push_back(target);
  window->miSave->trigger();
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].icon, ui::MessageIcon::Error);
  EXPECT_TRUE(dialogs.messages[0].text.contains(QStringLiteral("occupied.opn")))
      << dialogs.messages[0].text.toStdString();
  EXPECT_TRUE(QFileInfo(target).isDir());
  EXPECT_TRUE(window->isVisible());
}

TEST_F(WindowSettingsTest, AutomaticSavingOffersTheDialogAfterEveryRun) {
  window->miAutoSave->trigger();
  EXPECT_EQ(Stored().ReadIntegerDef("AutoSave", 0), 1);
  // No path is queued, which the scripted dialog treats as a cancel.
  window->btnCalcClick();  // cancelled: nothing written
  ASSERT_EQ(dialogs.fileDialogs.size(), 1u);
  const ui::FileDialogRequest request = dialogs.fileDialogs[0].request;
  EXPECT_TRUE(dialogs.fileDialogs[0].save);
  EXPECT_EQ(request.title, QStringLiteral("Сохранить результат в файл..."));
  EXPECT_EQ(request.filter, QStringLiteral("Текстовые файлы (*.txt)|*.txt|Все файлы (*.*)|*.*"));
  EXPECT_EQ(request.defaultSuffix, QStringLiteral("txt"));
  EXPECT_TRUE(request.initialName.startsWith(QStringLiteral("result_")));
  // 7 is the length of "result_", again followed by 13 characters.
  EXPECT_EQ(request.initialName.size(), 7 + 13);
  EXPECT_TRUE(QDir(settingsDir.path()).entryList({"*.txt"}).isEmpty());

  const QString path = TempFile("log.txt");
  dialogs.files.push_back(path);
  window->btnCalcClick();
  EXPECT_EQ(dialogs.fileDialogs.size(), 2u);
  const QByteArray bytes = FileBytes(path);
  const std::vector<std::string> log = Log();
  // Windows-1251, CR LF after every line.
  EXPECT_TRUE(bytes.startsWith("\xcf\xf0\xee\xf1\xf2\xe5\xe9\xf8\xe8\xe9"));  // "Простейший"
  // Equal counts mean that the last line is terminated too, and that the file holds the whole log.
  EXPECT_EQ(bytes.count("\r\n"), static_cast<qsizetype>(log.size()));
  EXPECT_TRUE(bytes.endsWith(" \xec\xf1\xe5\xea.\r\n"));  // " мсек."
}

TEST_F(WindowSettingsTest, SavingTheResultFromTheMenu) {
  window->btnCalcClick();
  const QString path = TempFile("menu.txt");
  dialogs.files.push_back(path);
  // Goes through the Ctrl+R shortcut and not the menu item itself. A shortcut needs an active
  // window, which OpenWindow waits for.
  QTest::keyClick(window.get(), Qt::Key_R, Qt::ControlModifier);
  ASSERT_EQ(dialogs.fileDialogs.size(), 1u);
  EXPECT_EQ(FileBytes(path).count("\r\n"), static_cast<qsizetype>(Log().size()));
}

}  // namespace
}  // namespace veltrane::testing
