// SPDX-License-Identifier: GPL-3.0-or-later
// The rows of a comparison table as a Qt model, for the window's comparison
// page: a column for each thing a run started from and for each part of how
// it ended, the words in the program's language (ComparisonPageTexts), the
// reals in the table's number format. The model sorts by any column itself,
// so that a missing value stays last in either order; the rows it shows in
// that order are also what its copy and its CSV give.
#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <vector>

#include "shell/compare/comparison_table.h"

namespace veltrane::frame {

// What the comparison page says, in the program's language.
struct ComparisonPageTexts {
  QString caption;      // the page's tab: "Сравнение"
  QString method;       // the column headers: the method's caption,
  QString start;        // the start point,
  QString step;         // the first step,
  QString accuracy;     // the stop criterion's accuracy,
  QString verdict;      // how the run ended,
  QString iterations;   // its iterations,
  QString evaluations;  // its evaluations of the objective: "Вычислений F",
  QString gradients;    // of derivatives (a table that counts them),
  QString gap;          // the distance of its value to the best one,
  QString time;         // its run time in milliseconds; the final point's and value's headers are the table's names
  QString reached;      // the verdicts
  QString notReached;
  QString fault;
  QString stopped;
  QString copy;    // the context menu: the table as text, Ctrl+C
  QString sortBy;  // its submenu of the columns
};

class ComparisonModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit ComparisonModel(ComparisonPageTexts texts, QObject* parent = nullptr);

  // The rows of `table`, in the order sorted last (the table's own before
  // any sort).
  void SetTable(compare::ComparisonTable table);
  const compare::ComparisonTable& Table() const { return table_; }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  // Numbers by value (a point coordinate by coordinate), words in the
  // order of the program's language; a cell without a value last in either
  // order, equal cells in the order they had. A column outside the model:
  // the table's own order.
  void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
  int SortColumn() const { return sortColumn_; }
  Qt::SortOrder SortOrder() const { return sortOrder_; }

  // The table's rows in the order shown.
  compare::ComparisonTable ShownTable() const;
  // The header and the rows as shown, tab between cells and "\n" after
  // each line, as a spreadsheet pastes it into cells.
  QString TableText() const;

 private:
  enum class Kind {
    kMethod,
    kStart,
    kStep,
    kAccuracy,
    kVerdict,
    kIterations,
    kEvaluations,
    kGradients,
    kCoordinate,
    kValue,
    kGap,
    kTime
  };
  struct Column {
    Kind kind;
    int coordinate = 0;  // of the final point
  };
  // A cell as shown and as sorted: its numbers, none for a word or a
  // missing value.
  struct Cell {
    QString text;
    std::vector<long double> numbers;
    bool word = false;
    bool Missing() const { return word ? text.isEmpty() : numbers.empty(); }
  };
  Cell CellAt(const compare::ComparisonRow& row, const Column& column) const;
  QString Real(long double value) const;
  QString VerdictText(compare::ComparisonVerdict verdict) const;
  QString Header(const Column& column) const;
  void ApplySort();

  ComparisonPageTexts texts_;
  compare::ComparisonTable table_;
  std::vector<Column> columns_;
  std::vector<std::size_t> order_;  // the table's row shown at each row
  int sortColumn_ = -1;
  Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
};

}  // namespace veltrane::frame
