// SPDX-License-Identifier: GPL-3.0-or-later
// The real Tunivar window, shown on the offscreen platform, with scripted
// dialogs and its settings in a temporary folder.
#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "looptuner/tunivar_inputs.h"
#include "looptuner/window/process_plot.h"
#include "looptuner/window/tunivar_window.h"
#include "shell/frame/process_priority.h"
#include "shell/plot/trajectory_plot.h"
#include "shell/store/registry.h"
#include "shell/ui/log_view.h"
#include "support/picture_pixels.h"
#include "support/program_window_test.h"

namespace veltrane::testing {

class TunivarWindowTest : public ProgramWindowTest<looptuner::TfrmOptimor> {
 protected:
  TunivarWindowTest() : ProgramWindowTest("Morvant.conf") {}

  store::TdRegistry Stored() const { return store::TdRegistry::InFile(SettingsPath()); }

  plot::TrajectoryPlot* Graph() const { return window->findChild<plot::TrajectoryPlot*>(); }
  looptuner::ProcessPlot* Process() const { return window->findChild<looptuner::ProcessPlot*>(); }
  QWidget* CurrentPage() const { return Find<QTabWidget>("PageControl")->currentWidget(); }
  void ShowPage(const char* name) { Find<QTabWidget>("PageControl")->setCurrentWidget(Find<QWidget>(name)); }

  // The text of an input box: a line edit's or an editable combo box's.
  QString Text(const char* name) const;
  // Types `text` into the box as a user replaces its text (the box keeps
  // the focus).
  void Type(const char* name, const QString& text);
  void ChooseMethod(int item);
  void ChooseAccuracy(int item);
  // A run from the input page with the generator at `seed`.
  void Run(std::uint32_t seed);
};

// A run long enough to act in: every evaluation simulates 100 000 steps,
// and the search would go on to 250 000 iterations.
class LongRunTest : public TunivarWindowTest {
 protected:
  LongRunTest() {
    Type("cbStopTime", "1000");
    Type("cbPeriod", "0.01");
    ChooseAccuracy(7);
    Find<QAction>("N250000")->trigger();
  }
  // Runs `action` at the first event pass inside the method (the run's
  // first pass comes before it), then the run on; ends with a stop press.
  void DuringTheRun(std::function<void()> action);
};

}  // namespace veltrane::testing
