// SPDX-License-Identifier: GPL-3.0-or-later
#include "minimizer/window/init_point_grid.h"

#include <QKeyEvent>
#include <QLabel>

namespace veltrane::minimizer {

// Builds an editable column of numbers, one label and one line editor per row, and filters what is
// typed into the editors. Each editor puts a key to the filter before handing it on to QLineEdit.
// The label and editor vectors run in parallel, so one row index serves both, and a change of
// widths or row count ends in a fresh layout.
bool InitPointKeyAccepted(const QKeyEvent& event) {
  if (event.matches(QKeySequence::Copy) || event.matches(QKeySequence::Paste) || event.matches(QKeySequence::Cut))
    return true;
  const QString text = event.text();
  if (text.isEmpty()) return true;  // a key that types nothing
  // Both keys can carry a control character as their text, which the character test below would
  // refuse.
  if (event.key() == Qt::Key_Delete || event.key() == Qt::Key_Backspace) return true;
  if (text.size() != 1) return false;
  const QChar c = text.front();
  // "," is a decimal mark the program never uses: only "." gets through.
  return (c >= '0' && c <= '9') || c == '-' || c == '.';
}

InitPointCell::InitPointCell(QWidget* parent) : QLineEdit(parent) { setFrame(false); }

void InitPointCell::keyPressEvent(QKeyEvent* event) {
  if (!InitPointKeyAccepted(*event)) {
    // Accepting the refused key ends it here; an ignored key event would travel on to the parent
    // widget.
    event->accept();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

InitPointGrid::InitPointGrid(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("sgInitX")); }

void InitPointGrid::SetColWidths(int labelWidth, int valueWidth) {
  labelWidth_ = labelWidth;
  valueWidth_ = valueWidth;
  Arrange();
}

void InitPointGrid::SetRowCount(int rows) {
  // Deleting a child also detaches it from its Qt parent, so nothing is deleted twice; the vectors
  // are cleared because their pointers now dangle.
  for (QLabel* label : labels_) delete label;
  for (InitPointCell* cell : cells_) delete cell;
  labels_.clear();
  cells_.clear();
  QWidget* previous = nullptr;
  for (int i = 0; i < rows; ++i) {
    auto* label = new QLabel(QStringLiteral(" x%1 =").arg(i + 1), this);
    label->setAutoFillBackground(true);
    label->setBackgroundRole(QPalette::Button);
    auto* cell = new InitPointCell(this);
    cell->setObjectName(QStringLiteral("sgInitX_%1").arg(i));
    cell->setText(QStringLiteral("0"));
    // Children created under a parent that is already visible stay hidden until shown.
    label->show();
    cell->show();
    if (previous != nullptr) setTabOrder(previous, cell);
    previous = cell;
    labels_.push_back(label);
    cells_.push_back(cell);
  }
  Arrange();
}

void InitPointGrid::PlaceInTabOrder(QWidget* before, QWidget* after) {
  QWidget* previous = before;
  for (InitPointCell* cell : cells_) {
    setTabOrder(previous, cell);
    previous = cell;
  }
  // With no rows this links `before` straight to `after`.
  setTabOrder(previous, after);
}

void InitPointGrid::Arrange() {
  for (size_t i = 0; i < cells_.size(); ++i) {
    // Row 2 starts at 2 * (18 + 1) = 38.
    const int top = static_cast<int>(i) * (kRowHeight + 1);
    labels_[i]->setGeometry(0, top, labelWidth_, kRowHeight);
    cells_[i]->setGeometry(labelWidth_ + 1, top, valueWidth_, kRowHeight);
  }
  setFixedSize(labelWidth_ + 1 + valueWidth_, RowCount() * (kRowHeight + 1));
}

QString InitPointGrid::Cell(int column, int row) const {
  if (row < 0 || row >= RowCount()) return QString();
  return column == 0 ? labels_[static_cast<size_t>(row)]->text() : cells_[static_cast<size_t>(row)]->text();
}

void InitPointGrid::SetCell(int column, int row, const QString& text) {
  if (row < 0 || row >= RowCount()) return;
  if (column == 0)
    labels_[static_cast<size_t>(row)]->setText(text);
  else
    cells_[static_cast<size_t>(row)]->setText(text);
}

}  // namespace veltrane::minimizer
