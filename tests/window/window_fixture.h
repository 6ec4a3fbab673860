// The real Optimor window, shown on the offscreen platform, with scripted
// dialogs and its settings in a temporary folder.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "minimizer/window/optimor_window.h"
#include "scripted_dialogs.h"
#include "shell/info/process_priority.h"
#include "shell/ui/log_view.h"

namespace veltrane::testing {

// The settings folder of one test; created before the first window.
void UseTemporarySettings(const QString& folder);

class WindowTest : public ::testing::Test {
 protected:
  WindowTest() {
    UseTemporarySettings(settingsDir.path());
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

  // A fresh window, as at a program start (the old one is destroyed first).
  void OpenWindow() {
    window.reset();
    window = std::make_unique<minimizer::TfrmOptimor>();
    window->show();
    QApplication::setActiveWindow(window.get());
    (void)QTest::qWaitForWindowActive(window.get());
  }

  std::vector<std::string> Log() const {
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < window->memoResult->LineCount(); ++i) lines.emplace_back(window->memoResult->Line(i));
    return lines;
  }

  // Types `text` into the formula box and leaves it, as a user does.
  void SetFormula(const QString& text) {
    window->cbFunction->setEditText(text);
    window->SetFunction();
  }

  void ChooseMethod(int index) {
    window->cbMethod->setCurrentIndex(index);
    window->cbMethodChange();
  }

  QTemporaryDir settingsDir;
  ScriptedDialogs dialogs;
  std::vector<info::PriorityClass> appliedPriorities;
  std::unique_ptr<minimizer::TfrmOptimor> window;
};

}  // namespace veltrane::testing
