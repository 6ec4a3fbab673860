/*
 * Works the window through controls found by object name. Formula and method are set in two steps,
 * the control first and then the window's own handler, which reads what was just set.
 */
#include "window_fixture.h"

#include <QComboBox>

#include "minimizer/window/init_point_grid.h"
#include "shell/ui/log_view.h"

namespace veltrane::testing {

std::vector<std::string> WindowTest::Log() const {
  const auto* log = Find<ui::LogView>("memoResult");
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < log->LineCount(); ++i) lines.emplace_back(log->Line(i));
  return lines;
}

void WindowTest::SetFormula(const QString& text) {
  Find<QComboBox>("cbFunction")->setEditText(text);
  window->SetFunction();
}

void WindowTest::ChooseMethod(int item) {
  Find<QComboBox>("cbMethod")->setCurrentIndex(item);
  window->cbMethodChange();
}

void WindowTest::SetStart(int row, const QString& text) {
  // Column 1 holds the values; rows count from 0, so row 0 is x1.
  Find<minimizer::TInitPointGrid>("sgInitX")->SetCell(1, row, text);
}

QString WindowTest::Start(int row) const { return Find<minimizer::TInitPointGrid>("sgInitX")->Cell(1, row); }

}  // namespace veltrane::testing
