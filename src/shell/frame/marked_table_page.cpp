// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/frame/marked_table_page.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>
#include <utility>

#include "shell/frame/table_keys.h"
#include "shell/ui/guarded.h"
#include "shell/ui/object_names.h"

namespace veltrane::frame {
namespace {

// The ground of a best cell: pale enough for black text, seen at a glance.
const QColor kBestGround(0xD8, 0xF0, 0xD8);

}  // namespace

// Builds the note, the message and the table once; ShowTable and ShowMessage later only swap which
// of the last two is hidden. The message starts hidden, so a new page shows an empty table and
// ShowsMessage is false.
MarkedTablePage::MarkedTablePage(const char* name, MarkedTablePageTexts texts, QWidget* parent)
    : QWidget(parent), texts_(std::move(texts)) {
  setObjectName(QString::fromLatin1(name));
  note_ = new QLabel(texts_.note, this);
  note_->setObjectName(QStringLiteral("lblTableNote"));
  note_->setWordWrap(true);
  message_ = new QLabel(this);
  message_->setObjectName(QStringLiteral("lblTableMessage"));
  message_->setWordWrap(true);
  message_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  message_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  message_->hide();
  view_ = ui::Named(new QTableWidget(this), "sgTable");
  view_->setFocusPolicy(Qt::StrongFocus);
  view_->setSelectionBehavior(QAbstractItemView::SelectRows);
  view_->setSelectionMode(QAbstractItemView::SingleSelection);
  view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Without this policy Qt would not emit customContextMenuRequested, and ShowMenu would not be
  // reached.
  view_->setContextMenuPolicy(Qt::CustomContextMenu);
  view_->verticalHeader()->hide();
  view_->installEventFilter(this);
  connect(view_, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { Activate(row); });
  connect(view_, &QWidget::customContextMenuRequested, this, &MarkedTablePage::ShowMenu);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addWidget(note_);
  // Message and table have the same stretch, but a hidden widget takes no room, so whichever is
  // shown fills the space under the note.
  layout->addWidget(message_, 1);
  layout->addWidget(view_, 1);
}

void MarkedTablePage::ShowTable(MarkedTable table) {
  // The cell and the scroll the user had stay where the new table allows.
  const int currentRow = view_->currentRow(), currentColumn = view_->currentColumn();
  // Read before the rebuild, since clearing and refilling the table changes the scroll bar's
  // range.
  const int scrolled = view_->horizontalScrollBar()->value();
  table_ = std::move(table);
  view_->clear();
  // Spans belong to the view, not to the items, so they are dropped separately; one left from a
  // short row would cover figures of a full row now in its place.
  view_->clearSpans();
  view_->setColumnCount(static_cast<int>(table_.headers.size()));
  view_->setRowCount(static_cast<int>(table_.rows.size()));
  view_->setHorizontalHeaderLabels(table_.headers);
  for (int r = 0; r < view_->rowCount(); ++r) {
    const MarkedTable::Row& row = table_.rows[static_cast<std::size_t>(r)];
    // Cells beyond the headers are ignored, and a short row leaves its remaining columns without
    // items.
    for (int c = 0; c < view_->columnCount() && c < row.cells.size(); ++c) {
      auto* item = new QTableWidgetItem(row.cells[c]);
      item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
      // Words (the first column, a spanning reason) to the left, numbers to
      // the right.
      const bool words = c == 0 || (c == row.cells.size() - 1 && row.cells.size() < table_.headers.size());
      // With 4 headers, a row of 2 cells has both on the left; a full row of 4 has only its first
      // there.
      item->setTextAlignment(words ? (Qt::AlignLeft | Qt::AlignVCenter) : (Qt::AlignRight | Qt::AlignVCenter));
      // The size is tested first, so a `best` shorter than the cells, or empty, is not read past
      // its end.
      if (static_cast<std::size_t>(c) < row.best.size() && row.best[static_cast<std::size_t>(c)]) {
        QFont bold = item->font();
        bold.setBold(true);
        item->setFont(bold);
        item->setBackground(kBestGround);
      }
      // The table owns the item from here on and deletes it at the next clear.
      view_->setItem(r, c, item);
    }
    // A short row's last cell (a reason in place of figures) spans the rest.
    const int last = static_cast<int>(row.cells.size()) - 1;
    // With 5 headers and 2 cells, last is 1 and the span covers 5 - 1 = 4 columns, 1 to 4. An
    // empty row gives last = -1 and a full one 4, and neither gets a span.
    if (last >= 0 && last < view_->columnCount() - 1) view_->setSpan(r, last, 1, view_->columnCount() - last);
  }
  view_->resizeColumnsToContents();
  // The row is -1 when there was no current cell, as after ShowMessage; a position outside the new
  // table is dropped.
  if (currentRow >= 0 && currentRow < view_->rowCount() && currentColumn >= 0 && currentColumn < view_->columnCount()) {
    view_->setCurrentCell(currentRow, currentColumn);
  }
  // Comes after setCurrentCell, which may scroll by itself. Qt clamps a value beyond the bar's
  // range.
  view_->horizontalScrollBar()->setValue(scrolled);
  message_->hide();
  view_->show();
}

void MarkedTablePage::ShowMessage(const QString& message) {
  // Emptied along with the view, so Table() gives no old rows and Activate refuses any row while
  // the message shows.
  table_ = {};
  view_->clear();
  view_->setRowCount(0);
  view_->setColumnCount(0);
  message_->setText(message);
  view_->hide();
  message_->show();
}

// Asks for the message's own hidden flag, not isVisible, which would be false whenever the page
// itself is off screen, as on an unselected tab.
bool MarkedTablePage::ShowsMessage() const { return !message_->isHidden(); }

void MarkedTablePage::CopyTable() const {
  if (ShowsMessage()) return;
  QGuiApplication::clipboard()->setText(table_.text);
}

void MarkedTablePage::Activate(int row) {
  // Enter without a current cell arrives here as row -1; an unset rowActivated is ignored as well.
  if (row < 0 || row >= static_cast<int>(table_.rows.size()) || !rowActivated) return;
  ui::Guarded(window(), [&] { rowActivated(row); });
}

// Keys and context menu both take their commands from here, so they copy the same text. The
// lambdas hold `this` and must not outlive the page.
TablePageActions MarkedTablePage::Actions() {
  return {.copy = [this] { CopyTable(); }, .createMenu = [this](QWidget* parent) { return CreateContextMenu(parent); }};
}

bool MarkedTablePage::eventFilter(QObject* watched, QEvent* event) {
  if (watched != view_) return QWidget::eventFilter(watched, event);
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      Activate(view_->currentRow());
      // Enter is consumed even when Activate did nothing, so the table does not see it.
      return true;
    }
  }
  return TakeTableKey(*view_, event, Actions());
}

// Each call makes a new menu, owned by `parent`.
QMenu* MarkedTablePage::CreateContextMenu(QWidget* parent) {
  auto* menu = new QMenu(parent);
  AddTableCopyItem(menu, texts_.copy, "miCopyTable", this, [this] { CopyTable(); });
  return menu;
}

void MarkedTablePage::ShowMenu(const QPoint& where) { PopUpTableMenu(*view_, Actions(), where); }

}  // namespace veltrane::frame
