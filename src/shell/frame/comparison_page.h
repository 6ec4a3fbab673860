// SPDX-License-Identifier: GPL-3.0-or-later
// The comparison page: the runs of a series side by side in a table the
// user sorts by any column (a header click, or the context menu's "sort by"
// items from the keyboard), copies as text (Ctrl+C) and exports as CSV
// through the run menus' export item while the page shows.
#pragma once

#include <QWidget>
#include <string>

#include "shell/compare/comparison_table.h"
#include "shell/frame/comparison_model.h"
#include "shell/frame/table_keys.h"

class QMenu;
class QTableView;

namespace veltrane::frame {

class ComparisonPage : public QWidget {
  Q_OBJECT
 public:
  explicit ComparisonPage(ComparisonPageTexts texts, QWidget* parent = nullptr);

  // The rows shown anew, in the order sorted last; the columns fit them.
  void SetTable(compare::ComparisonTable table);

  // Sorts by `column`, as a header click does; the header shows it.
  void SortBy(int column, Qt::SortOrder order);
  // The table as text on the clipboard (ComparisonModel::TableText).
  void CopyTable() const;
  // What the export writes: the rows as shown, with the inputs' columns
  // (EncodeComparisonTable with ComparisonColumns::kInputsAndOutcome).
  std::string Csv() const;

  // The context menu: the copy item, then a sort item for each column (the
  // one sorted by ascending turns to descending). The view opens it, not
  // waiting for it, at a right click, the menu key and Shift+F10.
  QMenu* CreateContextMenu(QWidget* parent);

  const ComparisonPageTexts& Texts() const { return texts_; }
  QTableView* View() const { return view_; }
  ComparisonModel* Model() const { return model_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ShowMenu(const QPoint& where);
  TablePageActions Actions();

  ComparisonPageTexts texts_;
  ComparisonModel* model_ = nullptr;
  QTableView* view_ = nullptr;
};

}  // namespace veltrane::frame
