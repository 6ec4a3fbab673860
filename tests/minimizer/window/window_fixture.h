// SPDX-License-Identifier: GPL-3.0-or-later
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
#include "shell/frame/process_priority.h"
#include "shell/ui/formula_picture.h"
#include "shell/ui/log_view.h"
#include "support/program_window_test.h"

namespace veltrane::testing {

class WindowTest : public ProgramWindowTest<minimizer::TfrmOptimor> {
 protected:
  WindowTest() : ProgramWindowTest("Optimor.conf") {}

  // Types `text` into the formula box and leaves it, as a user does.
  void SetFormula(const QString& text);
  void ChooseMethod(int item);
  // The start value of row `row` (x<row+1>), as typed.
  void SetStart(int row, const QString& text);
  QString Start(int row) const;
};

}  // namespace veltrane::testing
