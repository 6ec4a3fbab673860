// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/frame/comparison_model.h"

#include <QCollator>
#include <QStringList>
#include <algorithm>
#include <numeric>
#include <utility>

#include "shell/core/numtext.h"

namespace veltrane::frame {

// Presents a comparison table through Qt's model interface without moving the table's rows: order_
// maps each shown row to a row of table_, and columns_ tells what each shown column holds.
// SetTable rebuilds both inside a model reset, while sort changes only order_ and carries the
// persistent indexes along. CellAt turns a run into a cell for display and for sorting alike, so
// the two agree on which values are missing. The exported table and the copied text follow the
// same order.
ComparisonModel::ComparisonModel(ComparisonPageTexts texts, QObject* parent)
    : QAbstractTableModel(parent), texts_(std::move(texts)) {}

void ComparisonModel::SetTable(compare::ComparisonTable table) {
  beginResetModel();
  table_ = std::move(table);
  // The column list depends on the table: seven fixed columns, gradients only if counted, one for
  // each coordinate, then three more. Two coordinates with gradients give 7 + 1 + 2 + 3 = 13
  // columns.
  columns_ = {{Kind::kMethod},  {Kind::kStart},      {Kind::kStep},       {Kind::kAccuracy},
              {Kind::kVerdict}, {Kind::kIterations}, {Kind::kEvaluations}};
  if (table_.countsDerivatives) columns_.push_back({Kind::kGradients});
  for (std::size_t j = 0; j < table_.columns.coordinates.size(); ++j)
    columns_.push_back({Kind::kCoordinate, static_cast<int>(j)});
  columns_.insert(columns_.end(), {{Kind::kValue}, {Kind::kGap}, {Kind::kTime}});
  // ApplySort indexes columns_ with this position, so one past the end of a narrower table goes
  // back to -1, the table's own order. The check and the sort therefore come after columns_ is
  // complete.
  if (sortColumn_ >= static_cast<int>(columns_.size())) sortColumn_ = -1;
  ApplySort();
  endResetModel();
}

int ComparisonModel::rowCount(const QModelIndex& parent) const {
  // A valid parent is a cell, and cells have no children in a flat table.
  return parent.isValid() ? 0 : static_cast<int>(order_.size());
}

int ComparisonModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QString ComparisonModel::Real(long double value) const {
  return QString::fromStdString(FormatPattern(value, table_.numberFormat));
}

QString ComparisonModel::VerdictText(compare::ComparisonVerdict verdict) const {
  switch (verdict) {
    case compare::ComparisonVerdict::kStopped:
      return texts_.stopped;
    case compare::ComparisonVerdict::kFault:
      return texts_.fault;
    case compare::ComparisonVerdict::kReached:
      return texts_.reached;
    case compare::ComparisonVerdict::kNotReached:
      break;
  }
  return texts_.notReached;
}

// Gives each cell both its text and its sort key. An absent optional becomes an empty Cell, which
// counts as missing. The start point keeps all its coordinates as the key, so points compare
// coordinate by coordinate: (1; 5) comes before (2; 0).
ComparisonModel::Cell ComparisonModel::CellAt(const compare::ComparisonRow& row, const Column& column) const {
  const auto real = [this](std::optional<long double> value) { return value ? Cell{Real(*value), {*value}} : Cell{}; };
  const auto count = [](std::int64_t value) { return Cell{QString::number(value), {static_cast<long double>(value)}}; };
  switch (column.kind) {
    case Kind::kMethod:
      return {QString::fromStdString(row.caption), {}, true};
    case Kind::kStart: {
      QStringList coordinates;
      for (const long double value : row.start) coordinates << Real(value);
      return {coordinates.join(QStringLiteral("; ")), row.start};
    }
    case Kind::kStep:
      return real(row.step);
    case Kind::kAccuracy:
      return real(row.accuracy);
    case Kind::kVerdict:
      return {VerdictText(row.verdict), {}, true};
    case Kind::kIterations:
      return count(row.work.iterations);
    case Kind::kEvaluations:
      return count(row.work.evaluations);
    case Kind::kGradients:
      return count(row.work.derivatives);
    case Kind::kCoordinate: {
      const auto j = static_cast<std::size_t>(column.coordinate);
      // A run whose point is shorter than the table's coordinate list gets a missing cell here
      // instead of a read past the end.
      return real(j < row.point.size() ? std::optional(row.point[j]) : std::nullopt);
    }
    case Kind::kValue:
      return real(row.value);
    case Kind::kGap:
      return real(compare::Gap(table_, row));
    case Kind::kTime:
      return count(row.milliseconds);
  }
  return {};
}

QVariant ComparisonModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount()) return {};
  const Column& column = columns_[static_cast<std::size_t>(index.column())];
  if (role == Qt::TextAlignmentRole) {
    const bool word = column.kind == Kind::kMethod || column.kind == Kind::kVerdict;
    return QVariant::fromValue(Qt::AlignVCenter | (word ? Qt::AlignLeft : Qt::AlignRight));
  }
  if (role != Qt::DisplayRole) return {};
  return CellAt(table_.rows[order_[static_cast<std::size_t>(index.row())]], column).text;
}

QString ComparisonModel::Header(const Column& column) const {
  switch (column.kind) {
    case Kind::kMethod:
      return texts_.method;
    case Kind::kStart:
      return texts_.start;
    case Kind::kStep:
      return texts_.step;
    case Kind::kAccuracy:
      return texts_.accuracy;
    case Kind::kVerdict:
      return texts_.verdict;
    case Kind::kIterations:
      return texts_.iterations;
    case Kind::kEvaluations:
      return texts_.evaluations;
    case Kind::kGradients:
      return texts_.gradients;
    case Kind::kCoordinate:
      return QString::fromStdString(table_.columns.coordinates[static_cast<std::size_t>(column.coordinate)]);
    case Kind::kValue:
      return QString::fromStdString(table_.columns.value);
    case Kind::kGap:
      return texts_.gap;
    case Kind::kTime:
      return texts_.time;
  }
  return {};
}

QVariant ComparisonModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  // Row numbers count shown positions from 1 and do not travel with a run when the order changes.
  if (orientation == Qt::Vertical) return section + 1;
  if (section < 0 || section >= columnCount()) return {};
  return Header(columns_[static_cast<std::size_t>(section)]);
}

void ComparisonModel::sort(int column, Qt::SortOrder order) {
  // Views may hold persistent indexes, so the change of order_ has to lie between the two layout
  // signals, with those indexes moved before the second.
  emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
  const QModelIndexList before = persistentIndexList();
  std::vector<std::size_t> rowsBefore;
  // The table row behind each index is noted now, because the old order_ is lost once ApplySort
  // runs.
  for (const QModelIndex& index : before) rowsBefore.push_back(order_[static_cast<std::size_t>(index.row())]);
  sortColumn_ = column >= 0 && column < columnCount() ? column : -1;
  sortOrder_ = order;
  ApplySort();
  // The selection and the current cell stay on their runs.
  for (std::size_t i = 0; i < static_cast<std::size_t>(before.size()); ++i) {
    // order_ holds each table row exactly once, so the search succeeds. If it goes from {0, 1, 2}
    // to {2, 0, 1}, an index on shown row 0 moves to shown row 1.
    const auto shown = std::ranges::find(order_, rowsBefore[i]) - order_.begin();
    changePersistentIndex(before[static_cast<qsizetype>(i)], index(static_cast<int>(shown), before[i].column()));
  }
  emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void ComparisonModel::ApplySort() {
  order_.resize(table_.rows.size());
  // Each sort starts again from the table's order, so ties keep that order and not the one left by
  // an earlier sort.
  std::iota(order_.begin(), order_.end(), std::size_t{0});
  if (sortColumn_ < 0) return;
  const Column& column = columns_[static_cast<std::size_t>(sortColumn_)];
  std::vector<Cell> cells;
  // Cells are made once for each run and indexed by table row; building them in the comparison
  // would format the same values again and again.
  for (const compare::ComparisonRow& row : table_.rows) cells.push_back(CellAt(row, column));
  QCollator collator;
  // Digits inside words compare as numbers, so a caption ending in 2 precedes the same caption
  // ending in 10.
  collator.setNumericMode(true);
  const bool descending = sortOrder_ == Qt::DescendingOrder;
  std::ranges::stable_sort(order_, [&](std::size_t a, std::size_t b) {
    const Cell& x = cells[a];
    const Cell& y = cells[b];
    // A cell with nothing to show after every other, whichever the order.
    if (x.Missing() || y.Missing()) return !x.Missing() && y.Missing();
    const bool less = x.word ? collator.compare(x.text, y.text) < 0 : x.numbers < y.numbers;
    // Descending order needs its own strict comparison: negating `less` would make equal cells
    // each precede the other, which stable_sort does not allow.
    const bool greater = x.word ? collator.compare(y.text, x.text) < 0 : y.numbers < x.numbers;
    return descending ? greater : less;
  });
}

compare::ComparisonTable ComparisonModel::ShownTable() const {
  // Copying the whole table first keeps its column names, number format and other settings; only
  // the rows are then refilled in shown order.
  compare::ComparisonTable shown = table_;
  shown.rows.clear();
  for (const std::size_t i : order_) shown.rows.push_back(table_.rows[i]);
  return shown;
}

QString ComparisonModel::TableText() const {
  QString text;
  const auto appendLine = [&text](const QStringList& cells) { text += cells.join('\t') + '\n'; };
  QStringList header;
  for (int c = 0; c < columnCount(); ++c) header << headerData(c, Qt::Horizontal).toString();
  appendLine(header);
  for (int r = 0; r < rowCount(); ++r) {
    QStringList cells;
    for (int c = 0; c < columnCount(); ++c) cells << data(index(r, c)).toString();
    appendLine(cells);
  }
  return text;
}

}  // namespace veltrane::frame
