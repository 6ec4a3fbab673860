// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/frame/comparison_page.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMenu>
#include <QTableView>
#include <QVBoxLayout>
#include <utility>

#include "shell/frame/table_keys.h"
#include "shell/ui/guarded.h"
#include "shell/ui/object_names.h"

namespace veltrane::frame {

// Joins the comparison model to a table view and sends the different ways to sort or copy through
// the same few methods. A sort from the menu goes through the view, as a header click does, so the
// header's mark and the model stay in step. Keys and menu requests are handed with Actions() to
// the shared table helpers, which call back into this page. Copy and CSV both read the model in
// its shown order.
ComparisonPage::ComparisonPage(ComparisonPageTexts texts, QWidget* parent) : QWidget(parent), texts_(std::move(texts)) {
  setObjectName(QStringLiteral("tsComparison"));
  model_ = new ComparisonModel(texts_, this);
  view_ = ui::Named(new QTableView(this), "sgComparison");
  view_->setModel(model_);
  view_->setFocusPolicy(Qt::StrongFocus);
  view_->setSelectionBehavior(QAbstractItemView::SelectRows);
  view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view_->setContextMenuPolicy(Qt::CustomContextMenu);
  view_->verticalHeader()->hide();
  // The runs in the order they ran until the user sorts them.
  view_->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
  // Enabling sorting sorts at once by the header's indicator, so the indicator must already be -1,
  // which the model takes as the table's own order.
  view_->setSortingEnabled(true);
  view_->installEventFilter(this);
  connect(view_, &QWidget::customContextMenuRequested, this, &ComparisonPage::ShowMenu);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(view_);
}

void ComparisonPage::SetTable(compare::ComparisonTable table) {
  model_->SetTable(std::move(table));
  // Widths are measured from the cells, so this follows the new rows.
  view_->resizeColumnsToContents();
}

void ComparisonPage::SortBy(int column, Qt::SortOrder order) { view_->sortByColumn(column, order); }

void ComparisonPage::CopyTable() const { QGuiApplication::clipboard()->setText(model_->TableText()); }

std::string ComparisonPage::Csv() const {
  return compare::EncodeComparisonTable(model_->ShownTable(), compare::ComparisonColumns::kInputsAndOutcome);
}

TablePageActions ComparisonPage::Actions() {
  // Both callbacks capture this page and are valid only while it lives.
  return {.copy = [this] { CopyTable(); }, .createMenu = [this](QWidget* parent) { return CreateContextMenu(parent); }};
}

bool ComparisonPage::eventFilter(QObject* watched, QEvent* event) {
  // Only the view's events are offered to the table keys; those of other objects take the base
  // class's path.
  if (watched != view_) return QWidget::eventFilter(watched, event);
  return TakeTableKey(*view_, event, Actions());
}

QMenu* ComparisonPage::CreateContextMenu(QWidget* parent) {
  auto* menu = new QMenu(parent);
  AddTableCopyItem(menu, texts_.copy, "miCopyComparison", this, [this] { CopyTable(); });
  QMenu* sortMenu = ui::Named(menu->addMenu(texts_.sortBy), "miSortComparison");
  for (int column = 0; column < model_->columnCount(); ++column) {
    QAction* item = sortMenu->addAction(model_->headerData(column, Qt::Horizontal).toString());
    item->setCheckable(true);
    item->setChecked(column == model_->SortColumn());
    // The direction is fixed when the menu is built: with column 3 sorted ascending, its item asks
    // for descending and the others for ascending. A menu kept after another sort would hold
    // outdated directions and check marks.
    const Qt::SortOrder order = column == model_->SortColumn() && model_->SortOrder() == Qt::AscendingOrder
                                    ? Qt::DescendingOrder
                                    : Qt::AscendingOrder;
    connect(item, &QAction::triggered, this, [this, column, order] { SortBy(column, order); });
  }
  return menu;
}

void ComparisonPage::ShowMenu(const QPoint& where) { PopUpTableMenu(*view_, Actions(), where); }

}  // namespace veltrane::frame
