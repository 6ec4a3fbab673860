// SPDX-License-Identifier: GPL-3.0-or-later
#include "window_fixture.h"

#include <QComboBox>

#include "minimizer/window/init_point_grid.h"
#include "shell/ui/log_view.h"

namespace veltrane::testing {

// Each helper reaches a control by its object name; the formula and method setters then call the
// window's handler themselves, so the window has reacted before the helper returns.
void WindowTest::SetFormula(const QString& text) {
  Find<QComboBox>("cbFunction")->setEditText(text);
  window->SetFunction();
}

void WindowTest::ChooseMethod(int item) {
  Find<QComboBox>("cbMethod")->setCurrentIndex(item);
  window->cbMethodChange();
}

void WindowTest::SetStart(int row, const QString& text) {
  // Column 1 is the one that Start() reads back.
  Find<minimizer::InitPointGrid>("sgInitX")->SetCell(1, row, text);
}

QString WindowTest::Start(int row) const { return Find<minimizer::InitPointGrid>("sgInitX")->Cell(1, row); }

}  // namespace veltrane::testing
