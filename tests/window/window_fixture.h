// The real Optimor window, shown on the offscreen platform, with scripted
// dialogs and its settings in a temporary folder.
#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// The kinds of control the tests find.
#include "minimizer/window/init_point_grid.h"
#include "minimizer/window/optimor_window.h"
#include "shell/info/process_priority.h"
#include "shell/ui/formula_picture.h"
#include "shell/ui/log_view.h"
#include "support/scripted_dialogs.h"

namespace veltrane::testing {

class WindowTest : public ::testing::Test {
 protected:
  WindowTest() {
    // No test leaves its process in another scheduling class.
    info::SetPriorityApplier([this](info::PriorityClass p) {
      appliedPriorities.push_back(p);
      return true;
    });
    OpenWindow();
  }
  ~WindowTest() override {
    window.reset();
    info::SetPriorityApplier({});
  }

  std::filesystem::path SettingsPath() const {
    return std::filesystem::path(settingsDir.path().toStdString()) / "Optimor.conf";
  }

  // A fresh window, as at a program start (the old one is destroyed first).
  void OpenWindow() {
    window.reset();
    window = std::make_unique<minimizer::TfrmOptimor>(info::SettingsLocation::File(SettingsPath()));
    window->show();
    QApplication::setActiveWindow(window.get());
    (void)QTest::qWaitForWindowActive(window.get());
  }

  // The window's control of that object name (a widget, a menu or an
  // action); the test fails when there is none of that kind.
  template <typename Control>
  Control* Find(const char* name) const {
    Control* control = window->findChild<Control*>(QString::fromLatin1(name));
    EXPECT_NE(control, nullptr) << name;
    return control;
  }

  std::vector<std::string> Log() const;

  // Types `text` into the formula box and leaves it, as a user does.
  void SetFormula(const QString& text);
  void ChooseMethod(int item);
  // The start value of row `row` (x<row+1>), as typed.
  void SetStart(int row, const QString& text);
  QString Start(int row) const;

  QTemporaryDir settingsDir;
  ScriptedDialogs dialogs;
  std::vector<info::PriorityClass> appliedPriorities;
  std::unique_ptr<minimizer::TfrmOptimor> window;
};

}  // namespace veltrane::testing
