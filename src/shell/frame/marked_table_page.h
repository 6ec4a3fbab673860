// SPDX-License-Identifier: GPL-3.0-or-later
// A page of a table a program computes (its captions, cells and copy text
// handed in as data), each column's best cell marked in bold on a pale
// green ground, with a note over it that says what the figures mean; or,
// when the program has no table to show, its message in the table's place.
// Ctrl+C, while the table has the focus, puts the program's text of the
// table on the clipboard (the context menu's item does the same); a double
// click on a row, or Enter on it, hands the row to the program.
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <vector>

#include "shell/frame/table_keys.h"

class QLabel;
class QMenu;
class QTableWidget;

namespace veltrane::frame {

struct MarkedTable {
  QStringList headers;
  struct Row {
    QStringList cells;       // one per header; a short row's last cell spans the rest
    std::vector<bool> best;  // the cell is its column's best (absent: not)
  };
  std::vector<Row> rows;
  QString text;  // what the copy puts on the clipboard
};

struct MarkedTablePageTexts {
  QString note;  // over the table
  QString copy;  // the context menu's item
};

class MarkedTablePage : public QWidget {
  Q_OBJECT
 public:
  MarkedTablePage(const char* name, MarkedTablePageTexts texts, QWidget* parent = nullptr);

  // The table in place of what was shown, the columns fitted to it; the
  // current cell and the horizontal scroll kept where it has them.
  void ShowTable(MarkedTable table);
  // `message` in the table's place; the copy gives nothing meanwhile.
  void ShowMessage(const QString& message);
  bool ShowsMessage() const;
  const MarkedTable& Table() const { return table_; }

  // The table's text on the clipboard (none while a message shows).
  void CopyTable() const;
  // The row double-clicked or entered, in the table's order.
  std::function<void(int row)> rowActivated;

  QMenu* CreateContextMenu(QWidget* parent);
  QTableWidget* View() const { return view_; }
  QLabel* Note() const { return note_; }
  QLabel* Message() const { return message_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Activate(int row);
  void ShowMenu(const QPoint& where);
  TablePageActions Actions();

  MarkedTablePageTexts texts_;
  MarkedTable table_;
  QLabel* note_ = nullptr;
  QLabel* message_ = nullptr;
  QTableWidget* view_ = nullptr;
};

}  // namespace veltrane::frame
