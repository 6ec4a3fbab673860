// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/ui/log_view.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFontMetricsF>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace veltrane::ui {
namespace {

// Drives the log view as a user and a run would: appending lines, scrolling, selecting with mouse
// and keys, copying, and grabbing its pixels. Content tests use a bare view, while the fixture
// shows one and counts the paints of its viewport. Positions are a line and a column in code
// points, turned into viewport points by PointOf and back by PositionAt, and most mouse and pixel
// checks rest on that pair. Appends outside a batch take effect on screen only after events run,
// so tests drain the queue before they look at paints or at ranges that depend on it.
std::string IterationLine(int k) {
  return "k=" + std::to_string(k) + ":   X=(1.000000, -0.250000);   F=" + std::to_string(k * 7 % 1000) + ".125000";
}

void DrainEvents() {
  // Refreshes are queued, and a refresh posts the repaint: a few passes
  // deliver both without waiting on any clock.
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

// Returns false from the filter so that the watched widget still gets its paint event; counting
// must not change what is drawn.
class PaintCounter : public QObject {
 public:
  int paints = 0;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
};

// A view on screen (offscreen platform), 40 columns by about 10 rows.
class ShownLogView : public testing::Test {
 protected:
  void SetUp() override {
    view = std::make_unique<LogView>();
    view->resize(360, 200);
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    // The filter goes on the viewport, since that is the widget a scroll area paints its content
    // on. Tests that compare counts set paints to 0 first, as showing the view may already have
    // added some.
    view->viewport()->installEventFilter(&counter);
  }

  // Closing the batch brings the scroll ranges up to date at once, so a test may read them
  // straight after Fill; a repaint still needs DrainEvents.
  void Fill(std::initializer_list<std::string_view> lines) {
    view->BeginUpdate();
    for (std::string_view line : lines) view->AppendLine(line);
    view->EndUpdate();
  }

  // Gives the point at the gap before `column`, halfway down the row. It follows the current
  // scroll offsets, so take it again after scrolling.
  QPoint At(std::size_t line, std::size_t column) const { return view->PointOf({line, column}); }

  PaintCounter counter;
  std::unique_ptr<LogView> view;
};

// --- Content -------------------------------------------------------------------

TEST(LogViewContent, KeepsAQuarterMillionLinesExactly) {
  LogView view;
  std::string expected;
  view.BeginUpdate();
  for (int k = 0; k < 250000; ++k) {
    const std::string line = k % 1000 == 0 ? "Шаг поиска: " + std::to_string(k) : IterationLine(k);
    view.AppendLine(line);
    // Newlines separate lines and do not end them, so the expected text has none after the last
    // line.
    if (k > 0) expected += '\n';
    expected += line;
  }
  view.EndUpdate();
  ASSERT_EQ(view.LineCount(), 250000u);
  EXPECT_EQ(view.Line(0), "Шаг поиска: 0");
  EXPECT_EQ(view.Line(249999), IterationLine(249999));
  // Compared inside EXPECT_TRUE so that a mismatch does not print two texts of a quarter of a
  // million lines.
  EXPECT_TRUE(view.TextUtf8() == expected);
  EXPECT_TRUE(view.Text() == QString::fromStdString(expected));
}

TEST(LogViewContent, ClearEmptiesAndTheViewFillsAgain) {
  LogView view;
  view.AppendLine("Критерий останова достигнут.");
  view.AppendLine("");
  // Selects first, so that a selection left over from the removed lines would show up after Clear.
  view.SelectAll();
  view.Clear();
  EXPECT_EQ(view.LineCount(), 0u);
  EXPECT_EQ(view.TextUtf8(), "");
  EXPECT_TRUE(view.Text().isEmpty());
  EXPECT_FALSE(view.HasSelection());
  view.AppendLine("x1=0");
  EXPECT_EQ(view.TextUtf8(), "x1=0");
}

TEST(LogViewContent, EmptyLinesCountAsLines) {
  LogView view;
  for (std::string_view line : {"", "a", "", ""}) view.AppendLine(line);
  EXPECT_EQ(view.LineCount(), 4u);
  // Four lines need three separators: "", "a", "" and "" join to "\na\n\n".
  EXPECT_EQ(view.TextUtf8(), "\na\n\n");
}

TEST(LogViewContent, NormalisesWhatATextControlWouldShowDifferently) {
  LogView view;
  // One call may add several lines: both \n and \r\n split, and the final \r is dropped without
  // opening a fourth line. The invalid byte 0xFF below becomes U+FFFD, which is EF BF BD in UTF-8.
  view.AppendLine("first\nsecond\r\nthird\r");
  view.AppendLine("bad \xFF byte");
  ASSERT_EQ(view.LineCount(), 4u);
  EXPECT_EQ(view.Line(0), "first");
  EXPECT_EQ(view.Line(1), "second");
  EXPECT_EQ(view.Line(2), "third");
  EXPECT_EQ(view.Line(3), "bad \xEF\xBF\xBD byte");
}

// --- Update batch and scrolling --------------------------------------------------

TEST_F(ShownLogView, BatchNeitherRepaintsNorMovesTheScrollBarsUntilItCloses) {
  Fill({"header"});
  DrainEvents();
  const int rangeBefore = view->verticalScrollBar()->maximum();
  counter.paints = 0;

  // Two levels are opened, so the first EndUpdate must change nothing on screen; only the one that
  // closes the outer level may.
  view->BeginUpdate();
  view->BeginUpdate();
  for (int k = 1; k <= 1000; ++k) view->AppendLine(IterationLine(k));
  // Asked for inside the batch, the scroll has to wait: the bar stays at 0 until the outer level
  // closes, then stands at its new maximum.
  view->ScrollToEnd();
  DrainEvents();
  view->EndUpdate();  // inner: the batch is still open
  DrainEvents();
  EXPECT_EQ(counter.paints, 0);
  EXPECT_EQ(view->verticalScrollBar()->maximum(), rangeBefore);
  EXPECT_EQ(view->verticalScrollBar()->value(), 0);

  view->EndUpdate();
  // Read before any events run, so closing the batch must set the range itself. With 1001 lines
  // and about 10 rows in view, the maximum is near 990.
  EXPECT_GT(view->verticalScrollBar()->maximum(), 900);
  EXPECT_EQ(view->verticalScrollBar()->value(), view->verticalScrollBar()->maximum());
  DrainEvents();
  EXPECT_EQ(counter.paints, 1);
  view->EndUpdate();  // unbalanced: ignored
  EXPECT_FALSE(view->InUpdate());
}

TEST_F(ShownLogView, LinesOutsideABatchAreShownFromTheEventLoop) {
  counter.paints = 0;
  for (int k = 0; k < 100; ++k) view->AppendLine(IterationLine(k));
  // The refresh is still queued here, so the range is that of the empty view. After the drain it
  // covers 100 lines less the 10 or so in view, hence more than 80.
  EXPECT_EQ(view->verticalScrollBar()->maximum(), 0) << "no layout per appended line";
  DrainEvents();
  EXPECT_GT(view->verticalScrollBar()->maximum(), 80);
  EXPECT_EQ(counter.paints, 1) << "one repaint for the whole burst";
}

TEST_F(ShownLogView, ScrollToEndShowsTheLastLine) {
  for (int k = 0; k < 1000; ++k) view->AppendLine(IterationLine(k));
  view->ScrollToEnd();
  const QScrollBar* vertical = view->verticalScrollBar();
  EXPECT_EQ(vertical->value(), vertical->maximum());
  const QPoint last = At(999, 0);
  EXPECT_GT(last.y(), 0);
  EXPECT_LT(last.y() + view->LineHeight() / 2, view->viewport()->height()) << "the last row is wholly visible";
  EXPECT_EQ(view->PositionAt(last).line, 999u);
  // The lowest pixel of the viewport, even if it lies below the last row, still maps to the last
  // line.
  EXPECT_EQ(view->PositionAt(QPoint(0, view->viewport()->height() - 1)).line, 999u);
}

// A run as the window makes it: the lines of the iterations in a batch
// shown at every progress tick, then the verdict and the time. Whether the
// iteration lines are wider than the view or only the verdict is, the end
// shows the start of the last line, and all of it: the horizontal scroll bar
// that the wide lines bring must not cover it when it appears.
TEST_F(ShownLogView, ARunEndsShowingTheStartOfTheLastLineWhole) {
  const std::string verdict =
      "Критерий останова НЕ достигнут. Попробуйте поменять шаг, уменьшить точность либо увеличить max количество "
      "итераций.";
  for (const bool wideIterations : {true, false}) {
    SCOPED_TRACE(wideIterations ? "wide iteration lines" : "only the verdict is wide");
    view->Clear();
    // The second round uses the same view, so the horizontal position is put back for both rounds
    // to start alike.
    view->horizontalScrollBar()->setValue(0);
    DrainEvents();
    view->BeginUpdate();
    for (int k = 0; k < 300; ++k) {
      view->AppendLine(wideIterations ? IterationLine(k) + ";   grad=(-25000.000000, -0.025000)"
                                      : "k=" + std::to_string(k));
      // Ticks fall at k = 99, 199 and 299. The scroll is requested before the batch closes, so
      // closing it shows the end, and a new batch opens for the lines that follow.
      if (k % 100 == 99) {  // a progress tick
        view->ScrollToEnd();
        view->EndUpdate();
        DrainEvents();
        view->BeginUpdate();
      }
    }
    for (const std::string& line : {std::string(), verdict, std::string(), std::string("Время выполнения: 12 мсек.")})
      view->AppendLine(line);
    view->ScrollToEnd();
    view->EndUpdate();
    DrainEvents();

    ASSERT_TRUE(view->horizontalScrollBar()->isVisible());
    EXPECT_EQ(view->horizontalScrollBar()->value(), 0) << "the lines are seen from their start";
    const QPoint last = At(view->LineCount() - 1, 0);
    EXPECT_GE(last.y() - view->LineHeight() / 2, 0);
    // The point lies halfway down the row, so half a line height less is the row's top, and a
    // whole line height more is its bottom. The viewport height already leaves out the visible
    // horizontal scroll bar.
    EXPECT_LE(last.y() - view->LineHeight() / 2 + view->LineHeight(), view->viewport()->height())
        << "the last line is wholly visible";
  }
}

TEST_F(ShownLogView, KeysScrollAndEnterIsLeftToTheWindow) {
  for (int k = 0; k < 500; ++k) view->AppendLine(IterationLine(k));
  DrainEvents();
  QScrollBar* vertical = view->verticalScrollBar();
  QTest::keyClick(view.get(), Qt::Key_End, Qt::ControlModifier);
  EXPECT_EQ(vertical->value(), vertical->maximum());
  QTest::keyClick(view.get(), Qt::Key_Home, Qt::ControlModifier);
  EXPECT_EQ(vertical->value(), 0);
  QTest::keyClick(view.get(), Qt::Key_PageDown);
  // The vertical bar counts in lines: a page key moves it by pageStep and an arrow key by 1, so Up
  // and then Page Up lead back to 0.
  EXPECT_EQ(vertical->value(), vertical->pageStep());
  QTest::keyClick(view.get(), Qt::Key_Down);
  EXPECT_EQ(vertical->value(), vertical->pageStep() + 1);
  QTest::keyClick(view.get(), Qt::Key_Up);
  QTest::keyClick(view.get(), Qt::Key_PageUp);
  EXPECT_EQ(vertical->value(), 0);

  // Sent by hand, because the accepted flag has to be read afterwards. A key event left unaccepted
  // goes on to the parent widget, where a window can act on it.
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(view.get(), &enter);
  EXPECT_FALSE(enter.isAccepted());
}

// --- Selection and copying -------------------------------------------------------

TEST_F(ShownLogView, MouseDragSelectsAndCtrlCCopiesExactlyThat) {
  Fill({"Шаг поиска: 0.2", "k=1:     X=(1.000000)", "Точность: 0.000001"});
  QWidget* surface = view->viewport();
  // Column 4 is the gap after "Шаг ", which is four code points but seven bytes in UTF-8; a column
  // counted in bytes would cut the copied text in the wrong place.
  QTest::mousePress(surface, Qt::LeftButton, Qt::NoModifier, At(0, 4));
  QTest::mouseMove(surface, At(1, 10));
  QTest::mouseMove(surface, At(2, 4));
  QTest::mouseRelease(surface, Qt::LeftButton, Qt::NoModifier, At(2, 4));
  EXPECT_EQ(view->SelectionStart(), (TextPosition{0, 4}));
  EXPECT_EQ(view->SelectionEnd(), (TextPosition{2, 4}));

  QGuiApplication::clipboard()->clear();
  QTest::keyClick(view.get(), Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("поиска: 0.2\nk=1:     X=(1.000000)\nТочн"));
}

TEST_F(ShownLogView, DragBackwardsAndShiftClickExtend) {
  Fill({"первая строка", "вторая строка"});
  QWidget* surface = view->viewport();
  // The press sets the anchor at column 6, after "вторая", and the drag ends before it in the
  // text, after "первая ". The selected text still reads in document order.
  QTest::mousePress(surface, Qt::LeftButton, Qt::NoModifier, At(1, 6));
  QTest::mouseMove(surface, At(0, 7));
  QTest::mouseRelease(surface, Qt::LeftButton, Qt::NoModifier, At(0, 7));
  EXPECT_EQ(view->SelectedText(), QStringLiteral("строка\nвторая"));

  QTest::mouseClick(surface, Qt::LeftButton, Qt::ShiftModifier, At(1, 13));
  EXPECT_EQ(view->SelectedText(), QStringLiteral(" строка"));
  QTest::mouseClick(surface, Qt::LeftButton, Qt::NoModifier, At(0, 3));
  EXPECT_FALSE(view->HasSelection());
}

TEST_F(ShownLogView, ClicksPastTheTextClampToLineAndLogEnds) {
  Fill({"ab", "Жжж"});
  QWidget* surface = view->viewport();
  QTest::mousePress(surface, Qt::LeftButton, Qt::NoModifier, At(0, 30));
  QTest::mouseMove(surface, QPoint(5, view->viewport()->height() - 2));
  QTest::mouseRelease(surface, Qt::LeftButton, Qt::NoModifier, QPoint(5, view->viewport()->height() - 2));
  EXPECT_EQ(view->SelectedText(), QStringLiteral("\nЖжж"));
}

TEST_F(ShownLogView, DoubleClickSelectsAWord) {
  Fill({"Критерий останова достигнут."});
  // "останова" covers columns 9 to 17, so column 12 falls inside the word, and neither the spaces
  // nor the neighbouring words may be taken.
  QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, At(0, 12));
  EXPECT_EQ(view->SelectedText(), QStringLiteral("останова"));
}

TEST_F(ShownLogView, HitTestingFollowsHorizontalScrolling) {
  const std::string longLine = std::string(300, '-') + "конец";
  Fill({"short", longLine});
  QScrollBar* horizontal = view->horizontalScrollBar();
  ASSERT_GT(horizontal->maximum(), 0);
  horizontal->setValue(horizontal->maximum());
  // Taken after the bar has moved, because the point depends on the scroll offset. Column 305 is
  // the end of the line: 300 dashes and the five letters of "конец".
  const QPoint end = At(1, 305);
  ASSERT_TRUE(view->viewport()->rect().contains(end)) << "the end of the widest line can be scrolled into view";
  QWidget* surface = view->viewport();
  QTest::mousePress(surface, Qt::LeftButton, Qt::NoModifier, At(1, 300));
  QTest::mouseMove(surface, end);
  QTest::mouseRelease(surface, Qt::LeftButton, Qt::NoModifier, end);
  EXPECT_EQ(view->SelectedText(), QStringLiteral("конец"));
}

TEST_F(ShownLogView, CtrlASelectsEverythingAndTheMenuDoesTheSame) {
  std::vector<std::string> lines = {"Простейший градиентный метод", "Уравнение: F(x)=(x1-1)^2"};
  for (int k = 0; k < 3000; ++k) lines.push_back(IterationLine(k));
  view->BeginUpdate();
  for (const std::string& line : lines) view->AppendLine(line);
  view->EndUpdate();
  const QString everything = view->Text();

  QGuiApplication::clipboard()->clear();
  QTest::keyClick(view.get(), Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(view.get(), Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), everything);

  // Drops the selection made by Ctrl+A, so that the copy entry must be disabled and the menu's own
  // select action has something to do.
  view->ClearSelection();
  view->SetMenuTexts(QStringLiteral("Копіювати"), QStringLiteral("Виділити все"));
  const std::unique_ptr<QMenu> menu(view->CreateContextMenu());
  const QList<QAction*> actions = menu->actions();
  ASSERT_EQ(actions.size(), 2);
  EXPECT_EQ(actions[0]->text(), QStringLiteral("Копіювати"));
  EXPECT_EQ(actions[1]->text(), QStringLiteral("Виділити все"));
  EXPECT_FALSE(actions[0]->isEnabled()) << "nothing selected yet";
  actions[1]->trigger();
  // The menu is built afresh for each right click.
  const std::unique_ptr<QMenu> next(view->CreateContextMenu());
  ASSERT_TRUE(next->actions()[0]->isEnabled());
  QGuiApplication::clipboard()->clear();
  next->actions()[0]->trigger();
  EXPECT_EQ(QGuiApplication::clipboard()->text(), everything);
}

TEST(LogViewMenu, DefaultCaptionsAreRussian) {
  LogView view;
  const std::unique_ptr<QMenu> menu(view.CreateContextMenu());
  ASSERT_EQ(menu->actions().size(), 2);
  EXPECT_EQ(menu->actions()[0]->text(), QStringLiteral("Копировать"));
  EXPECT_EQ(menu->actions()[1]->text(), QStringLiteral("Выделить все"));
}

// --- Rendering -------------------------------------------------------------------

QImage Grab(const LogView& view) { return view.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32); }

// Pixels of row `row` (viewport coordinates) left of `right` that differ
// from `background`.
int InkInRow(const QImage& image, const LogView& view, int row, QColor background, int right) {
  int ink = 0;
  const int top = view.PointOf({0, 0}).y() - view.LineHeight() / 2 + row * view.LineHeight();
  right = std::min(image.width(), right);
  for (int y = std::max(0, top); y < std::min(image.height(), top + view.LineHeight()); ++y) {
    for (int x = 0; x < right; ++x) {
      // Any difference in colour counts, so the soft edges of smoothed glyphs are ink too. The
      // tests therefore use lower bounds for text and exactly 0 for an empty row.
      if (image.pixelColor(x, y) != background) ++ink;
    }
  }
  return ink;
}

// The leftmost x in [from, to) at which row `line` has ink, or -1.
int LeftmostInk(const QImage& image, const LogView& view, std::size_t line, int from, int to) {
  const int top = view.PointOf({line, 0}).y() - view.LineHeight() / 2;
  const QColor background = view.palette().color(QPalette::Window);
  // Goes column by column, so the first pixel found is the leftmost one whatever its height in the
  // row.
  for (int x = std::max(0, from); x < std::min(image.width(), to); ++x) {
    for (int y = std::max(0, top); y < std::min(image.height(), top + view.LineHeight()); ++y) {
      if (image.pixelColor(x, y) != background) return x;
    }
  }
  return -1;
}

TEST_F(ShownLogView, PaintsTextOnTheWindowColourAndTheSelectionHighlighted) {
  Fill({"Время выполнения: 15 мсек.", "", "MMMM"});
  DrainEvents();
  const QColor window = view->palette().color(QPalette::Window);
  QImage image = Grab(*view);
  const qreal ratio = image.devicePixelRatio();
  // View coordinates are used directly as image pixels below, which holds only when the grab is
  // not scaled.
  ASSERT_EQ(ratio, 1.0);

  EXPECT_GT(InkInRow(image, *view, 0, window, At(0, 26).x()), 50) << "text in the first row";
  EXPECT_EQ(InkInRow(image, *view, 1, window, image.width()), 0) << "an empty line";
  EXPECT_GT(InkInRow(image, *view, 2, window, At(2, 4).x()), 20);
  for (int y = view->PointOf({3, 0}).y(); y < image.height(); ++y) {
    ASSERT_EQ(image.pixelColor(image.width() / 2, y), window) << "background below the text, y=" << y;
  }

  // The range is half open and covers "выполнения:", columns 6 to 16. The pixel just left of gap
  // 17 is therefore highlighted, while the pixel at gap 17 is not.
  view->Select({0, 6}, {0, 17});
  DrainEvents();
  image = Grab(*view);
  const QColor highlight = view->palette().color(QPalette::Highlight);
  const QPoint low(0, view->LineHeight() / 2 - 1);  // below the glyphs
  EXPECT_EQ(image.pixelColor(At(0, 6) + low), highlight) << "the band starts at the first selected character";
  EXPECT_EQ(image.pixelColor(At(0, 17) + low - QPoint(1, 0)), highlight) << "and ends after the last";
  EXPECT_EQ(image.pixelColor(At(0, 6) + low - QPoint(1, 0)), window);
  EXPECT_EQ(image.pixelColor(At(0, 17) + low), window);
  EXPECT_EQ(image.pixelColor(At(0, 30)), window);
}

// The log spaces its columns for the proportional UI font (a digit is as wide
// as two spaces there): the view must not swap in a fixed-pitch one.
TEST_F(ShownLogView, IterationColumnsLineUpInTheApplicationFont) {
  Fill({"k=9:     X=(1.000000)", "k=10:   X=(1.000000)"});
  DrainEvents();
  EXPECT_EQ(view->font().family(), QApplication::font().family());
  const QFontMetricsF metrics(view->font(), view->viewport());
  // The X stands at column 9 in "k=9:     X" (4 characters and 5 spaces) and at column 8 in "k=10:
  // X" (5 and 3). One digit more is made up for by two spaces fewer.
  const int x9 = At(0, 9).x();
  const int x10 = At(1, 8).x();
  // In any font, the X stands where the font's advances put it...
  EXPECT_NEAR(x9 - At(0, 0).x(), metrics.horizontalAdvance(QStringLiteral("k=9:     ")), 1);
  EXPECT_NEAR(x10 - At(1, 0).x(), metrics.horizontalAdvance(QStringLiteral("k=10:   ")), 1);
  // ...and the glyph is drawn there.
  const QImage image = Grab(*view);
  // The search starts 2 pixels early, since a glyph may reach slightly left of its position, and
  // stops at the next column so that the bracket is not taken for the X.
  const int ink9 = LeftmostInk(image, *view, 0, x9 - 2, At(0, 10).x());
  const int ink10 = LeftmostInk(image, *view, 1, x10 - 2, At(1, 9).x());
  ASSERT_GE(ink9, 0);
  ASSERT_GE(ink10, 0);
  EXPECT_LE(std::abs(ink9 - x9), 2);
  EXPECT_EQ(ink9 - x9, ink10 - x10) << "the same glyph at the same offset from its column";
  const qreal digit = metrics.horizontalAdvance(QLatin1Char('0'));
  const qreal space = metrics.horizontalAdvance(QLatin1Char(' '));
  // The two rows share a column only if a digit is as wide as two spaces; in other fonts the
  // checks above still apply, and this one is left out.
  if (std::abs(digit - 2 * space) < 0.5) {
    EXPECT_NEAR(x9, x10, 1) << "k=9 and k=10 rows put X in one column";
    EXPECT_NEAR(ink9, ink10, 1);
  }
}

// Every gap of a line sits at the font's advance of the text before it, and
// hit-testing that point gives the gap back (code points, not UTF-16 units).
TEST_F(ShownLogView, GapsLieAtTheAdvanceOfTheirPrefix) {
  const std::vector<std::string> lines = {"k=10:   X=(0.999983, -0.000133);   F=0.000000", "Шаг поиска: 0.2 Ж",
                                          "trailing spaces   ", "x\xF0\x9D\x91\xA5=2"};
  view->BeginUpdate();
  for (const std::string& line : lines) view->AppendLine(line);
  view->EndUpdate();
  const QFontMetricsF metrics(view->font(), view->viewport());
  for (std::size_t line = 0; line < lines.size(); ++line) {
    const std::u32string characters = QString::fromStdString(lines[line]).toStdU32String();
    // The bound is inclusive, because a line of n characters has n + 1 gaps, the one after its
    // last character among them.
    for (std::size_t column = 0; column <= characters.size(); ++column) {
      const QString prefix = QString::fromUcs4(characters.data(), static_cast<qsizetype>(column));
      const QPoint point = At(line, column);
      EXPECT_NEAR(point.x() - At(line, 0).x(), metrics.horizontalAdvance(prefix), 1)
          << "line " << line << " column " << column;
      EXPECT_EQ(view->PositionAt(point), (TextPosition{line, column})) << "line " << line << " column " << column;
    }
  }
}

// The range is estimated from the line with the most code points; a line
// with fewer but wider characters joins it as soon as it is painted.
TEST_F(ShownLogView, HorizontalRangeGrowsToAWiderLineOncePainted) {
  std::string wide;
  for (int i = 0; i < 60; ++i) wide += "Ж";
  // The 61 dots win by code points, so they set the first estimate, though 60 wide letters need
  // more room. The drain then paints the wide line, and the range read next must include its
  // measured width.
  Fill({wide, std::string(61, '.')});
  DrainEvents();
  QScrollBar* horizontal = view->horizontalScrollBar();
  horizontal->setValue(horizontal->maximum());
  EXPECT_TRUE(view->viewport()->rect().contains(At(0, 60))) << "the end of the wide line can be scrolled into view";
  view->Clear();
  Fill({"short"});
  DrainEvents();
  // "short" fits the view easily, so any range left could only come from the widths of the lines
  // removed.
  EXPECT_EQ(horizontal->maximum(), 0) << "Clear forgets the widths measured";
}

}  // namespace
}  // namespace veltrane::ui
