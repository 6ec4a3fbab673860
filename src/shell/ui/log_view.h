// SPDX-License-Identifier: GPL-3.0-or-later
// The result log: a read-only plain-text view for hundreds of thousands of
// lines that are appended one per search iteration.
//
// A text document lays out every line it receives; this view keeps the lines
// as UTF-8 in one buffer and shapes and paints only the rows on screen, so
// appending a line is a copy and nothing more. It paints with the widget's
// ordinary font: the log's columns are spaced for it (a digit is as wide as
// two spaces), so a fixed-pitch font would break them. A position is (line,
// column in code points); a line is measured in pixels only when it is
// painted or hit-tested. Users get what they expect of a text control: mouse
// selection, Shift+click, double-click on a word, Ctrl+A, Ctrl+C and a context
// menu, keyboard and wheel scrolling.
#pragma once

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QPoint>
#include <QString>
#include <algorithm>
#include <compare>
#include <cstddef>
#include <string>
#include <string_view>

#include "shell/ui/line_store.h"

class QMenu;

namespace veltrane::ui {

// A place between characters: line index and column in code points.
struct TextPosition {
  std::size_t line = 0;
  std::size_t column = 0;
  friend auto operator<=>(const TextPosition&, const TextPosition&) = default;
};

class LogView : public QAbstractScrollArea {
  Q_OBJECT

 public:
  explicit LogView(QWidget* parent = nullptr);
  ~LogView() override;

  // --- Content -------------------------------------------------------------
  // Appends `line` (UTF-8) as one line; line breaks inside it start further
  // lines, a trailing "\r" is dropped and malformed UTF-8 becomes U+FFFD.
  // Amortised O(length): no layout and no repaint, the view only notes that
  // it is out of date (refreshed at the end of the update batch, or from the
  // event loop when no batch is open).
  void AppendLine(std::string_view line);
  void Clear();
  std::size_t LineCount() const { return lines_.Count(); }
  // Line `index` without its line break; valid until the next append or Clear.
  std::string_view Line(std::size_t index) const { return lines_.Line(index); }
  // All lines joined with "\n" (no line break after the last one).
  std::string TextUtf8() const;
  QString Text() const;

  // --- Update batch ----------------------------------------------------------
  // While a batch is open, appended lines neither repaint nor move the scroll
  // bars; the closing EndUpdate refreshes the scroll ranges and repaints once.
  // Batches nest; an EndUpdate without a BeginUpdate is ignored.
  void BeginUpdate();
  void EndUpdate();
  bool InUpdate() const { return batchDepth_ > 0; }

  // Scrolls so that the last line is visible from its start. Inside a batch
  // this happens when the batch closes, together with the refresh. (A view
  // that shows its last line keeps it in view when it shrinks.)
  void ScrollToEnd();

  // --- Selection -------------------------------------------------------------
  bool HasSelection() const { return anchor_ != cursor_; }
  TextPosition SelectionStart() const { return std::min(anchor_, cursor_); }
  TextPosition SelectionEnd() const { return std::max(anchor_, cursor_); }
  // Selects from `anchor` to `cursor` (either order); columns past the end of
  // a line mean its end, lines past the last one mean the end of the log.
  void Select(TextPosition anchor, TextPosition cursor);
  void SelectAll();
  void ClearSelection();
  std::string SelectedTextUtf8() const;
  QString SelectedText() const { return QString::fromUtf8(SelectedTextUtf8()); }
  // Puts the selection on the clipboard as plain text; nothing when empty.
  void Copy() const;

  // Captions of the context menu, Russian by default.
  void SetMenuTexts(const QString& copy, const QString& selectAll);
  // The context menu with its two actions, owned by the caller (the
  // right-click handler shows it; tests trigger its actions directly).
  QMenu* CreateContextMenu(QWidget* parent = nullptr);

  // --- Geometry (viewport coordinates) -------------------------------------
  std::size_t FirstVisibleLine() const;
  int LineHeight() const { return lineHeight_; }
  // The advance of a digit, the bulk of a log line: the step of horizontal
  // scrolling and the width kept for a selected line break.
  qreal CharWidth() const { return charWidth_; }
  // The middle of the row at the x of the gap before `position`'s character;
  // clicking there puts the selection point exactly at `position`. Columns
  // past the end of a line go on in steps of CharWidth().
  QPoint PointOf(TextPosition position) const;
  // The place between characters nearest to `point`, clamped to the text
  // that is shown.
  TextPosition PositionAt(QPoint point) const;

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void timerEvent(QTimerEvent* event) override;

 private:
  void AppendOne(std::string_view line);
  void MarkStale();
  void Refresh();
  void UpdateMetrics();
  void SyncScrollBars();
  void QueueScrollBarSync();
  qreal ContentWidth();
  void EnsureVisible(TextPosition position);
  int FullRows() const;
  std::size_t ColumnsOf(std::size_t line) const;
  // Pixels from the start of `line` to the gap before `column`.
  qreal ColumnX(std::size_t line, std::size_t column) const;
  // `cell`: the character under the point rather than the nearest gap.
  TextPosition HitTest(QPoint point, bool cell) const;
  TextPosition Clamped(TextPosition position) const;
  void MoveCursorTo(TextPosition cursor);
  void SelectWordAt(TextPosition position);
  void DragTo(QPoint point);
  void PublishSelection() const;
  // Returns the line's width in pixels.
  qreal PaintLine(QPainter& painter, std::size_t line, int top) const;

  LineStore lines_;
  std::size_t maxColumns_ = 0;  // widest line, in code points
  std::size_t widestLine_ = 0;  // the first line of maxColumns_
  // The horizontal range covers the widest line measured so far: the widest
  // in code points (measured when the scroll bars are set) and every line
  // painted. It only grows until Clear or a change of font.
  qreal measuredWidth_ = 0;
  std::size_t measuredWidestLine_ = static_cast<std::size_t>(-1);
  bool scrollBarSyncQueued_ = false;
  // Lines the scroll bars and the painting know of; catches up with
  // LineCount() when the view is refreshed.
  std::size_t shownLines_ = 0;
  int rowsFitted_ = 1;  // FullRows() when the scroll bars were last set

  int batchDepth_ = 0;
  bool stale_ = false;
  bool refreshQueued_ = false;
  bool scrollToEndPending_ = false;

  TextPosition anchor_;
  TextPosition cursor_;
  bool dragging_ = false;
  QPoint dragPoint_;
  QBasicTimer autoScroll_;

  QString copyText_;
  QString selectAllText_;

  qreal charWidth_ = 1;
  int lineHeight_ = 1;
  int ascent_ = 0;
};

}  // namespace veltrane::ui
