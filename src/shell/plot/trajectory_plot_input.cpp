// The user's side of the trajectory plot: buttons, check boxes, bound
// edits, the focus catcher, the mouse on the image, the read-out and its
// timer, page changes, the keyboard zoom and the close question.
#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <exception>

#include "shell/core/numtext.h"
#include "shell/plot/graph_image.h"
#include "shell/plot/level_passes.h"
#include "shell/plot/plot_picture.h"
#include "shell/plot/trajectory_plot.h"
#include "shell/ui/dialogs.h"

namespace veltrane::plot {
namespace {

// Focus that comes and goes with the window's activation (another program,
// a message box) is no move of the focus between controls.
bool ControlFocusChange(const QEvent* event) {
  const Qt::FocusReason reason = static_cast<const QFocusEvent*>(event)->reason();
  return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

}  // namespace

bool TTrajectoryPlot::eventFilter(QObject* watched, QEvent* event) {
  if (watched == pnlGraph && event->type() == QEvent::Resize) {
    // The image has no layout of its own here: it takes the whole panel again at each resize of
    // pnlGraph.
    imgGraph->setGeometry(pnlGraph->rect());
  } else if (watched == btnNullsizeButton) {
    if (event->type() == QEvent::FocusIn && ControlFocusChange(event)) {
      // Tells FocusNullsizeButton that the focus event did arrive, so that it does not run the
      // same handler a second time.
      nullsizeEntered_ = true;
      btnNullsizeButtonEnter();
    }
  } else if (watched == edMinX || watched == edMaxX || watched == edMinY || watched == edMaxY) {
    auto* edit = static_cast<QLineEdit*>(watched);
    switch (event->type()) {
      case QEvent::MouseMove:
        // edBoundMouseMove: a number wider than the edit can be read in full.
        edit->setToolTip(edit->text());
        break;
      case QEvent::FocusIn:
        // FormKeyPress reads this flag: while it is set, "+" and "-" belong to the number being
        // typed and do not zoom. Switching to another program and back leaves it as it was.
        if (ControlFocusChange(event)) boundEditFocused_ = true;
        break;
      case QEvent::FocusOut:
        if (ControlFocusChange(event)) boundEditFocused_ = false;
        break;
      default:
        break;
    }
  }
  // The filter only watches; the event goes on to its control in every case.
  return QWidget::eventFilter(watched, event);
}

void TTrajectoryPlot::sbDrawGraphClick() {
  // One button both starts and stops: a press during a drawing asks it to end, any other press
  // draws with the bounds as typed.
  if (view_.drawing) {
    StopDrawing();
  } else {
    DrawGraph(false);
  }
}

void TTrajectoryPlot::StopDrawing() {
  if (view_.drawing) view_.abortDrawing = true;
}

void TTrajectoryPlot::WindowClosing() {
  view_.closing = true;
  levelPasses_->Cancel();
  levelsAwaited_ = false;
}

void TTrajectoryPlot::sbZoomGraphClick() { DrawGraph(true); }

void TTrajectoryPlot::cbShowPointsClick() {
  // Numbers can be switched only while the points are shown.
  cbShowNumbers->setEnabled(cbShowPoints->isChecked());
  // With this option each click on the points box puts the numbers box back to the program's
  // default, or to unchecked when there is no hook for it. It happens before the drawing, which
  // then shows both choices.
  if (config_.showPointsResetsNumbers)
    cbShowNumbers->setChecked(hooks_.showNumbersDefault && hooks_.showNumbersDefault());
  DrawGraph(false);
}

void TTrajectoryPlot::cbShowNumbersClick() { DrawGraph(false); }

// Typing draws nothing. The stale mark is acted on later, when the focus reaches
// btnNullsizeButton, through Enter or a press on the image.
void TTrajectoryPlot::edBoundChange() { SetPlotStale(true); }

void TTrajectoryPlot::edBoundPress() {
  // Enter either draws at once, even with unchanged bounds, or moves the focus away, which draws
  // only if the plot is stale.
  if (config_.enterRedraws) {
    DrawGraph(false);
  } else {
    FocusNullsizeButton();
  }
}

void TTrajectoryPlot::btnNullsizeButtonEnter() {
  if (PlotStale() && !view_.drawing) DrawGraph(false);
}

void TTrajectoryPlot::FocusNullsizeButton() {
  if (btnNullsizeButton->hasFocus()) return;
  // Cleared first, so that after setFocus the flag shows whether eventFilter saw the event. If it
  // did, the handler has already run; if not, it is called by hand below.
  nullsizeEntered_ = false;
  btnNullsizeButton->setFocus(Qt::OtherFocusReason);
  // An inactive window takes the focus without a focus event; the catcher's
  // duty is the same.
  if (!nullsizeEntered_) btnNullsizeButtonEnter();
}

void TTrajectoryPlot::imgGraphMouseDown(Qt::MouseButton button, int x, int y) {
  // 1. (The image is disabled during a drawing; this covers a direct call.)
  if (view_.drawing) return;
  // 2. A bound typed without Enter takes effect before the drag starts.
  FocusNullsizeButton();
  // 3.
  const int h = imgGraph->height();
  // A right press counts as a click, and so may open the menu, until the mouse moves too far.
  rightClick_ = button == Qt::RightButton;
  rightPress_ = QPoint(x, y);
  drag_.panning = drag_.zooming = false;
  if (button == Qt::LeftButton || button == Qt::RightButton) {
    // Anchors are pixels from the lower left corner of the plot area, with y upwards. For example,
    // with a height of 400 and a bottom margin of 30, a press at y = 100 gives anchorY = 270.
    drag_.anchorX = x - kMarginLeft;
    drag_.anchorY = h - y - kMarginBottom;
    drag_.panning = button == Qt::LeftButton;
    drag_.zooming = button == Qt::RightButton;
    if (drag_.zooming) {
      drag_.bandHidden = true;
      imgGraph->HideBand();
    }
  }
}

void TTrajectoryPlot::imgGraphMouseMove(Qt::MouseButtons buttons, int x, int y) {
  if (view_.drawing) return;
  const int h = imgGraph->height();
  // 1. The rubber band, only for a right press that began on the image.
  drag_.rightHeld = buttons.testFlag(Qt::RightButton);
  // The distance is the sum of both directions: with a threshold of 10, a move of 6 across and 4
  // down ends the click. Coming back to the start does not restore it.
  if (rightClick_ && (QPoint(x, y) - rightPress_).manhattanLength() >= QApplication::startDragDistance())
    rightClick_ = false;
  if (drag_.rightHeld && drag_.zooming) {
    // Turns the anchor back into image coordinates, undoing the conversion made at the press.
    const int ax = drag_.anchorX + kMarginLeft, ay = h - drag_.anchorY - kMarginBottom;
    // Sorting the corners keeps the rectangle upright whichever way the user drags.
    drag_.bandRect = {std::min(ax, x), std::min(ay, y), std::max(ax, x), std::max(ay, y)};
    imgGraph->ShowBand(drag_.bandRect);
    drag_.bandHidden = false;
  }
  const bool scaled = view_.scaleX != 0 && view_.scaleY != 0;
  // 2. Pan: the picture follows the cursor, one redraw per move.
  if (drag_.panning && buttons.testFlag(Qt::LeftButton) && scaled) {
    const int cx = x - kMarginLeft, cy = h - y - kMarginBottom;
    // With 10 pixels to the unit, a move of 20 pixels to the right gives a shift of -2. Both
    // bounds fall by 2, so the picture moves right with the cursor and its span stays the same.
    const long double shiftX = (drag_.anchorX - cx) / view_.scaleX;
    const long double shiftY = (drag_.anchorY - cy) / view_.scaleY;
    view_.minX += shiftX;
    view_.maxX += shiftX;
    view_.minY += shiftY;
    view_.maxY += shiftY;
    // The drawing below reads its bounds from the edits, so they must be written first.
    WriteBounds(view_.minX, view_.maxX, view_.minY, view_.maxY, [](long double v) { return FormatGeneral(v); });
    // The next move is measured from here; keeping the old anchor would count this shift twice.
    drag_.anchorX = cx;
    drag_.anchorY = cy;
    DrawGraph(false);
  }
  // 3. Read-out, also over the margins.
  if (view_.scaleX != 0 && view_.scaleY != 0) {
    const std::string format = NumberFormat();
    // With 10 pixels to the unit and minX = 5, a cursor 30 pixels right of the margin reads 8.
    // Over the margins the values lie outside the bounds.
    const long double valueX = (x - kMarginLeft) / view_.scaleX + view_.minX;
    const long double valueY = (h - y - kMarginBottom) / view_.scaleY + view_.minY;
    lblX1->setText(config_.readoutPrefixX + QString::fromStdString(FormatPattern(valueX, format)));
    lblX2->setText(config_.readoutPrefixY + QString::fromStdString(FormatPattern(valueY, format)));
    lblX1->adjustSize();
    lblX2->adjustSize();
    lblX1->show();
    lblX2->show();
  }
}

void TTrajectoryPlot::imgGraphMouseUp(Qt::MouseButton button, int x, int y) {
  if (view_.drawing) return;
  // 1.
  const int h = imgGraph->height();
  const int cx = x - kMarginLeft, cy = h - y - kMarginBottom;
  // 2. Zoom to the band.
  bool zoomed = false;
  if (drag_.zooming && drag_.rightHeld && view_.scaleX != 0 && view_.scaleY != 0 && cx != drag_.anchorX &&
      cy != drag_.anchorY) {
    // These are distances from the lower bounds in plot units; the bounds are added when written.
    // With 10 pixels to the unit and minX = 5, a band from 20 to 60 gives 2 and 6, so the new
    // bounds are 7 and 11.
    const long double x1 = std::min(drag_.anchorX, cx) / view_.scaleX;
    const long double x2 = std::max(drag_.anchorX, cx) / view_.scaleX;
    const long double y1 = std::min(drag_.anchorY, cy) / view_.scaleY;
    const long double y2 = std::max(drag_.anchorY, cy) / view_.scaleY;
    drag_.bandHidden = true;
    imgGraph->HideBand();
    const long double epsilon = Accuracy();
    // Both sides must exceed the accuracy, otherwise the bounds stay as they are.
    if (x2 - x1 > epsilon && y2 - y1 > epsilon) {
      try {
        const std::string format = NumberFormat();
        // Set before anything can throw, so a zoom that fails does not open the menu either.
        zoomed = true;
        WriteBounds(view_.minX + x1, view_.minX + x2, view_.minY + y1, view_.minY + y2,
                    [&format](long double v) { return FormatPattern(v, format); });
        // Throws on failure instead of showing a message, which lets the handler below drop it
        // quietly.
        Draw(false, false);
      } catch (const std::exception&) {
        // A zoom that cannot be applied changes nothing more; no message.
      }
    }
  }
  // 3. Whatever the button; a band that did not zoom goes too.
  const bool menu = button == Qt::RightButton && drag_.zooming && rightClick_ && !zoomed;
  // The menu's condition reads these flags, so it is worked out before they are cleared. The menu
  // opens only after the drag has ended.
  drag_.zooming = false;
  drag_.panning = false;
  drag_.bandHidden = true;
  imgGraph->HideBand();
  rightClick_ = false;
  // A right click that zoomed nothing: the picture's menu.
  if (menu) ShowPictureMenu(this, *this, config_.picture, imgGraph->mapToGlobal(QPoint(x, y)));
}

void TTrajectoryPlot::contextMenuEvent(QContextMenuEvent* event) {
  ShowPictureMenu(this, *this, config_.picture, event->globalPos());
}

void TTrajectoryPlot::HideReadout() {
  lblX1->hide();
  lblX2->hide();
}

bool TTrajectoryPlot::CursorOverReadoutPanel() const {
  // No widget under the cursor counts as outside every panel, so the read-out is hidden.
  const QWidget* under = hooks_.widgetUnderCursor();
  if (under == nullptr) return false;
  // The plot's own panel needs no registering. isAncestorOf is false for the widget itself, hence
  // the two tests.
  if (under == pnlGraph || pnlGraph->isAncestorOf(under)) return true;
  return std::any_of(readoutPanels_.begin(), readoutPanels_.end(),
                     [under](const QWidget* panel) { return under == panel || panel->isAncestorOf(under); });
}

void TTrajectoryPlot::HideXTimerTimer() {
  if (!CursorOverReadoutPanel()) HideReadout();
}

void TTrajectoryPlot::RegisterReadoutPanel(QWidget* panel) {
  // The panel is asked on later timer calls and is not taken out again here, so it must stay alive
  // as long as the timer may run.
  if (panel != nullptr) readoutPanels_.push_back(panel);
}

void TTrajectoryPlot::UpdatePlotButtons() {
  // While another page shows, the buttons stay hidden as tsGraphHide left them, whatever the
  // window's width.
  if (!graphPageShown_) return;
  const bool show = window()->width() >= config_.buttonsMinWindowWidth;
  sbDrawGraph->setVisible(show);
  sbZoomGraph->setVisible(show);
}

void TTrajectoryPlot::tsGraphShow() {
  // Must come before UpdatePlotButtons, which does nothing while the flag is false.
  graphPageShown_ = true;
  UpdatePlotButtons();
  HideXTimer->start();
}

void TTrajectoryPlot::tsGraphHide() {
  graphPageShown_ = false;
  // The window may have moved these buttons into its bottom panel, where they would not disappear
  // with the page.
  sbDrawGraph->hide();
  sbZoomGraph->hide();
  HideXTimer->stop();
  HideReadout();
}

void TTrajectoryPlot::PageControlChange(bool graphPageSelected) {
  const bool switchProgress = config_.pageChangeSwitchesProgress && hooks_.showProgress;
  if (!graphPageSelected) {
    // Off the plot page the progress display follows the run; without a running hook it is
    // switched off.
    if (switchProgress) hooks_.showProgress(hooks_.running && hooks_.running());
    return;
  }
  // The layout comes before the drawing, so that a stale plot is drawn at the page's present size.
  ArrangeGraph();
  if (switchProgress) hooks_.showProgress(false);
  // Bounds are fitted when the program has no autoScale hook; otherwise the hook decides.
  if (PlotStale()) DrawGraph(!hooks_.autoScale || hooks_.autoScale());
}

void TTrajectoryPlot::ApplyPointDefaults(bool showPoints, bool showNumbers) {
  cbShowPoints->setChecked(showPoints);
  cbShowNumbers->setChecked(showNumbers);
}

void TTrajectoryPlot::ShowNumbersDefaultChanged(bool checked) {
  // The attribute marks a box disabled by its own setEnabled(false), as cbShowPointsClick does
  // while points are off. A box the user can set keeps the user's choice.
  if (cbShowNumbers->testAttribute(Qt::WA_ForceDisabled)) cbShowNumbers->setChecked(checked);
}

bool TTrajectoryPlot::FormKeyPress(QChar key) {
  if (!config_.keyboardZoom || !graphPageShown_ || boundEditFocused_) return false;
  if (key == QLatin1Char('+')) {
    // The bounds are scaled about zero, not about the picture's middle: -11 to 22 becomes -10 to
    // 20.
    WriteBounds(view_.minX / 1.1L, view_.maxX / 1.1L, view_.minY / 1.1L, view_.maxY / 1.1L,
                [](long double v) { return FormatGeneral(v); });
  } else if (key == QLatin1Char('-')) {
    const std::string format = NumberFormat();
    WriteBounds(view_.minX * 1.1L, view_.maxX * 1.1L, view_.minY * 1.1L, view_.maxY * 1.1L,
                [&format](long double v) { return FormatPattern(v, format); });
  } else {
    // Any other key is left to the window.
    return false;
  }
  DrawGraph(false);
  return true;
}

bool TTrajectoryPlot::FormCloseQuery() {
  // During a drawing the window stays open whatever the answer: Yes only asks the drawing to stop,
  // and closing has to be requested again.
  if (!view_.drawing) return true;
  const ui::MessageAnswer answer = ui::Dialogs().Message(window(), config_.closeCaption, config_.closeQuestion,
                                                         ui::MessageIcon::Information, ui::MessageButtons::YesNo);
  view_.abortDrawing = answer == ui::MessageAnswer::Yes;
  return false;
}

bool TTrajectoryPlot::RequestRunAfterDrawing() {
  // False leaves the press to the window's own handling.
  if (!config_.calcStopsDrawing || !view_.drawing) return false;
  view_.runAfterDrawing = true;
  view_.abortDrawing = true;
  return true;
}

}  // namespace veltrane::plot
