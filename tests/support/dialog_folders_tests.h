// SPDX-License-Identifier: GPL-3.0-or-later
// Where a window's file dialogs open, the same in both programs' windows:
// each kind of file (data, result, export, picture) in the folder of the
// file last chosen for it, the data files' folder for a kind not used yet,
// kept in the settings file across a restart. Each window's test binary
// instantiates the suite with its program:
//
//   struct Program {
//     using Test = <the window's fixture, a ProgramWindowTest>;
//     static void Run(<the window>&);  // a run with a trajectory to draw
//   };
#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QString>
#include <QTabWidget>
#include <filesystem>
#include <functional>
#include <optional>

#include "shell/frame/program_arguments.h"
#include "shell/frame/session_end.h"
#include "shell/store/registry.h"
#include "support/scripted_dialogs.h"
#include "support/test_files.h"

namespace veltrane::testing {

// A command that saves a file of one kind: its menu item, the file chosen
// in its dialog, what the name its dialog proposes begins with.
struct KindSaveCommand {
  const char* kind;
  const char* action;
  const char* file;
  const char* proposed;
  const char* settingsKey;  // where the kind's folder is kept
};
inline constexpr KindSaveCommand kSaveCommands[] = {
    {"data", "miSave", "inputs.dat", "data_", "DataFolder"},
    {"result", "miSaveResult", "log.txt", "result_", "ResultFolder"},
    {"export", "miExport", "table.csv", "result_", "ExportFolder"},
    {"picture", "miSaveGraph", "picture.png", "graph_", "PictureFolder"}};

// While it lives, the process works in `folder`.
class WorkingFolder {
 public:
  explicit WorkingFolder(const QString& folder) : previous_(QDir::currentPath()) { QDir::setCurrent(folder); }
  ~WorkingFolder() { QDir::setCurrent(previous_); }
  WorkingFolder(const WorkingFolder&) = delete;
  WorkingFolder& operator=(const WorkingFolder&) = delete;

 private:
  QString previous_;
};

template <class Program>
class DialogFoldersTest : public Program::Test {
 protected:
  // The folder `name` (and those above it) in the temporary folder, made.
  QString MakeFolder(const QString& name) const {
    const QString path = QDir(this->settingsDir.path()).filePath(name);
    EXPECT_TRUE(QDir().mkpath(path)) << name.toStdString();
    return path;
  }
  QString FolderOf(const KindSaveCommand& command) const { return MakeFolder(QString::fromLatin1(command.kind)); }
  QString FileIn(const QString& folder, const KindSaveCommand& command) const {
    return QDir(folder).filePath(QString::fromLatin1(command.file));
  }

  // The command of the menu item `action`, its dialog answered with `file`
  // or cancelled; the request the dialog was shown.
  ui::FileDialogRequest Give(const char* action, std::optional<QString> file = std::nullopt) {
    // miSaveGraph's state follows the page as the menu opens.
    emit this->template Find<QMenu>("miFile")->aboutToShow();
    const std::size_t shown = this->dialogs.fileDialogs.size();
    this->dialogs.files = {std::move(file)};
    this->template Find<QAction>(action)->trigger();
    this->dialogs.files.clear();
    EXPECT_EQ(this->dialogs.fileDialogs.size(), shown + 1) << action << " showed no dialog";
    return this->dialogs.fileDialogs.size() > shown ? this->dialogs.fileDialogs.back().request
                                                    : ui::FileDialogRequest();
  }
  // The folder the dialog of `action` opens in now (shown and cancelled).
  QString OpensIn(const char* action) { return Give(action).folder; }

  // A picture to save and a table to export: a run, and its trajectory's page.
  void RunAndShowThePlot() {
    Program::Run(*this->window);
    this->template Find<QTabWidget>("PageControl")->setCurrentWidget(this->template Find<QWidget>("tsGraph"));
  }
  store::TdRegistry StoredSettings() const { return store::TdRegistry::InFile(this->SettingsPath()); }
};

TYPED_TEST_SUITE_P(DialogFoldersTest);

TYPED_TEST_P(DialogFoldersTest, EachKindOpensInTheFolderItsLastFileWasChosenIn) {
  this->RunAndShowThePlot();
  for (const QString round : {"first", "second"}) {
    SCOPED_TRACE(round.toStdString());
    auto folder = [&](const KindSaveCommand& command) { return this->MakeFolder(round + "/" + command.kind); };
    for (const KindSaveCommand& command : kSaveCommands)
      this->Give(command.action, this->FileIn(folder(command), command));
    for (const KindSaveCommand& command : kSaveCommands) {
      SCOPED_TRACE(command.kind);
      EXPECT_TRUE(QFileInfo(this->FileIn(folder(command), command)).isFile()) << "written";
      const ui::FileDialogRequest request = this->Give(command.action);
      EXPECT_EQ(request.folder, folder(command));
      EXPECT_TRUE(request.initialName.startsWith(QString::fromLatin1(command.proposed))) << "the name as before";
    }
    EXPECT_EQ(this->OpensIn("miLoad"), folder(kSaveCommands[0])) << "a data file is opened where one was saved";
  }
  EXPECT_TRUE(this->dialogs.messages.empty());
}

TYPED_TEST_P(DialogFoldersTest, OpeningAndSavingDataFilesShareOneFolder) {
  const QString saved = this->MakeFolder("saved"), copied = this->MakeFolder("copied");
  this->Give("miSave", saved + "/inputs.dat");
  EXPECT_EQ(this->OpensIn("miLoad"), saved);
  ASSERT_TRUE(QFile::copy(saved + "/inputs.dat", copied + "/inputs.dat"));
  this->Give("miLoad", copied + "/inputs.dat");
  EXPECT_EQ(this->OpensIn("miSave"), copied);
  EXPECT_EQ(this->OpensIn("miLoad"), copied);
  EXPECT_TRUE(this->dialogs.messages.empty()) << "the file loaded";
}

TYPED_TEST_P(DialogFoldersTest, AKindNotUsedYetOpensInTheDataFolder) {
  this->RunAndShowThePlot();
  for (const KindSaveCommand& command : kSaveCommands)
    EXPECT_EQ(this->OpensIn(command.action), QString()) << command.kind << ": where they opened before";
  EXPECT_EQ(this->OpensIn("miLoad"), QString());

  const QString data = this->MakeFolder("data"), results = this->MakeFolder("results");
  this->Give("miSave", data + "/inputs.dat");
  for (const KindSaveCommand& command : kSaveCommands) EXPECT_EQ(this->OpensIn(command.action), data) << command.kind;
  this->Give("miSaveResult", results + "/log.txt");
  EXPECT_EQ(this->OpensIn("miSaveResult"), results);
  EXPECT_EQ(this->OpensIn("miExport"), data);
  EXPECT_EQ(this->OpensIn("miSaveGraph"), data);
  EXPECT_EQ(this->OpensIn("miSave"), data);
}

TYPED_TEST_P(DialogFoldersTest, ADataFileGivenOnTheCommandLineSetsTheDataFolder) {
  const QString given = this->MakeFolder("given");
  this->Give("miSave", given + "/inputs.dat");
  const struct {
    const char* how;
    QString argument;
  } cases[] = {{"absolute", given + "/inputs.dat"}, {"relative to the working folder", "given/inputs.dat"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    // A first start: no folder kept yet.
    this->window.reset();
    std::filesystem::remove(this->SettingsPath());
    this->OpenWindow();
    ASSERT_EQ(this->OpensIn("miLoad"), QString());
    {
      const WorkingFolder working(this->settingsDir.path());
      frame::ProgramArguments arguments;
      arguments.dataFile = c.argument;
      frame::SessionEnd sessionEnd(*this->window);
      frame::ApplyProgramArguments(arguments, sessionEnd,
                                   [this](const QString& path) { this->window->OpenDataFile(path); });
    }
    EXPECT_TRUE(this->dialogs.messages.empty()) << "the file loaded";
    EXPECT_EQ(this->OpensIn("miLoad"), given);
    EXPECT_EQ(this->OpensIn("miSave"), given);
    EXPECT_EQ(this->OpensIn("miSaveResult"), given) << "a kind not used yet";
  }
}

// Destroyed without a close, the window has already kept them.
TYPED_TEST_P(DialogFoldersTest, EveryKindsFolderSurvivesARestartOfTheWindow) {
  this->RunAndShowThePlot();
  for (const KindSaveCommand& command : kSaveCommands)
    this->Give(command.action, this->FileIn(this->FolderOf(command), command));
  this->OpenWindow();
  this->RunAndShowThePlot();
  const store::TdRegistry stored = this->StoredSettings();
  for (const KindSaveCommand& command : kSaveCommands) {
    SCOPED_TRACE(command.kind);
    EXPECT_EQ(this->OpensIn(command.action), this->FolderOf(command));
    EXPECT_EQ(stored.ReadStringDef(command.settingsKey, ""), this->FolderOf(command).toStdString());
  }
  EXPECT_EQ(this->OpensIn("miLoad"), this->FolderOf(kSaveCommands[0]));
}

TYPED_TEST_P(DialogFoldersTest, ACyrillicFolderNameSurvivesARestart) {
  const QString data = this->MakeFolder(QStringLiteral("Исходные данные/Задача №1"));
  const QString results = this->MakeFolder(QStringLiteral("Результаты"));
  this->Give("miSave", data + QStringLiteral("/задача.dat"));
  this->Give("miSaveResult", results + QStringLiteral("/журнал.txt"));
  ASSERT_TRUE(QFileInfo(results + QStringLiteral("/журнал.txt")).isFile());
  this->OpenWindow();
  EXPECT_EQ(this->OpensIn("miLoad"), data);
  EXPECT_EQ(this->OpensIn("miSaveResult"), results);
  EXPECT_EQ(this->StoredSettings().ReadStringDef("DataFolder", ""), data.toUtf8().toStdString()) << "as UTF-8 text";
}

TYPED_TEST_P(DialogFoldersTest, AFolderThatIsGoneOrNoFolderIsNotUsed) {
  const struct {
    const char* how;
    std::function<void(const QString&)> make;
  } cases[] = {{"removed", [](const QString& folder) { QDir(folder).removeRecursively(); }},
               {"a file now", [](const QString& folder) {
                  QDir(folder).removeRecursively();
                  QFile file(folder);
                  EXPECT_TRUE(file.open(QIODevice::WriteOnly));
                }}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    const QString data = this->MakeFolder(QString::fromLatin1(c.how) + " data");
    const QString results = this->MakeFolder(QString::fromLatin1(c.how) + " results");
    this->Give("miSave", data + "/inputs.dat");
    this->Give("miSaveResult", results + "/log.txt");
    c.make(results);
    EXPECT_EQ(this->OpensIn("miSaveResult"), data) << "as a kind not used yet";
    c.make(data);
    EXPECT_EQ(this->OpensIn("miSaveResult"), QString());
    EXPECT_EQ(this->OpensIn("miLoad"), QString());
    EXPECT_EQ(this->StoredSettings().ReadStringDef("DataFolder", ""), data.toStdString()) << "kept: it may come back";
  }
}

TYPED_TEST_P(DialogFoldersTest, ACancelChangesNothing) {
  this->RunAndShowThePlot();
  const QString data = this->MakeFolder("data"), results = this->MakeFolder("results");
  this->Give("miSave", data + "/inputs.dat");
  this->Give("miSaveResult", results + "/log.txt");
  const QByteArray settings = FileBytes(QString::fromStdString(this->SettingsPath().string()));
  for (const char* action : {"miLoad", "miSave", "miSaveResult", "miExport", "miSaveGraph"}) this->Give(action);
  for (const KindSaveCommand& command : kSaveCommands)
    EXPECT_EQ(this->OpensIn(command.action), command.action == std::string_view("miSaveResult") ? results : data)
        << command.kind;
  EXPECT_EQ(FileBytes(QString::fromStdString(this->SettingsPath().string())), settings) << "nothing written";
}

// The user went to the folder; the file could not be written there (a
// folder has its name). The next try starts where the user was.
TYPED_TEST_P(DialogFoldersTest, AFailedSaveStillKeepsTheFolderTheUserWentTo) {
  this->RunAndShowThePlot();
  for (const KindSaveCommand& command : kSaveCommands) {
    SCOPED_TRACE(command.kind);
    const QString folder = this->FolderOf(command);
    this->dialogs.messages.clear();
    this->Give(command.action, this->MakeFolder(QString::fromLatin1(command.kind) + "/" + command.file));
    ASSERT_EQ(this->dialogs.messages.size(), 1u) << "the failed write is reported";
    EXPECT_EQ(this->dialogs.messages[0].icon, ui::MessageIcon::Error);
    EXPECT_EQ(this->OpensIn(command.action), folder);
  }
}

// The folder is an option of convenience: a store that cannot be written
// is reported, and the file the user chose is written all the same.
TYPED_TEST_P(DialogFoldersTest, ASettingsStoreThatCannotBeWrittenNeitherStopsTheSaveNorAddsABox) {
  this->window.reset();
  std::filesystem::remove(this->SettingsPath());
  std::filesystem::create_directory(this->SettingsPath());  // where the settings file should be
  this->OpenWindow();
  const QString data = this->MakeFolder("data");
  this->Give("miSave", data + "/inputs.dat");
  EXPECT_TRUE(QFileInfo(data + "/inputs.dat").isFile());
  EXPECT_TRUE(this->dialogs.messages.empty()) << "one outcome for one save: the file's";
}

REGISTER_TYPED_TEST_SUITE_P(DialogFoldersTest, EachKindOpensInTheFolderItsLastFileWasChosenIn,
                            OpeningAndSavingDataFilesShareOneFolder, AKindNotUsedYetOpensInTheDataFolder,
                            ADataFileGivenOnTheCommandLineSetsTheDataFolder,
                            EveryKindsFolderSurvivesARestartOfTheWindow, ACyrillicFolderNameSurvivesARestart,
                            AFolderThatIsGoneOrNoFolderIsNotUsed, ACancelChangesNothing,
                            AFailedSaveStillKeepsTheFolderTheUserWentTo,
                            ASettingsStoreThatCannotBeWrittenNeitherStopsTheSaveNorAddsABox);

}  // namespace veltrane::testing
