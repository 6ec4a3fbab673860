// SPDX-License-Identifier: GPL-3.0-or-later
// The user's side of the trajectory plot: mouse, read-out, keys, options,
// pages and layout.
#include <QCheckBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>

#include "plot_fixture.h"

namespace veltrane::plot::testing {
namespace {

// Drives the plot as a user would, with synthetic mouse, focus and key events and direct calls to
// its handlers, then checks the bound edits, the view, the labels and the number of finished
// drawings. A test first builds a plot with Make, or with MakeDrawn when it needs a picture of
// known scale. Fixture members such as plotStale, accuracy, running and underCursor stand for the
// surrounding program, so a test sets them before the action that depends on them. Several
// behaviours differ between the Optimor and Tunivar configurations and are checked for both.
class PlotInputTest : public PlotTest {
 protected:
  // The 580 x 240 image showing 0..10 by 0..10: 50 and 20 pixels per unit.
  void MakeDrawn(GraphConfig config) {
    // The expected values below follow from this geometry: x = (px - 60) / 50 and y = 10 - (py -
    // 20) / 20, so pixel (160, 70) is the point (2, 7.5).
    Make(std::move(config));
    source.points = {{2, 3}, {6, 7}};
    TypeBounds("0", "10", "0", "10");
    plot->DrawGraph(false);
    // A failed ASSERT here leaves only this helper; the calling test goes on with a wrong scale,
    // so look at this failure first.
    ASSERT_EQ(plot->View().scaleX, 50);
    ASSERT_EQ(plot->View().scaleY, 20);
    // The drawing made for the setup is not counted: a test sees only the drawings its own actions
    // cause.
    drawingsFinished = 0;
  }

  // A mouse event as the window system delivers it to the image.
  void Mouse(QEvent::Type type, int x, int y, Qt::MouseButton button, Qt::MouseButtons buttons) {
    // Qt wants both the button that caused the event and the buttons held after it. A move
    // therefore passes NoButton with the held button in the state, and a release passes its button
    // with an empty state.
    QMouseEvent event(type, QPointF(x, y), Find<GraphImage>("imgGraph")->mapToGlobal(QPointF(x, y)), button, buttons,
                      Qt::NoModifier);
    // sendEvent delivers synchronously, so the handler has run when this returns and the event may
    // live on the stack.
    QApplication::sendEvent(Find<GraphImage>("imgGraph"), &event);
  }
  // With move false the release follows the press directly, which is how a plain right click
  // without a band is made.
  void RightDrag(int x0, int y0, int x1, int y1, bool move = true) {
    Mouse(QEvent::MouseButtonPress, x0, y0, Qt::RightButton, Qt::RightButton);
    if (move) Mouse(QEvent::MouseMove, x1, y1, Qt::NoButton, Qt::RightButton);
    Mouse(QEvent::MouseButtonRelease, x1, y1, Qt::RightButton, Qt::NoButton);
  }
  // Sends the focus event straight to the widget, so the result does not depend on the window
  // being active. Qt's real focus widget does not change.
  void Focus(QWidget* widget, QEvent::Type type) {
    QFocusEvent event(type, Qt::TabFocusReason);
    QApplication::sendEvent(widget, &event);
  }
};

TEST_F(PlotInputTest, LeftDragPansWithOneRedrawPerMove) {
  MakeDrawn(OptimorGraphConfig());
  Mouse(QEvent::MouseButtonPress, 300, 100, Qt::LeftButton, Qt::LeftButton);
  for (int step = 1; step <= 10; ++step) {
    Mouse(QEvent::MouseMove, 300 + 10 * step, 100, Qt::NoButton, Qt::LeftButton);
    // A move of 10 pixels to the right at 50 pixels per unit lowers both x bounds by 0.2: after
    // step 3 they are -0.6 and 9.4. The y bounds stay, as the row does not change.
    EXPECT_EQ(Bounds(), (QStringList{QString::number(-0.2 * step), QString::number(10 - 0.2 * step), "0", "10"}))
        << step;
  }
  EXPECT_EQ(drawingsFinished, 10);
  EXPECT_EQ(Bounds(), (QStringList{"-2", "8", "0", "10"}));
  Mouse(QEvent::MouseButtonRelease, 400, 100, Qt::LeftButton, Qt::NoButton);
  EXPECT_FALSE(plot->Drag().panning);
  // Moving without the button no longer pans.
  Mouse(QEvent::MouseMove, 450, 100, Qt::NoButton, Qt::NoButton);
  EXPECT_EQ(drawingsFinished, 10);
}

TEST_F(PlotInputTest, RightDragZoomsToTheBandWithTheNumberFormat) {
  MakeDrawn(OptimorGraphConfig());
  RightDrag(160, 70, 260, 170);
  // Columns 160 and 260 give x 2 and 4. Rows grow downwards, so row 70 gives the upper bound 7.5
  // and row 170 the lower bound 2.5.
  EXPECT_EQ(Bounds(), (QStringList{"2.000", "4.000", "2.500", "7.500"}));
  EXPECT_EQ(drawingsFinished, 1);
  // The edits alone could have been rewritten without a redraw; the view shows that the new bounds
  // were also drawn.
  EXPECT_EQ(plot->View().minX, 2);
  EXPECT_EQ(plot->View().maxY, 7.5L);
  EXPECT_FALSE(Find<GraphImage>("imgGraph")->Band());
}

// x1 and y1 are where the drag that starts at (160, 70) ends; accuracy is the value the fixture
// reports while the case runs.
struct NoZoomCase {
  const char* name;
  int x1, y1;
  bool move;
  long double accuracy;
};

// The cases share one plot, since none of them may change it. The bounds are still the typed "0"
// and "10", not "0.000", so the edits were not even rewritten. In the last case 4 pixels at 50 per
// unit are 0.08, below the accuracy of 0.1.
TEST_F(PlotInputTest, BandsThatMustNotZoom) {
  MakeDrawn(OptimorGraphConfig());
  const NoZoomCase cases[] = {
      {"right click", 160, 70, false, 1e-3L},
      {"same column", 160, 170, true, 1e-3L},
      {"same row", 260, 70, true, 1e-3L},
      {"narrower than the accuracy", 164, 170, true, 0.1L},  // 0.08 units wide
  };
  for (const NoZoomCase& c : cases) {
    SCOPED_TRACE(c.name);
    accuracy = c.accuracy;
    RightDrag(160, 70, c.x1, c.y1, c.move);
    EXPECT_EQ(Bounds(), (QStringList{"0", "10", "0", "10"}));
    EXPECT_EQ(drawingsFinished, 0);
    EXPECT_FALSE(Find<GraphImage>("imgGraph")->Band());
  }
}

TEST_F(PlotInputTest, RubberBandIsAnOverlayThatLeavesThePictureAlone) {
  MakeDrawn(OptimorGraphConfig());
  const QImage before = plot->Picture().copy();
  Mouse(QEvent::MouseButtonPress, 160, 70, Qt::RightButton, Qt::RightButton);
  Mouse(QEvent::MouseMove, 200, 120, Qt::NoButton, Qt::RightButton);
  Mouse(QEvent::MouseMove, 260, 170, Qt::NoButton, Qt::RightButton);
  ASSERT_TRUE(Find<GraphImage>("imgGraph")->Band());
  // The band follows the latest move, with its first corner kept at the press.
  EXPECT_EQ(*Find<GraphImage>("imgGraph")->Band(), (PixelRect{160, 70, 260, 170}));
  EXPECT_EQ(plot->Picture(), before);
  const QImage shown = Find<GraphImage>("imgGraph")->Rendered();
  // The XOR inverts the colour and leaves alpha alone. A border pixel is inverted where x + y is
  // even: 160 + 70 = 230 is, 161 + 70 = 231 is not.
  EXPECT_EQ(shown.pixel(160, 70), before.pixel(160, 70) ^ 0x00FFFFFFu);  // dotted: even pixels
  EXPECT_EQ(shown.pixel(161, 70), before.pixel(161, 70));
  // The right edge is exclusive: a band ending at 260 has its last column at 259, and 259 + 101 =
  // 360 is even.
  EXPECT_EQ(shown.pixel(259, 101), before.pixel(259, 101) ^ 0x00FFFFFFu);
  EXPECT_EQ(shown.pixel(200, 120), before.pixel(200, 120));  // inside
  // A right move without a right press on the image draws no band.
  Mouse(QEvent::MouseButtonRelease, 160, 70, Qt::RightButton, Qt::NoButton);  // same column: no zoom
  Mouse(QEvent::MouseMove, 300, 150, Qt::NoButton, Qt::RightButton);
  EXPECT_FALSE(Find<GraphImage>("imgGraph")->Band());
  EXPECT_EQ(Find<GraphImage>("imgGraph")->Rendered(), before);
}

TEST_F(PlotInputTest, ReadOutUnderTheCursorAndItsTimer) {
  MakeDrawn(OptimorGraphConfig());
  plot->tsGraphShow();
  EXPECT_TRUE(Find<QTimer>("HideXTimer")->isActive());
  EXPECT_EQ(Find<QTimer>("HideXTimer")->interval(), 200);
  Mouse(QEvent::MouseMove, 160, 70, Qt::NoButton, Qt::NoButton);
  EXPECT_EQ(Find<QLabel>("lblX1")->text(), QStringLiteral("x1 = 2.000"));
  EXPECT_EQ(Find<QLabel>("lblX2")->text(), QStringLiteral("x2 = 7.500"));
  // Over the margin too, outside the bounds.
  Mouse(QEvent::MouseMove, 10, 235, Qt::NoButton, Qt::NoButton);
  // Column 10 lies 50 pixels left of x = 0, hence -1. Row 235 lies 15 pixels below y = 0, hence
  // -0.75.
  EXPECT_EQ(Find<QLabel>("lblX1")->text(), QStringLiteral("x1 = -1.000"));
  EXPECT_EQ(Find<QLabel>("lblX2")->text(), QStringLiteral("x2 = -0.750"));
  EXPECT_FALSE(Find<QLabel>("lblX1")->isHidden());
  underCursor = Find<GraphImage>("imgGraph");  // inside pnlGraph
  // The timer's handler is called directly, so the test need not wait 200 ms nor depend on the
  // real cursor.
  plot->HideXTimerTimer();
  EXPECT_FALSE(Find<QLabel>("lblX2")->isHidden());
  // Both widgets live on the stack and are destroyed in reverse order, the child first, and before
  // the window that is their parent, so nothing is deleted twice.
  QWidget other(window.get());
  QWidget inside(&other);
  underCursor = &inside;
  // A registered panel keeps the read-out visible also when the cursor is over one of its
  // children, as here over inside.
  plot->RegisterReadoutPanel(&other);
  plot->HideXTimerTimer();
  EXPECT_FALSE(Find<QLabel>("lblX1")->isHidden());
  underCursor = Find<QLineEdit>("edMinX");
  plot->HideXTimerTimer();
  EXPECT_TRUE(Find<QLabel>("lblX1")->isHidden());
  EXPECT_TRUE(Find<QLabel>("lblX2")->isHidden());
  Mouse(QEvent::MouseMove, 160, 70, Qt::NoButton, Qt::NoButton);
  plot->tsGraphHide();
  EXPECT_TRUE(Find<QLabel>("lblX1")->isHidden());
  EXPECT_FALSE(Find<QTimer>("HideXTimer")->isActive());
}

// Without a picture there is no scale to turn pixels into coordinates, so the gestures must leave
// the labels hidden and the bounds empty.
TEST_F(PlotInputTest, NoReadOutPanOrZoomBeforeTheFirstPicture) {
  Make(OptimorGraphConfig());
  Mouse(QEvent::MouseButtonPress, 160, 70, Qt::LeftButton, Qt::LeftButton);
  Mouse(QEvent::MouseMove, 200, 70, Qt::NoButton, Qt::LeftButton);
  Mouse(QEvent::MouseButtonRelease, 200, 70, Qt::LeftButton, Qt::NoButton);
  RightDrag(160, 70, 260, 170);
  EXPECT_TRUE(Find<QLabel>("lblX1")->isHidden());
  EXPECT_EQ(Bounds(), (QStringList{"", "", "", ""}));
  EXPECT_EQ(drawingsFinished, 0);
}

TEST_F(PlotInputTest, TunivarKeyboardZoomAboutTheOrigin) {
  Make(TunivarGraphConfig());
  // An active window gives its first edit the focus; the user is elsewhere.
  Find<QPushButton>("btnNullsizeButton")->setFocus(Qt::TabFocusReason);
  TypeBounds("-1", "1", "-1", "1");
  plot->DrawGraph(false);
  EXPECT_FALSE(plot->FormKeyPress('+'));  // not on the plot page
  plot->tsGraphShow();
  EXPECT_TRUE(plot->FormKeyPress('+'));
  // '+' divides the bounds by 1.1, and 1 / 1.1 is written with 15 digits here; '-' multiplies them
  // by 1.1. FormKeyPress returns true when it has used the key.
  const QStringList in = {"-0.909090909090909", "0.909090909090909", "-0.909090909090909", "0.909090909090909"};
  EXPECT_EQ(Bounds(), in);
  EXPECT_FALSE(plotStale);  // drawn
  TypeBounds("-1", "1", "-1", "1");
  plot->DrawGraph(false);
  EXPECT_TRUE(plot->FormKeyPress('-'));
  EXPECT_EQ(Bounds(), (QStringList{"-1.100", "1.100", "-1.100", "1.100"}));
  // With the focus in a bound edit the key is the edit's.
  Focus(Find<QLineEdit>("edMaxY"), QEvent::FocusIn);
  EXPECT_TRUE(plot->BoundEditFocused());
  EXPECT_FALSE(plot->FormKeyPress('+'));
  EXPECT_EQ(Bounds(), (QStringList{"-1.100", "1.100", "-1.100", "1.100"}));
  Focus(Find<QLineEdit>("edMaxY"), QEvent::FocusOut);
  EXPECT_FALSE(plot->BoundEditFocused());
  // The focus has left the edit, so the refusal here is due to the key itself.
  EXPECT_FALSE(plot->FormKeyPress('x'));
}

TEST_F(PlotInputTest, OptimorHasNoKeyboardZoom) {
  MakeDrawn(OptimorGraphConfig());
  plot->tsGraphShow();
  EXPECT_FALSE(plot->FormKeyPress('+'));
  EXPECT_EQ(Bounds(), (QStringList{"0", "10", "0", "10"}));
}

TEST_F(PlotInputTest, PressOnTheImageFirstDrawsTheTypedBounds) {
  MakeDrawn(OptimorGraphConfig());
  Find<QLineEdit>("edMinX")->setText(QStringLiteral("2"));
  ASSERT_TRUE(plotStale);
  Mouse(QEvent::MouseButtonPress, 300, 100, Qt::LeftButton, Qt::LeftButton);
  EXPECT_EQ(plot->View().minX, 2);
  EXPECT_FALSE(plotStale);
  // The anchor is counted from the lower left corner of the plotted area, at pixel (60, 220): 300
  // - 60 = 240 and 220 - 100 = 120. It is taken after the redraw, so the pan starts from the new
  // bounds.
  EXPECT_EQ(plot->Drag().anchorX, 240);
  EXPECT_EQ(plot->Drag().anchorY, 120);
  EXPECT_TRUE(plot->Drag().panning);
}

TEST_F(PlotInputTest, EnterInABoundEdit) {
  MakeDrawn(OptimorGraphConfig());
  Find<QLineEdit>("edMinX")->setText(QStringLiteral("4"));
  QTest::keyClick(Find<QLineEdit>("edMinX"), Qt::Key_Return);
  EXPECT_EQ(plot->View().minX, 4);  // Optimor redraws at once

  MakeDrawn(TunivarGraphConfig());
  Find<QLineEdit>("edMinX")->setText(QStringLiteral("4"));
  QTest::keyClick(Find<QLineEdit>("edMinX"), Qt::Key_Return);
  EXPECT_EQ(plot->View().minX, 4);  // through the focus catcher, as it was stale
  // One drawing in all: Return and the focus change it causes must not both draw.
  EXPECT_EQ(drawingsFinished, 1);
  plot->btnNullsizeButtonEnter();  // not stale now: nothing
  EXPECT_EQ(drawingsFinished, 1);
}

TEST_F(PlotInputTest, OptimorShowPointsResetsNumbersToTheirDefault) {
  MakeDrawn(OptimorGraphConfig());
  // This stays true to the end of the test. ShowNumbersDefaultChanged(false) passes only its
  // argument, which is why turning the points on again brings the numbers back checked.
  showNumbersDefault = true;
  Find<QCheckBox>("cbShowPoints")->setChecked(false);
  EXPECT_FALSE(Find<QCheckBox>("cbShowNumbers")->isEnabled());
  EXPECT_TRUE(Find<QCheckBox>("cbShowNumbers")->isChecked());
  EXPECT_GE(drawingsFinished, 1);
  plot->ShowNumbersDefaultChanged(false);  // disabled: follows the default
  EXPECT_FALSE(Find<QCheckBox>("cbShowNumbers")->isChecked());
  Find<QCheckBox>("cbShowPoints")->setChecked(true);
  EXPECT_TRUE(Find<QCheckBox>("cbShowNumbers")->isEnabled());
  EXPECT_TRUE(Find<QCheckBox>("cbShowNumbers")->isChecked());
  plot->ShowNumbersDefaultChanged(false);  // enabled: left alone
  EXPECT_TRUE(Find<QCheckBox>("cbShowNumbers")->isChecked());
}

TEST_F(PlotInputTest, TunivarShowPointsKeepsNumbers) {
  MakeDrawn(TunivarGraphConfig());
  showNumbersDefault = true;
  Find<QCheckBox>("cbShowPoints")->setChecked(false);
  EXPECT_FALSE(Find<QCheckBox>("cbShowNumbers")->isEnabled());
  // The default is true, yet the box keeps its unchecked state: here it is only disabled, not
  // reset.
  EXPECT_FALSE(Find<QCheckBox>("cbShowNumbers")->isChecked());
}

TEST_F(PlotInputTest, PointDefaultsActAsClicksOnlyWhereTheyChange) {
  Make(OptimorGraphConfig());
  Find<QToolButton>("sbDrawGraph")->setEnabled(false);  // at window creation no run has ended
  // These values equal the initial state of the boxes, so nothing may happen.
  plot->ApplyPointDefaults(true, false);
  EXPECT_TRUE(Find<QCheckBox>("cbShowNumbers")->isEnabled());
  plot->ApplyPointDefaults(false, true);
  EXPECT_FALSE(Find<QCheckBox>("cbShowPoints")->isChecked());
  EXPECT_FALSE(Find<QCheckBox>("cbShowNumbers")->isEnabled());
  EXPECT_TRUE(Find<QCheckBox>("cbShowNumbers")->isChecked());
  // The changed boxes act as clicks, but with the draw button disabled this must not end in a
  // message to the user.
  EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(PlotInputTest, PageChangesRedrawAStalePictureAndSwitchTheProgress) {
  MakeDrawn(OptimorGraphConfig());
  source.points = {{12.3L, -4.1L}, {37.9L, 8.8L}};
  // Set by hand after MakeDrawn, whose own drawing would leave nothing to redraw.
  plotStale = true;
  running = true;
  plot->PageControlChange(false);
  // The argument tells whether the plot page is the one shown: leaving it during a run turns the
  // progress on, entering it turns the progress off.
  EXPECT_EQ(progressShown, (std::vector<bool>{true}));
  EXPECT_EQ(drawingsFinished, 0);
  plot->PageControlChange(true);
  EXPECT_EQ(progressShown, (std::vector<bool>{true, false}));
  EXPECT_EQ(Bounds(), (QStringList{"12", "38", "-4.5", "9"}));  // miAutoScale: fitted
  plot->PageControlChange(true);
  EXPECT_EQ(drawingsFinished, 1);  // not stale any more

  MakeDrawn(TunivarGraphConfig());
  progressShown.clear();
  plotStale = true;
  autoScale = false;
  plot->PageControlChange(false);
  plot->PageControlChange(true);
  // This configuration does not switch the progress on page changes. With autoScale off the stale
  // picture is redrawn in the typed bounds instead of being fitted to the points.
  EXPECT_TRUE(progressShown.empty());
  EXPECT_EQ(Bounds(), (QStringList{"0", "10", "0", "10"}));
  EXPECT_EQ(drawingsFinished, 1);
}

TEST_F(PlotInputTest, PlotButtonsOnThePage) {
  Make(OptimorGraphConfig());
  window->resize(600, 400);
  plot->tsGraphShow();
  EXPECT_FALSE(Find<QToolButton>("sbDrawGraph")->isHidden());
  EXPECT_FALSE(Find<QToolButton>("sbZoomGraph")->isHidden());
  plot->tsGraphHide();
  EXPECT_TRUE(Find<QToolButton>("sbDrawGraph")->isHidden());

  Make(TunivarGraphConfig());
  // The limit is inclusive: at 759 pixels the buttons stay hidden, at 760 they appear. Optimor
  // shows them at 600 already.
  window->resize(759, 400);
  plot->tsGraphShow();
  EXPECT_TRUE(Find<QToolButton>("sbDrawGraph")->isHidden());
  window->resize(760, 400);
  plot->UpdatePlotButtons();
  EXPECT_FALSE(Find<QToolButton>("sbDrawGraph")->isHidden());
  EXPECT_FALSE(Find<QToolButton>("sbZoomGraph")->isHidden());
  EXPECT_EQ(Find<QToolButton>("sbDrawGraph")->text(), QStringLiteral("Побудувати"));
  EXPECT_EQ(Find<QToolButton>("sbZoomGraph")->text(), QStringLiteral("Підігнати"));
  EXPECT_EQ(Find<QToolButton>("sbDrawGraph")->toolTip(), QStringLiteral("Построить график"));
}

TEST_F(PlotInputTest, DrawButtonStopsARunningDrawing) {
  MakeDrawn(OptimorGraphConfig());
  // Runs while the drawing lets events through, so the click arrives in the middle of it. It must
  // set abortDrawing rather than start a nested drawing; the stopped one still counts as finished,
  // hence 1.
  duringEvents = [this] { plot->sbDrawGraphClick(); };
  plot->sbZoomGraphClick();
  EXPECT_TRUE(plot->View().abortDrawing);
  EXPECT_EQ(drawingsFinished, 1);
}

TEST_F(PlotInputTest, ArrangeGraphInWholeMultiplesOfEight) {
  Make(OptimorGraphConfig());
  plot->resize(700, 400);
  plot->ArrangeGraph();
  // 656 is 82 * 8 and 376 is 47 * 8. The panel starts at (41, 3), which leaves the left strip for
  // the y edits and the rows from 380 for the x edits and check boxes.
  EXPECT_EQ(Find<QWidget>("pnlGraph")->geometry(), QRect(41, 3, 656, 376));
  EXPECT_EQ(Find<GraphImage>("imgGraph")->size(), QSize(656, 376));
  EXPECT_EQ(Find<QLineEdit>("edMaxX")->pos(), QPoint(659, 380));
  // QRect::right() is left + width - 1, so both sides add 1 to compare the true edges, here 41 +
  // 656 = 697.
  EXPECT_EQ(Find<QLineEdit>("edMaxX")->geometry().right() + 1, Find<QWidget>("pnlGraph")->geometry().right() + 1);
  EXPECT_EQ(Find<QLineEdit>("edMinX")->pos(), QPoint(41, 380));
  EXPECT_EQ(Find<QLineEdit>("edMinY")->pos(), QPoint(2, 364));
  EXPECT_EQ(Find<QLineEdit>("edMaxY")->geometry(), QRect(2, 3, 38, 15));
  EXPECT_EQ(Find<QCheckBox>("cbShowNumbers")->y(), 380);
  EXPECT_EQ(Find<QCheckBox>("cbShowPoints")->y(), 380);
  EXPECT_EQ(Find<QPushButton>("btnNullsizeButton")->size(), QSize(0, 0));
}

TEST_F(PlotInputTest, ControlsCarryTheirNamesAndCaptions) {
  Make(OptimorGraphConfig());
  for (const char* name : {"pnlGraph", "imgGraph", "edMinX", "edMaxX", "edMinY", "edMaxY", "cbShowPoints",
                           "cbShowNumbers", "btnNullsizeButton", "sbDrawGraph", "sbZoomGraph", "lblX1", "lblX2"})
    EXPECT_NE(plot->findChild<QWidget*>(QString::fromLatin1(name)), nullptr) << name;
  // A QTimer is not a QWidget, so the loop above could not find it.
  EXPECT_NE(plot->findChild<QTimer*>(QStringLiteral("HideXTimer")), nullptr);
  EXPECT_EQ(Find<QCheckBox>("cbShowPoints")->text(), QStringLiteral("Показывать точки"));
  EXPECT_EQ(Find<QCheckBox>("cbShowNumbers")->text(), QStringLiteral("Нумеровать точки"));
  EXPECT_EQ(Find<QToolButton>("sbDrawGraph")->text(), QStringLiteral("Построить"));
  EXPECT_EQ(Find<QToolButton>("sbZoomGraph")->toolTip(), QStringLiteral("Подогнать масштаб"));
  EXPECT_TRUE(Find<QCheckBox>("cbShowPoints")->isChecked());
  EXPECT_FALSE(Find<QCheckBox>("cbShowNumbers")->isChecked());
  EXPECT_TRUE(Find<QLabel>("lblX1")->isHidden());
  EXPECT_FALSE(Find<QTimer>("HideXTimer")->isActive());
}

TEST_F(PlotInputTest, BoundEditHintFollowsItsText) {
  Make(OptimorGraphConfig());
  Find<QLineEdit>("edMinX")->setText(QStringLiteral("-123.456789012345"));
  QMouseEvent move(QEvent::MouseMove, QPointF(3, 3), Find<QLineEdit>("edMinX")->mapToGlobal(QPointF(3, 3)),
                   Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  // The hint is read only after a mouse move over the edit, and it must hold the whole text, which
  // is longer than a narrow bound edit can show.
  QApplication::sendEvent(Find<QLineEdit>("edMinX"), &move);
  EXPECT_EQ(Find<QLineEdit>("edMinX")->toolTip(), QStringLiteral("-123.456789012345"));
}

}  // namespace
}  // namespace veltrane::plot::testing
