// A program's real window, shown on the offscreen platform, with scripted
// dialogs and its settings in a temporary folder: what both programs' window
// fixtures share.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "shell/info/process_priority.h"
#include "shell/info/settings_location.h"
#include "shell/ui/log_view.h"
#include "support/scripted_dialogs.h"

namespace veltrane::testing {

template <class Window>
class ProgramWindowTest : public ::testing::Test {
 protected:
  // `settingsFile`: the settings file's name in the temporary folder.
  explicit ProgramWindowTest(const char* settingsFile) : settingsFile_(settingsFile) {
    // No test leaves its process in another scheduling class.
    info::SetPriorityApplier([this](info::PriorityClass p) {
      appliedPriorities.push_back(p);
      return true;
    });
    OpenWindow();
  }
  ~ProgramWindowTest() override {
    window.reset();
    info::SetPriorityApplier({});
  }

  // A file of that name in the temporary folder.
  QString TempFile(const char* name) const { return settingsDir.filePath(QString::fromLatin1(name)); }

  std::filesystem::path SettingsPath() const {
    return std::filesystem::path(settingsDir.path().toStdString()) / settingsFile_;
  }

  // A fresh window, as at a program start (the old one is destroyed first).
  void OpenWindow() {
    window.reset();
    window = std::make_unique<Window>(info::SettingsLocation::File(SettingsPath()));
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

  // The result log's lines.
  std::vector<std::string> Log() const {
    const auto* log = Find<ui::LogView>("memoResult");
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < log->LineCount(); ++i) lines.emplace_back(log->Line(i));
    return lines;
  }

  QTemporaryDir settingsDir;
  ScriptedDialogs dialogs;
  std::vector<info::PriorityClass> appliedPriorities;
  std::unique_ptr<Window> window;

 private:
  const char* settingsFile_;
};

}  // namespace veltrane::testing
