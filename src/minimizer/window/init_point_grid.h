// SPDX-License-Identifier: GPL-3.0-or-later
// sgInitX: the start-point grid of the input page. Column 0 holds the
// variable labels, column 1 an always-open editor per variable; rows are
// 18 pixels high with a one-pixel gap, Tab moves from cell to cell.
#pragma once

#include <QLineEdit>
#include <QString>
#include <QWidget>
#include <vector>

class QKeyEvent;
class QLabel;

namespace veltrane::minimizer {

// sgInitXKeyPress: whether a typed key may reach a cell. Characters are
// limited to digits, "-", the decimal separator "." and backspace, plus
// copy, paste and cut; keys that type nothing (arrows, Delete, Home) pass.
// Pasted text is not filtered.
bool InitPointKeyAccepted(const QKeyEvent& event);

class InitPointCell : public QLineEdit {
  Q_OBJECT
 public:
  explicit InitPointCell(QWidget* parent);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

class InitPointGrid : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kRowHeight = 18;

  explicit InitPointGrid(QWidget* parent);

  void SetColWidths(int labelWidth, int valueWidth);
  // Rebuilds the rows: labels " x1 =" .. and every value "0".
  void SetRowCount(int rows);
  // Tab moves from `before` through the cells, top to bottom, to `after`
  // (rebuilt cells come last in the window's order until placed).
  void PlaceInTabOrder(QWidget* before, QWidget* after);
  int RowCount() const { return static_cast<int>(cells_.size()); }

  // Column 0 is the label, column 1 the value.
  QString Cell(int column, int row) const;
  void SetCell(int column, int row, const QString& text);
  InitPointCell* Editor(int row) const { return cells_.at(static_cast<size_t>(row)); }

 private:
  void Arrange();

  int labelWidth_ = 30;
  int valueWidth_ = 80;
  std::vector<QLabel*> labels_;
  std::vector<InitPointCell*> cells_;
};

}  // namespace veltrane::minimizer
