// SPDX-License-Identifier: GPL-3.0-or-later
// A program's real window, shown on the offscreen platform, with scripted
// dialogs and its settings in a temporary folder: what both programs' window
// fixtures share.
#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "shell/frame/process_priority.h"
#include "shell/frame/session_end.h"
#include "shell/frame/settings_location.h"
#include "shell/store/store_fixture.h"
#include "shell/ui/log_view.h"
#include "support/scripted_dialogs.h"
#include "support/test_files.h"

namespace veltrane::testing {

// A command that saves a file: its item, its files' suffix and what such a
// file begins with.
struct SaveCommand {
  const char* item;
  const char* suffix;
  QByteArray starts;
};

// A save that must fail: its item, the file chosen, the error it reports
// (%1: the file) and the process's file-size limit meanwhile (0: none).
struct FailedSave {
  const char* item;
  QString path;
  QString message;
  rlim_t sizeLimit = 0;
};

template <class Window>
class ProgramWindowTest : public ::testing::Test {
 protected:
  // `settingsFile`: the settings file's name in the temporary folder.
  explicit ProgramWindowTest(const char* settingsFile) : settingsFile_(settingsFile) {
    // No test leaves its process in another scheduling class.
    frame::SetPriorityApplier([this](frame::PriorityClass p) {
      appliedPriorities.push_back(p);
      return true;
    });
    OpenWindow();
  }
  ~ProgramWindowTest() override {
    window.reset();
    frame::SetPriorityApplier({});
  }

  // A file of that name in the temporary folder.
  QString TempFile(const char* name) const { return settingsDir.filePath(QString::fromLatin1(name)); }
  // One whose name has `bytes` bytes and ends in `suffix`.
  QString LongTempFile(int bytes, const char* suffix) const {
    const std::string end = suffix;
    return TempFile((std::string(static_cast<std::size_t>(bytes) - end.size(), 'n') + end).c_str());
  }
  // Everything in the temporary folder, hidden files included (a temporary
  // file left behind would be one).
  // The temporary folder's entries but the settings file (which a dialog's
  // folder, remembered, may have written).
  QStringList FolderEntries() const {
    QStringList entries =
        QDir(settingsDir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    entries.removeAll(QString::fromLatin1(settingsFile_));
    return entries;
  }

  // The messages shown while the item `item` ran, with the process's files
  // limited to `sizeLimit` bytes meanwhile (0: no limit).
  std::vector<ShownMessage> Trigger(const char* item, rlim_t sizeLimit = 0) {
    dialogs.messages.clear();
    std::optional<store::testing::FileSizeLimit> limit;
    if (sizeLimit != 0) limit.emplace(sizeLimit);
    Find<QAction>(item)->trigger();
    return dialogs.messages;
  }
  // The same with `path` chosen in the dialog it opens.
  std::vector<ShownMessage> Choose(const char* item, const QString& path, rlim_t sizeLimit = 0) {
    dialogs.files.push_back(path);
    return Trigger(item, sizeLimit);
  }
  // Each command saves under names of each of `lengths` bytes, twice (the
  // second time over the file it made), silently; no file is left but those.
  void ExpectSavedUnderLongNames(std::span<const SaveCommand> commands, std::initializer_list<int> lengths) {
    QStringList expected = FolderEntries();
    for (const int bytes : lengths) {
      for (const SaveCommand& command : commands) {
        SCOPED_TRACE(std::string(command.item) + ", " + std::to_string(bytes) + " bytes");
        const QString path = LongTempFile(bytes, command.suffix);
        EXPECT_TRUE(Choose(command.item, path).empty());
        EXPECT_TRUE(Choose(command.item, path).empty());
        EXPECT_TRUE(FileBytes(path).startsWith(command.starts));
        expected << QFileInfo(path).fileName();
      }
    }
    expected.sort();
    EXPECT_EQ(FolderEntries(), expected) << "no temporary file is left";
  }
  // With a folder in place of the settings file, `item` reports that it
  // cannot write its value (`message`, %1: the settings file); with the
  // folder gone, the next write is silent.
  void ExpectSettingsWriteRefused(const char* item, const QString& message) {
    const QString settings = QString::fromStdString(SettingsPath().string());
    QFile::remove(settings);
    ASSERT_TRUE(QDir().mkdir(settings));
    const std::vector<ShownMessage> shown = Trigger(item);
    ASSERT_TRUE(QDir().rmdir(settings));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].icon, ui::MessageIcon::Error);
    EXPECT_EQ(shown[0].text, message.arg(settings));
    EXPECT_TRUE(Trigger(item).empty());
  }
  // Each save reports its error, and makes or leaves no file.
  void ExpectFailedSaves(std::span<const FailedSave> saves) {
    const QStringList before = FolderEntries();
    for (const FailedSave& save : saves) {
      SCOPED_TRACE(std::string(save.item) + " " + save.path.toStdString());
      const std::vector<ShownMessage> shown = Choose(save.item, save.path, save.sizeLimit);
      ASSERT_EQ(shown.size(), 1u);
      EXPECT_EQ(shown[0].icon, ui::MessageIcon::Error);
      EXPECT_EQ(shown[0].text, save.message.arg(save.path));
    }
    EXPECT_EQ(FolderEntries(), before) << "nothing made, nothing left behind";
  }

  std::filesystem::path SettingsPath() const {
    return std::filesystem::path(settingsDir.path().toStdString()) / settingsFile_;
  }

  // The times the settings file is replaced (whole, as an atomic write
  // does) in a session of a fresh window: its start, `changes`, its close.
  int SettingsReplacesOfASession(const std::function<void()>& changes) {
    store::testing::FileReplaces replaces(SettingsPath());
    OpenWindow();
    changes();
    EXPECT_TRUE(window->close());
    return replaces.Count();
  }

  // A fresh window, as at a program start (the old one is destroyed first).
  void OpenWindow() {
    window.reset();
    window = std::make_unique<Window>(frame::SettingsLocation::File(SettingsPath()));
    window->show();
    QApplication::setActiveWindow(window.get());
    (void)QTest::qWaitForWindowActive(window.get());
  }

  // The window's control of that object name (a widget, a menu or an
  // action); the test fails when there is none of that kind.
  template <typename Control>
  Control* Find(const char* name) const {
    Control* control = window->template findChild<Control*>(QString::fromLatin1(name));
    EXPECT_NE(control, nullptr) << name;
    return control;
  }

  // A run that the session's end (--quit-after's) meets at its first event
  // pass: the run stops as a stop press stops it, its log ending with
  // `abortedVerdict`, then the window closes and the loop is ended once.
  void EndTheSessionDuringARun(std::string_view abortedVerdict) {
    int quits = 0;
    frame::SessionEnd end(*window, [&] { ++quits; });
    QTimer::singleShot(0, window.get(), [&] { end.Start(0); });
    window->btnCalcClick();
    const std::vector<std::string> log = Log();
    ASSERT_GE(log.size(), 4u);
    EXPECT_EQ(log[log.size() - 3], abortedVerdict);
    EXPECT_TRUE(QTest::qWaitFor([&] { return end.Ended(); }, 10000));
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(quits, 1);
  }

  // The result log's lines.
  std::vector<std::string> Log() const {
    const auto* log = Find<ui::LogView>("memoResult");
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < log->LineCount(); ++i) lines.emplace_back(log->Line(i));
    return lines;
  }

  QTemporaryDir settingsDir;
  ScriptedDialogs dialogs;
  std::vector<frame::PriorityClass> appliedPriorities;
  std::unique_ptr<Window> window;

 private:
  const char* settingsFile_;
};

}  // namespace veltrane::testing
