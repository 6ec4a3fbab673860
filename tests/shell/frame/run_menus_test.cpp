// SPDX-License-Identifier: GPL-3.0-or-later
// The run menus both programs carry, from each program's table of captions.
#include "shell/frame/run_menus.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <filesystem>

#include "looptuner/window/tunivar_kit.h"
#include "minimizer/window/optimor_kit.h"
#include "shell/frame/instruction_window.h"
#include "shell/ui/log_view.h"
#include "support/menu_captions.h"
#include "support/scripted_dialogs.h"
#include "support/test_files.h"

namespace veltrane::frame {
namespace {

using veltrane::testing::Captions;
using veltrane::testing::FileBytes;

// Runs the same checks of RunMenus on the kits of both programs and compares captions, callbacks
// and written files with what each Program row expects. The fixture fills three menus and gives
// RunMenus callbacks that only record, and the tests find items by object name and trigger them.
// File dialogs are answered from dialogs.files, and one with no answer left counts as cancelled.
// The export needs a table from SetExportTable first. The last two tests use the kits' captions
// directly, without the fixture.
struct Program {
  const char* name;
  ProgramKit (*kit)();
  // Lists in the form the Captions helper gives: a separator is "-", and " (hidden)" follows the
  // caption of an item that is not visible.
  QStringList file, settings, help, priority;
  QString filter;
  QString exportTitle, exportFilter;
};

// Each test gets its own menus, log and records, built from the kit of the row it runs with. The
// tests read the vectors to see what the items handed over.
class RunMenusTest : public ::testing::TestWithParam<Program> {
 protected:
  RunMenusTest() {
    menus = new RunMenus(&window, log, GetParam().kit().runMenus,
                         {.autoSaveChanged = [this](bool checked) { autoSaves.push_back(checked); },
                          .storePriority = [this](int tag) { storedPriorities.push_back(tag); },
                          .limitChosen = [this](int tag, const QString&) { limits.push_back(tag); }});
    menus->AddResultItems(&file);
    menus->AddAutoSave(&settings);
    menus->AddPriorityMenu(&settings);
    menus->AddIterationLimitMenu(&settings);
    menus->AddHelpItems(&help);
    // This applier says yes without touching the priority of the test's own process.
    SetPriorityApplier([](PriorityClass) { return true; });
  }
  // The applier is not part of the fixture, so it is put back to empty lest it serve later tests.
  ~RunMenusTest() override { SetPriorityApplier({}); }

  testing::ScriptedDialogs dialogs;
  QWidget window;
  ui::LogView log;
  QMenu file, settings, help;
  RunMenus* menus = nullptr;
  std::vector<bool> autoSaves;
  std::vector<int> storedPriorities, limits;
};

TEST_P(RunMenusTest, EachProgramsCaptionsInTheirPlaces) {
  const Program& p = GetParam();
  EXPECT_EQ(Captions(&file), p.file);
  EXPECT_EQ(Captions(&settings), p.settings);
  EXPECT_EQ(Captions(&help), p.help);
  EXPECT_EQ(Captions(settings.findChild<QMenu*>("N1")), p.priority);
  EXPECT_EQ(settings.findChild<QMenu*>("miMax")->actions().size(), 9);
  EXPECT_EQ(file.findChild<QAction*>("miSaveResult")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_R));
  for (const char* name : {"miSaveResult", "miExport"}) EXPECT_NE(file.findChild<QAction*>(name), nullptr) << name;
  for (const char* name : {"miInstruction", "miAbout"}) EXPECT_NE(help.findChild<QAction*>(name), nullptr) << name;
  EXPECT_EQ(menus->AutoSave(), settings.findChild<QAction*>("miAutoSave"));
  EXPECT_TRUE(menus->AutoSave()->isCheckable());
}

TEST_P(RunMenusTest, TheItemsCallTheProgramsSide) {
  menus->AutoSave()->trigger();
  // The item is checkable, so each trigger flips it: true first, then false.
  menus->AutoSave()->trigger();
  EXPECT_EQ(autoSaves, (std::vector<bool>{true, false}));
  settings.findChild<QAction*>("miIdlePriority")->trigger();
  settings.findChild<QAction*>("miHighPriority")->trigger();
  // The idle item hands over the tag -2; the high one becomes checked but leaves no record.
  EXPECT_EQ(storedPriorities, std::vector<int>{-2}) << "the high priority is not stored";
  EXPECT_EQ(menus->Priority().Checked(), PriorityClass::High);
  settings.findChild<QAction*>("N2500")->trigger();
  EXPECT_EQ(limits, std::vector<int>{2500});
  EXPECT_EQ(menus->Limits().CheckedTag(), 2500);
}

TEST_P(RunMenusTest, SavingTheResultWritesTheLogThroughTheDialog) {
  log.AppendLine("Коб=1.23");
  log.AppendLine("");
  QTemporaryDir dir;
  const QString path = dir.filePath("log.txt");
  // The answer is queued before the trigger, because the dialog is asked for and answered within
  // it.
  dialogs.files.push_back(path);
  file.findChild<QAction*>("miSaveResult")->trigger();
  ASSERT_EQ(dialogs.fileDialogs.size(), 1u);
  EXPECT_EQ(dialogs.fileDialogs[0].request.title, QStringLiteral("Сохранить результат в файл..."));
  EXPECT_EQ(dialogs.fileDialogs[0].request.filter, GetParam().filter);
  EXPECT_TRUE(dialogs.fileDialogs[0].request.initialName.startsWith(QStringLiteral("result_")));
  QFile saved(path);
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  // The bytes CA EE E1 are the three Cyrillic letters, and the empty line adds the second CR LF.
  EXPECT_EQ(saved.readAll(), QByteArray("\xCA\xEE\xE1=1.23\r\n\r\n"));  // Windows-1251, CR LF
  menus->SaveResult();                                                  // cancelled: nothing more
  EXPECT_EQ(dialogs.fileDialogs.size(), 2u);
}

TEST_P(RunMenusTest, ExportingWritesTheTableThroughTheDialogOnlyWhileThereIsOne) {
  QAction* miExport = file.findChild<QAction*>("miExport");
  EXPECT_TRUE(miExport->isVisible());
  EXPECT_FALSE(miExport->isEnabled()) << "no run yet";
  menus->ExportResult();
  EXPECT_TRUE(dialogs.fileDialogs.empty());

  // The table reads these points through a reference whenever it is exported, so they must last
  // until SetExportTable drops it.
  const long double points[][2] = {{1.5L, -2}, {0.25L, 1e-9L}};
  // The 1 is the last k, not a count: rows 0 and 1 are written.
  menus->SetExportTable(store::IterationTable{{{"Kp", "Tp"}, "I"},
                                              1,
                                              [&points](int k) { return points[k]; },
                                              [](int k) -> std::optional<long double> { return k + 0.5L; }});
  EXPECT_TRUE(miExport->isEnabled());
  QTemporaryDir dir;
  miExport->trigger();  // cancelled: nothing written
  ASSERT_EQ(dialogs.fileDialogs.size(), 1u);
  // A copy, for the next dialog is added to the same list and may move its elements.
  const ui::FileDialogRequest request = dialogs.fileDialogs[0].request;
  EXPECT_TRUE(dialogs.fileDialogs[0].save);
  EXPECT_EQ(request.title, GetParam().exportTitle);
  EXPECT_EQ(request.filter, GetParam().exportFilter);
  EXPECT_EQ(request.defaultSuffix, QStringLiteral("csv"));
  EXPECT_TRUE(request.confirmOverwrite);
  EXPECT_TRUE(request.initialName.startsWith(QStringLiteral("result_")));
  EXPECT_TRUE(request.initialName.endsWith(QStringLiteral(".csv")));
  // 7 for result_, 13 for the date, hyphen and time, 4 for .csv: 24 characters.
  EXPECT_EQ(request.initialName.size(), 7 + 13 + 4);  // result_YYMMDD-HHMMSS.csv
  EXPECT_TRUE(QDir(dir.path()).isEmpty());

  const QString path = dir.filePath("table.csv");
  dialogs.files.push_back(path);
  miExport->trigger();
  // Row 1 is k = 1 with the point 0.25 and 1E-9 and the value 1 + 0.5 = 1.5.
  EXPECT_EQ(FileBytes(path), QByteArray("k,Kp,Tp,I\r\n0,1.5,-2,0.5\r\n1,0.25,1E-9,1.5\r\n"));
  EXPECT_TRUE(dialogs.messages.empty());

  // A name in the programs' own alphabet lands on the disk under that name,
  // in the file system's UTF-8.
  dialogs.files.push_back(dir.filePath(QStringLiteral("таблиця.csv")));
  miExport->trigger();
  // The name is looked up through the standard library, so Qt's own conversion cannot hide a wrong
  // one.
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(dir.path().toStdString()) / u8"таблиця.csv"));

  // A folder that is a plain file: reported, and nothing is left behind.
  const QString plain = dir.filePath("plain");
  {
    // Opening for writing creates the empty file, and the end of the block closes it before the
    // export tries to use it as a folder.
    QFile occupied(plain);
    ASSERT_TRUE(occupied.open(QIODevice::WriteOnly));
  }
  dialogs.files.push_back(plain + "/table.csv");
  miExport->trigger();
  // This is the first message of the test: the exports before it ended without one.
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].icon, ui::MessageIcon::Error);
  EXPECT_TRUE(dialogs.messages[0].text.contains(QStringLiteral("table.csv"))) << dialogs.messages[0].text.toStdString();
  // The table.csv here is the one of the earlier export; a half-written file of the failed one
  // would show as a further name.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot),
            (QStringList{"plain", "table.csv", QStringLiteral("таблиця.csv")}));
  EXPECT_EQ(FileBytes(plain), QByteArray());
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "the wait cursor is gone after a failure too";

  menus->SetExportTable(std::nullopt);
  EXPECT_FALSE(miExport->isEnabled());
}

// Each test above that takes a Program row runs once for Optimor and once for Tunivar. The last
// argument makes the row's name the end of the test's name, so it must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    BothPrograms, RunMenusTest,
    ::testing::Values(Program{"Optimor",
                              minimizer::OptimorKit,
                              {"Сохранить результат...", "Експортировать результат..."},
                              {"Запрос на сохранение результата", "Приоритет процесса", "Max количество итераций"},
                              {"Инструкция...", "-", "О программе..."},
                              {"Высокий", "Высше среднего (hidden)", "Средний", "Ниже среднего (hidden)", "Низкий"},
                              QStringLiteral("Текстовые файлы (*.txt)|*.txt|Все файлы (*.*)|*.*"),
                              QStringLiteral("Экспорт результата в файл..."),
                              QStringLiteral("Файлы CSV (*.csv)|*.csv|Все файлы (*.*)|*.*")},
                      Program{
                          "Tunivar",
                          looptuner::TunivarKit,
                          {"Зберегти результат...", "Експорт результату..."},
                          {"Запит на збереження результату", "Пріорітет процесу", "Max кількість ітерацій"},
                          {"Инструкция... (hidden)", "- (hidden)", "Про програму..."},
                          {"Високий", "Вище середнього (hidden)", "Середній", "Нижче середнього (hidden)", "Низький"},
                          QStringLiteral("Текстові файли (*.txt)|*.txt|Всі файли (*.*)|*.*"),
                          QStringLiteral("Експорт результату у файл..."),
                          QStringLiteral("Файли CSV (*.csv)|*.csv|Всі файли (*.*)|*.*")}),
    [](const ::testing::TestParamInfo<Program>& caseInfo) { return std::string(caseInfo.param.name); });

TEST(RunMenuCaptions, TheAboutWindowNamesEachProgram) {
  EXPECT_EQ(minimizer::OptimorKit().runMenus.aboutTexts.program, QStringLiteral("Optimor 1.0"));
  EXPECT_EQ(looptuner::TunivarKit().runMenus.aboutTexts.program, QStringLiteral("Tunivar 1.0"));
  EXPECT_FALSE(looptuner::TunivarKit().runMenus.aboutTexts.description.isEmpty());
}

// The instruction item opens a window with the text the program handed in.
TEST(RunMenuCaptions, TheInstructionItemShowsTheProgramsText) {
  QWidget window;
  ui::LogView log;
  QMenu help;
  const RunMenuCaptions captions = minimizer::OptimorKit().runMenus;
  RunMenus menus(&window, log, captions, {});
  menus.AddHelpItems(&help);
  QString shown;
  // Set before the trigger below, which does not return while the instruction window is open; the
  // timer fires inside that window's event loop.
  QTimer::singleShot(0, [&shown] {
    if (TfrmInstruction* current = TfrmInstruction::Current())
      shown = current->findChild<QPlainTextEdit*>("memoInstruction")->toPlainText();
    // Closes whatever modal window is up, even when it is not the instruction, since the trigger
    // returns only after that.
    if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
  });
  help.findChild<QAction*>("miInstruction")->trigger();
  EXPECT_EQ(shown, captions.instructionText);
  EXPECT_TRUE(shown.startsWith(QStringLiteral("Программа Optimor предназначена"))) << shown.toStdString();
}

}  // namespace
}  // namespace veltrane::frame
