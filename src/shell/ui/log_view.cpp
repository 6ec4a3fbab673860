// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/ui/log_view.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextLayout>
#include <QTimerEvent>
#include <climits>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "shell/ui/utf8_columns.h"

namespace veltrane::ui {
namespace {

// Draws a scrolling log with a text selection, shaping its UTF-8 lines only when they are needed.
// AppendLine stores a line and marks the view stale; Refresh, run when a batch ends or from the
// event loop, takes the new line count into shownLines_ and sets the scroll bars. Painting and
// hit-testing go by shownLines_, so lines added since the last refresh stay out of sight.
// Positions are a line and a code point column, which LineShape converts to pixels and back.
constexpr int kLeftMargin = 3;  // pixels between the frame and column 0
constexpr int kTopMargin = 1;
constexpr int kAutoScrollMs = 50;
// Stands for a position past all text, which Clamped brings back into the log, and in
// measuredWidestLine_ for "nothing measured yet".
constexpr std::size_t kEnd = static_cast<std::size_t>(-1);

// Scroll bars count in int, so a larger line number saturates instead of turning negative.
int ClampToInt(std::size_t value) { return value > INT_MAX ? INT_MAX : static_cast<int>(value); }

// The underscore joins a word: a double click in "k_max" takes the whole name.
bool IsWordCharacter(char32_t c) { return c == U'_' || QChar::isLetterOrNumber(c); }

// One log line shaped in the view's font, as QPainter::drawText draws it: the
// x of every gap between code points comes from the same shaping, so the
// selection and the hit-testing agree with the glyphs to the pixel.
class LineShape {
 public:
  LineShape(std::string_view utf8, const QFont& font, QPaintDevice* device)
      : text_(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()))) {
    for (QChar& character : text_) {
      // A tab would jump to a tab stop: every control takes one space.
      const char16_t unit = character.unicode();
      if (unit < 0x20 || unit == 0x7F) character = QLatin1Char(' ');
    }
    columns_ = static_cast<std::size_t>(text_.size());
    // Without surrogates a column is also the UTF-16 index, and offsets_ can stay empty. One high
    // surrogate is enough to need the table.
    for (qsizetype i = 0; i < text_.size(); ++i) {
      if (text_[i].isHighSurrogate()) {
        MapSurrogates();
        break;
      }
    }
    // An empty line gets no layout; line_ stays invalid and X answers 0 for its start.
    if (text_.isEmpty()) return;
    layout_.emplace(text_, font, device);
    QTextOption option;
    // With wrapping off the single createLine below takes the whole text, so one QTextLine answers
    // for all columns. It refers into layout_, which has to live as long as it does.
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(Qt::LeftToRight);
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    layout_->setTextOption(option);
    layout_->beginLayout();
    line_ = layout_->createLine();
    layout_->endLayout();
  }

  const QString& Text() const { return text_; }
  std::size_t Columns() const { return columns_; }
  qreal Width() const { return X(columns_); }

  // Pixels from the start of the line to the gap before `column`; past the
  // end in steps of `extraColumn`.
  qreal X(std::size_t column, qreal extraColumn = 0) const {
    // In a line of 5 columns, column 7 with an extraColumn of 8 lies 16 pixels after the end; with
    // the default of 0 it lies at the end itself.
    const std::size_t inside = std::min(column, columns_);
    qreal x = 0;
    if (inside > 0 && line_.isValid()) x = line_.cursorToX(Utf16Offset(inside));
    return x + static_cast<qreal>(column - inside) * extraColumn;
  }

  // The gap nearest to `x` or, for `cell`, the character that `x` falls on.
  std::size_t ColumnAt(qreal x, bool cell) const {
    if (x <= 0 || columns_ == 0) return 0;
    // The x of the gaps grows with the column: the last gap at or before x.
    std::size_t low = 0, high = columns_;
    while (low < high) {
      // The middle is rounded up so that low = middle makes progress: for low 2 and high 3 it is
      // 3, where rounding down would give 2 again and loop forever.
      const std::size_t middle = low + (high - low + 1) / 2;
      if (X(middle) <= x) {
        low = middle;
      } else {
        high = middle - 1;
      }
    }
    if (low == columns_ || cell) return low;
    // With gaps at 0, 8 and 16, an x of 13 falls on the character of column 1, but its nearest gap
    // is 2, since 13 is past the midpoint 12.
    return x >= (X(low) + X(low + 1)) / 2 ? low + 1 : low;
  }

 private:
  // For "a", a character outside the BMP and "b" the table becomes 0, 1, 3, 4 and columns_ 3. The
  // closing entry is the text's length, so the gap after the last character can be looked up too.
  void MapSurrogates() {
    offsets_.clear();
    for (qsizetype i = 0; i < text_.size(); ++i) {
      offsets_.push_back(static_cast<int>(i));
      if (text_[i].isHighSurrogate() && i + 1 < text_.size()) ++i;
    }
    columns_ = offsets_.size();
    offsets_.push_back(static_cast<int>(text_.size()));
  }

  int Utf16Offset(std::size_t column) const { return offsets_.empty() ? static_cast<int>(column) : offsets_[column]; }

  QString text_;
  std::size_t columns_ = 0;
  std::vector<int> offsets_;  // code point -> UTF-16 index; empty when equal
  std::optional<QTextLayout> layout_;
  QTextLine line_;
};

}  // namespace

LogView::LogView(QWidget* parent)
    : QAbstractScrollArea(parent),
      copyText_(QStringLiteral("Копировать")),
      selectAllText_(QStringLiteral("Выделить все")) {
  setFocusPolicy(Qt::StrongFocus);
  // A vertical bar that is there from the start keeps the viewport's width from changing when the
  // log outgrows its height.
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  viewport()->setCursor(Qt::IBeamCursor);
  // paintEvent fills every pixel itself.
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  // The metrics come first: SyncScrollBars divides by lineHeight_ and steps by charWidth_.
  UpdateMetrics();
  SyncScrollBars();
}

LogView::~LogView() = default;

// --- Content -----------------------------------------------------------------

void LogView::AppendLine(std::string_view line) {
  // LineStore takes lines without "\n", so the text is split here. "a\nb" gives two lines, "a\n"
  // gives "a" and an empty one, and an empty text gives one empty line.
  for (std::size_t lineBreak; (lineBreak = line.find('\n')) != std::string_view::npos;) {
    AppendOne(line.substr(0, lineBreak));
    line.remove_prefix(lineBreak + 1);
  }
  AppendOne(line);
  MarkStale();
}

void LogView::AppendOne(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  std::size_t columns = utf8::CountColumns(line);
  if (columns == utf8::kMalformed) {
    const std::string clean = utf8::Sanitized(line);
    // Counted again on the replaced text, because that is what gets stored and what later columns
    // refer to.
    columns = utf8::CountColumns(clean);
    lines_.Append(clean);
  } else {
    lines_.Append(line);
  }
  // The widest line is chosen by columns, which is cheap, and not by pixels. Of equally long lines
  // the first stays, which saves measuring again; a line that turns out wider in pixels is caught
  // by paintEvent.
  if (columns > maxColumns_) {
    maxColumns_ = columns;
    widestLine_ = lines_.Count() - 1;
  }
}

void LogView::Clear() {
  lines_.Clear();
  maxColumns_ = 0;
  widestLine_ = 0;
  measuredWidth_ = 0;
  measuredWidestLine_ = kEnd;
  // Set at once, without waiting for the refresh: a paint in between, or during an open batch,
  // must not ask for lines that are gone.
  shownLines_ = 0;
  anchor_ = cursor_ = TextPosition{};
  MarkStale();
}

std::string LogView::TextUtf8() const {
  const std::string_view bytes = lines_.Bytes();
  // The break after the last line is left out. The empty log is answered first, since size() - 1
  // would wrap around there.
  return bytes.empty() ? std::string() : std::string(bytes.substr(0, bytes.size() - 1));
}

QString LogView::Text() const {
  const std::string_view bytes = lines_.Bytes();
  return bytes.empty() ? QString() : QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size() - 1));
}

// --- Update batch and refresh --------------------------------------------------

void LogView::BeginUpdate() { ++batchDepth_; }

void LogView::EndUpdate() {
  // A surplus call is ignored, so the depth cannot wrap below zero.
  if (batchDepth_ == 0) return;
  // Only the outermost level refreshes, and it does so for a pending scroll even when no line was
  // added.
  if (--batchDepth_ == 0 && (stale_ || scrollToEndPending_)) Refresh();
}

void LogView::MarkStale() {
  // Inside a batch the flag is all that is needed: EndUpdate finds it and refreshes.
  stale_ = true;
  if (batchDepth_ > 0 || refreshQueued_) return;
  // Lines appended outside a batch come in bursts too: one refresh per pass
  // of the event loop serves them all.
  refreshQueued_ = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        refreshQueued_ = false;
        // Checked again when the call runs: a batch may have opened since, which will refresh at
        // its end, or ScrollToEnd may already have refreshed. With this object as context, Qt
        // drops the call if the view is destroyed first.
        if (batchDepth_ == 0 && stale_) Refresh();
      },
      Qt::QueuedConnection);
}

void LogView::Refresh() {
  stale_ = false;
  // The count goes before SyncScrollBars, which derives the range from it, and the range before
  // EnsureVisible, whose setValue would otherwise be cut to the old maximum.
  shownLines_ = LineCount();
  SyncScrollBars();
  if (scrollToEndPending_) {
    scrollToEndPending_ = false;
    // The last line from its start: a run's lines begin with what tells
    // them apart ("k=", the verdict, the time).
    if (shownLines_ > 0) EnsureVisible({shownLines_ - 1, 0});
    horizontalScrollBar()->setValue(0);
  }
  viewport()->update();
}

void LogView::ScrollToEnd() {
  // Inside a batch the wish is only noted, so the scroll reaches the line that is last when the
  // batch ends.
  scrollToEndPending_ = true;
  if (batchDepth_ == 0) Refresh();
}

// Counts only rows that fit whole: a viewport 100 high with lines of 16 has (100 - 1) / 16 = 6. At
// least 1, so that a tiny view still has a page step and a row to scroll to.
int LogView::FullRows() const { return std::max(1, (viewport()->height() - kTopMargin) / lineHeight_); }

void LogView::SyncScrollBars() {
  const int rows = FullRows();
  // Remembered for resizeEvent, which has to know how many rows fitted before the new size.
  rowsFitted_ = rows;
  QScrollBar* vertical = verticalScrollBar();
  vertical->setRange(0, shownLines_ > static_cast<std::size_t>(rows) ? ClampToInt(shownLines_ - rows) : 0);
  vertical->setPageStep(rows);
  vertical->setSingleStep(1);

  // One spare cell keeps the selection end of the widest line in view.
  const qreal contentWidth = ContentWidth() + charWidth_ + 2 * kLeftMargin;
  const int viewWidth = viewport()->width();
  QScrollBar* horizontal = horizontalScrollBar();
  // Limited while still a floating-point number, because converting one beyond the range of int is
  // undefined.
  horizontal->setRange(0, std::max(0, static_cast<int>(std::min<qreal>(std::ceil(contentWidth) - viewWidth, INT_MAX))));
  horizontal->setPageStep(std::max(1, viewWidth));
  horizontal->setSingleStep(std::max(1, static_cast<int>(std::lround(charWidth_))));
}

qreal LogView::ContentWidth() {
  // Shaping a line is costly, so it happens only when another line has become the widest. The
  // comparison with LineCount() covers the empty log. The width only grows here; Clear and
  // UpdateMetrics reset it.
  if (widestLine_ < LineCount() && measuredWidestLine_ != widestLine_) {
    measuredWidth_ = std::max(measuredWidth_, ColumnX(widestLine_, maxColumns_));
    measuredWidestLine_ = widestLine_;
  }
  return measuredWidth_;
}

void LogView::QueueScrollBarSync() {
  // Painting found a line wider than the range: the scroll bars follow once
  // the paint is over (a scroll bar shown in the middle of it would resize
  // the viewport under the painter).
  if (scrollBarSyncQueued_) return;
  // Paints that come before the queued call runs share one sync.
  scrollBarSyncQueued_ = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        scrollBarSyncQueued_ = false;
        SyncScrollBars();
      },
      Qt::QueuedConnection);
}

void LogView::EnsureVisible(TextPosition position) {
  QScrollBar* vertical = verticalScrollBar();
  const int rows = FullRows();
  const int line = ClampToInt(position.line);
  if (line < vertical->value()) {
    vertical->setValue(line);
  } else if (line >= vertical->value() + rows) {
    vertical->setValue(line - rows + 1);
  }
  QScrollBar* horizontal = horizontalScrollBar();
  const qreal x = ColumnX(position.line, position.column);
  const int viewWidth = viewport()->width();
  if (x + kLeftMargin < horizontal->value()) {
    // The value leaves out kLeftMargin, so the position appears that margin away from the left
    // edge.
    horizontal->setValue(static_cast<int>(std::floor(x)));
  } else if (x + kLeftMargin + charWidth_ > horizontal->value() + viewWidth) {
    horizontal->setValue(static_cast<int>(std::ceil(x + kLeftMargin + charWidth_ - viewWidth)));
  }
}

void LogView::UpdateMetrics() {
  const QFontMetricsF metrics(font(), viewport());
  const QFontMetrics whole(font(), viewport());
  // The average over many digits absorbs the rounding of single advances.
  charWidth_ = metrics.horizontalAdvance(QString(64, QLatin1Char('0'))) / 64;
  // Written as a negation so that a NaN width also becomes 1.
  if (!(charWidth_ > 0)) charWidth_ = 1;
  lineHeight_ = std::max(1, whole.lineSpacing());
  ascent_ = whole.ascent();
  // Widths measured in the old font are void. The caller has to run SyncScrollBars afterwards,
  // which measures the widest line anew.
  measuredWidth_ = 0;
  measuredWidestLine_ = kEnd;
}

// --- Selection -----------------------------------------------------------------

std::size_t LogView::ColumnsOf(std::size_t line) const { return utf8::CountColumns(Line(line)); }

qreal LogView::ColumnX(std::size_t line, std::size_t column) const {
  // A line that does not exist has no text to shape, so its columns are spaced by the average
  // digit width.
  if (line >= LineCount()) return static_cast<qreal>(column) * charWidth_;
  if (column == 0) return 0;
  return LineShape(Line(line), font(), viewport()).X(column, charWidth_);
}

// A line past the end becomes the end of the last line, which is how SelectAll's kEnd works; a
// column past the end becomes the end of its own line. It goes by LineCount(), so lines not yet
// shown can be selected too.
TextPosition LogView::Clamped(TextPosition position) const {
  if (LineCount() == 0) return {};
  if (position.line >= LineCount()) return {LineCount() - 1, ColumnsOf(LineCount() - 1)};
  return {position.line, std::min(position.column, ColumnsOf(position.line))};
}

void LogView::Select(TextPosition anchor, TextPosition cursor) {
  anchor_ = Clamped(anchor);
  cursor_ = Clamped(cursor);
  viewport()->update();
}

void LogView::SelectAll() { Select({0, 0}, {kEnd, kEnd}); }

// Anchor and cursor meet at the cursor, so a later Shift+click extends from there.
void LogView::ClearSelection() { Select(cursor_, cursor_); }

std::string LogView::SelectedTextUtf8() const {
  if (!HasSelection()) return {};
  const TextPosition start = SelectionStart();
  const TextPosition end = SelectionEnd();
  // Lines lie joined by "\n" in the buffer, so the selection is one span.
  const std::size_t from = lines_.Start(start.line) + utf8::ByteOffset(Line(start.line), start.column);
  // For lines "ab" and "cd", a selection from column 1 of the first to column 1 of the second runs
  // from byte 1 to byte 3 + 1 = 4 and gives "b\nc".
  const std::size_t to = lines_.Start(end.line) + utf8::ByteOffset(Line(end.line), end.column);
  return std::string(lines_.Bytes().substr(from, to - from));
}

void LogView::Copy() const {
  // Without a selection the clipboard keeps what it has.
  if (HasSelection()) QGuiApplication::clipboard()->setText(SelectedText());
}

void LogView::PublishSelection() const {
  QClipboard* clipboard = QGuiApplication::clipboard();
  // The selection clipboard, pasted with the middle button, exists only on some platforms such as
  // X11, hence the question. The ordinary clipboard is left to Copy.
  if (HasSelection() && clipboard->supportsSelection()) clipboard->setText(SelectedText(), QClipboard::Selection);
}

void LogView::MoveCursorTo(TextPosition cursor) {
  // Mouse moves within one column, and ticks of the drag timer, often change nothing and need no
  // repaint.
  if (cursor == cursor_) return;
  cursor_ = cursor;
  viewport()->update();
}

void LogView::SelectWordAt(TextPosition position) {
  if (shownLines_ == 0) return;
  // Columns count code points, so the line is turned into UTF-32, where a column is an index.
  const std::u32string characters = QString::fromUtf8(Line(position.line)).toStdU32String();
  // In "k_max = 5" column 2 grows to 0 and 5, while column 5, a space, selects just 5 to 6. A
  // column at the end of the line selects nothing.
  std::size_t begin = std::min(position.column, characters.size());
  std::size_t end = begin;
  if (begin < characters.size() && IsWordCharacter(characters[begin])) {
    while (begin > 0 && IsWordCharacter(characters[begin - 1])) --begin;
    while (end < characters.size() && IsWordCharacter(characters[end])) ++end;
  } else if (begin < characters.size()) {
    ++end;  // a space or a sign on its own
  }
  Select({position.line, begin}, {position.line, end});
}

void LogView::SetMenuTexts(const QString& copy, const QString& selectAll) {
  copyText_ = copy;
  selectAllText_ = selectAll;
}

QMenu* LogView::CreateContextMenu(QWidget* parent) {
  // The caller deletes the menu, or its parent does. The shortcuts set below match the keys that
  // keyPressEvent handles itself.
  auto* menu = new QMenu(parent);
  QAction* copy = menu->addAction(copyText_, this, &LogView::Copy);
  copy->setShortcut(QKeySequence::Copy);
  copy->setEnabled(HasSelection());
  QAction* selectAll = menu->addAction(selectAllText_, this, &LogView::SelectAll);
  selectAll->setShortcut(QKeySequence::SelectAll);
  selectAll->setEnabled(LineCount() > 0);
  return menu;
}

// --- Geometry ------------------------------------------------------------------

std::size_t LogView::FirstVisibleLine() const {
  return static_cast<std::size_t>(std::max(0, verticalScrollBar()->value()));
}

QPoint LogView::PointOf(TextPosition position) const {
  const qreal shifted = kLeftMargin + ColumnX(position.line, position.column) - horizontalScrollBar()->value();
  // Kept within half the int range, so that rounding and the cast below cannot overflow for a very
  // long line.
  const qreal x = std::clamp<qreal>(shifted, INT_MIN / 2, INT_MAX / 2);
  const long long row = static_cast<long long>(position.line) - static_cast<long long>(FirstVisibleLine());
  // The middle of the row, so that hit-testing the point finds the same line: with lines of 16,
  // row 2 gives 1 + 32 + 8 = 41. A line above the view has a negative row.
  return QPoint(static_cast<int>(std::lround(x)), static_cast<int>(kTopMargin + row * lineHeight_ + lineHeight_ / 2));
}

TextPosition LogView::PositionAt(QPoint point) const { return HitTest(point, false); }

TextPosition LogView::HitTest(QPoint point, bool cell) const {
  if (shownLines_ == 0) return {};
  // Floored, because integer division rounds towards zero: at y = 0 with lines of 16, -1 / 16 has
  // to give row -1, the line above, and not row 0.
  const long long row = static_cast<long long>(std::floor(double(point.y() - kTopMargin) / lineHeight_));
  const long long line = static_cast<long long>(FirstVisibleLine()) + row;
  if (line < 0) return {0, 0};
  // Below the last line the hit is its end, so dragging down past the text selects all of that
  // line.
  if (line >= static_cast<long long>(shownLines_)) return {shownLines_ - 1, ColumnsOf(shownLines_ - 1)};
  const auto index = static_cast<std::size_t>(line);
  const qreal x = point.x() - kLeftMargin + horizontalScrollBar()->value();
  if (x <= 0) return {index, 0};
  return {index, LineShape(Line(index), font(), viewport()).ColumnAt(x, cell)};
}

// --- Painting ------------------------------------------------------------------

void LogView::paintEvent(QPaintEvent* event) {
  QPainter painter(viewport());
  const QRect area = event->rect();
  painter.fillRect(area, palette().color(QPalette::Window));
  if (shownLines_ == 0) return;
  painter.setFont(font());
  qreal widest = 0;
  int top = kTopMargin;
  for (std::size_t line = FirstVisibleLine(); line < shownLines_ && top <= area.bottom(); ++line, top += lineHeight_) {
    // Rows wholly above the exposed area are stepped over without being shaped.
    if (top + lineHeight_ > area.top()) widest = std::max(widest, PaintLine(painter, line, top));
  }
  // The scroll range may rest on a line with more columns but narrower glyphs. Keeping the larger
  // width here also stops the next paint from queuing the same sync again.
  if (widest > measuredWidth_) {
    measuredWidth_ = widest;
    QueueScrollBarSync();
  }
}

qreal LogView::PaintLine(QPainter& painter, std::size_t line, int top) const {
  const LineShape shape(Line(line), font(), viewport());
  const qreal origin = kLeftMargin - horizontalScrollBar()->value();
  const QPointF baseline(origin, top + ascent_);
  if (shape.Columns() > 0) {
    painter.setPen(palette().color(QPalette::Text));
    painter.drawText(baseline, shape.Text());
  }

  const TextPosition start = SelectionStart();
  const TextPosition end = SelectionEnd();
  if (!HasSelection() || line < start.line || line > end.line) return shape.Width();
  // Columns are limited to what the shape has, so the band ends with the text unless the break is
  // selected too.
  const std::size_t from = line == start.line ? std::min(start.column, shape.Columns()) : 0;
  const std::size_t to = line == end.line ? std::min(end.column, shape.Columns()) : shape.Columns();
  // A selection that runs on into the next line also covers this line's break.
  const qreal breakCell = line < end.line ? charWidth_ : 0;
  const int left = static_cast<int>(std::lround(origin + shape.X(from)));
  // The break cell makes an empty line inside a selection visible: with origin 3 and a charWidth_
  // of 8 its band runs from 3 to 11.
  const int right = static_cast<int>(std::lround(origin + shape.X(to) + breakCell));
  if (right > left) {
    // The same glyphs again, in the highlighted colour and only inside the
    // band, so that they cannot shift at the selection's edges.
    const QRect band(left, top, right - left, lineHeight_);
    painter.save();
    painter.setClipRect(band, Qt::IntersectClip);
    painter.fillRect(band, palette().color(QPalette::Highlight));
    painter.setPen(palette().color(QPalette::HighlightedText));
    painter.drawText(baseline, shape.Text());
    painter.restore();
  }
  return shape.Width();
}

// --- Events --------------------------------------------------------------------

bool LogView::event(QEvent* event) {
  if (event->type() == QEvent::ShortcutOverride) {
    // Copy and select-all belong to the focused log, not to a menu shortcut.
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->matches(QKeySequence::Copy) || key->matches(QKeySequence::SelectAll)) {
      // Accepting the override makes Qt send the combination as an ordinary key press, which
      // keyPressEvent then handles.
      event->accept();
      return true;
    }
  }
  return QAbstractScrollArea::event(event);
}

void LogView::resizeEvent(QResizeEvent* event) {
  // A view that showed the last line keeps it in view when it shrinks; the
  // horizontal scroll bar, which appears only after the refresh that made
  // the lines wider than the view, would otherwise cover it.
  QScrollBar* vertical = verticalScrollBar();
  const bool showedLastLine =
      shownLines_ > 0 && static_cast<long long>(vertical->value()) + rowsFitted_ >= static_cast<long long>(shownLines_);
  QAbstractScrollArea::resizeEvent(event);
  SyncScrollBars();
  // For an empty log the subtraction wraps and is clamped to INT_MAX; showedLastLine is false
  // then, so the number goes unused.
  const int lastLine = ClampToInt(shownLines_ - 1);
  if (showedLastLine && lastLine >= vertical->value() + FullRows()) vertical->setValue(lastLine - FullRows() + 1);
}

void LogView::changeEvent(QEvent* event) {
  QAbstractScrollArea::changeEvent(event);
  if (event->type() == QEvent::FontChange) {
    // New metrics first, then the scroll bars, whose range and steps are computed from them.
    UpdateMetrics();
    SyncScrollBars();
    viewport()->update();
  } else if (event->type() == QEvent::PaletteChange) {
    viewport()->update();
  }
}

// Painting reads the scroll bars' values itself, so a full repaint is all that scrolling takes and
// no pixels are moved.
void LogView::scrollContentsBy(int, int) { viewport()->update(); }

void LogView::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Copy)) {
    Copy();
    return;
  }
  if (event->matches(QKeySequence::SelectAll)) {
    SelectAll();
    return;
  }
  QScrollBar* vertical = verticalScrollBar();
  QScrollBar* horizontal = horizontalScrollBar();
  const bool control = event->modifiers() & Qt::ControlModifier;
  // The keys scroll the view and leave the selection alone. The step sizes are those set in
  // SyncScrollBars, and the scroll bars stop at their ends.
  switch (event->key()) {
    case Qt::Key_Up:
      vertical->triggerAction(QAbstractSlider::SliderSingleStepSub);
      break;
    case Qt::Key_Down:
      vertical->triggerAction(QAbstractSlider::SliderSingleStepAdd);
      break;
    case Qt::Key_PageUp:
      vertical->triggerAction(QAbstractSlider::SliderPageStepSub);
      break;
    case Qt::Key_PageDown:
      vertical->triggerAction(QAbstractSlider::SliderPageStepAdd);
      break;
    case Qt::Key_Left:
      horizontal->triggerAction(QAbstractSlider::SliderSingleStepSub);
      break;
    case Qt::Key_Right:
      horizontal->triggerAction(QAbstractSlider::SliderSingleStepAdd);
      break;
    case Qt::Key_Home:
      horizontal->setValue(0);
      if (control) vertical->setValue(0);
      break;
    case Qt::Key_End:
      // Ctrl+End shows the last line from its start, as Refresh does after ScrollToEnd; End alone
      // goes to the right edge.
      if (control) {
        vertical->setValue(vertical->maximum());
        horizontal->setValue(0);
      } else {
        horizontal->setValue(horizontal->maximum());
      }
      break;
    default:
      // Enter and the rest go on to the window (its default button).
      event->ignore();
      return;
  }
}

void LogView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const TextPosition position = PositionAt(event->position().toPoint());
  if (event->modifiers() & Qt::ShiftModifier) {
    // The anchor stays where it was, so Shift+click extends the selection or shrinks it.
    MoveCursorTo(position);
  } else {
    Select(position, position);
  }
  dragging_ = true;
  dragPoint_ = event->position().toPoint();
}

void LogView::mouseMoveEvent(QMouseEvent* event) {
  if (dragging_ && (event->buttons() & Qt::LeftButton)) DragTo(event->position().toPoint());
}

void LogView::DragTo(QPoint point) {
  dragPoint_ = point;
  MoveCursorTo(PositionAt(point));
  if (viewport()->rect().contains(point)) {
    autoScroll_.stop();
  } else if (!autoScroll_.isActive()) {
    // A pointer held still outside the view sends no move events, so the timer carries on the drag
    // from dragPoint_. It is not restarted while active, or steady movement would keep putting off
    // its tick.
    autoScroll_.start(kAutoScrollMs, this);
  }
}

void LogView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !dragging_) return;
  dragging_ = false;
  autoScroll_.stop();
  PublishSelection();
}

void LogView::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  // The word under the pointer: the character hit, not the nearest gap.
  SelectWordAt(HitTest(event->position().toPoint(), true));
  // The second press of a double click is no drag: moving before the release leaves the word
  // selected, and the release does not publish it again.
  dragging_ = false;
  PublishSelection();
}

void LogView::contextMenuEvent(QContextMenuEvent* event) {
  const std::unique_ptr<QMenu> menu(CreateContextMenu(this));
  // exec returns only when the menu has closed, so the menu can be deleted on leaving.
  menu->exec(event->globalPos());
}

void LogView::timerEvent(QTimerEvent* event) {
  if (event->timerId() != autoScroll_.timerId()) {
    QAbstractScrollArea::timerEvent(event);
    return;
  }
  // Dragged past an edge: scroll faster the farther the pointer is.
  const QRect view = viewport()->rect();
  QScrollBar* vertical = verticalScrollBar();
  QScrollBar* horizontal = horizontalScrollBar();
  if (dragPoint_.y() < view.top()) {
    // One line per tick plus one for each full line height of distance: 40 pixels above the view
    // with lines of 16 scroll 1 + 2 = 3 lines every 50 ms.
    vertical->setValue(vertical->value() - 1 - (view.top() - dragPoint_.y()) / lineHeight_);
  } else if (dragPoint_.y() > view.bottom()) {
    vertical->setValue(vertical->value() + 1 + (dragPoint_.y() - view.bottom()) / lineHeight_);
  }
  if (dragPoint_.x() < view.left()) {
    horizontal->setValue(horizontal->value() - horizontal->singleStep());
  } else if (dragPoint_.x() > view.right()) {
    horizontal->setValue(horizontal->value() + horizontal->singleStep());
  }
  // Other text now lies under the unmoved pointer, so the selection's end is looked up again after
  // scrolling.
  MoveCursorTo(PositionAt(dragPoint_));
}

}  // namespace veltrane::ui
