// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/plot/trajectory_plot.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QCursor>
#include <QEvent>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <exception>
#include <initializer_list>
#include <utility>

#include "shell/plot/bound_edits.h"
#include "shell/plot/graph_image.h"
#include "shell/plot/level_lines_layer.h"
#include "shell/ui/dialogs.h"
#include "shell/ui/guarded.h"

namespace veltrane::plot {
namespace {

constexpr int kPanelLeft = 41;
constexpr int kPanelTop = 3;

// The control's own enabled flag, whatever its parents say: a disabled page
// must not make the plot think its button is off.
bool OwnEnabled(const QWidget* widget) { return !widget->testAttribute(Qt::WA_ForceDisabled); }

}  // namespace

TrajectoryPlot::TrajectoryPlot(GraphConfig config, const TrajectorySource& source, GraphHooks hooks, QWidget* parent)
    : QWidget(parent),
      config_(std::move(config)),
      source_(source),
      hooks_(std::move(hooks)),
      earlier_(keptRuns_, [this] { return points_->Style(); }),
      path_(replayedPath_, [this] { return points_->Style(); }),
      legend_(keptRuns_, source_, config_.keptRuns) {
  if (hooks_.plotStale != nullptr) plotStale_ = hooks_.plotStale;
  if (!hooks_.processEvents) hooks_.processEvents = [] { QCoreApplication::processEvents(); };
  if (!hooks_.widgetUnderCursor) hooks_.widgetUnderCursor = [] { return QApplication::widgetAt(QCursor::pos()); };
  BuildControls();
  ArrangeGraph();
}

TrajectoryPlot::~TrajectoryPlot() = default;

void TrajectoryPlot::BuildControls() {
  pnlGraph = new QWidget(this);
  pnlGraph->setObjectName(QStringLiteral("pnlGraph"));
  WhiteBackground(pnlGraph, QPalette::Window);
  pnlGraph->installEventFilter(this);  // the image fills it
  pnlGraph->move(kPanelLeft, kPanelTop);

  imgGraph = new GraphImage(picture_.Image(), pnlGraph);
  imgGraph->setObjectName(QStringLiteral("imgGraph"));
  imgGraph->onPress = [this](Qt::MouseButton b, int x, int y) { imgGraphMouseDown(b, x, y); };
  imgGraph->onMove = [this](Qt::MouseButtons b, int x, int y) { imgGraphMouseMove(b, x, y); };
  imgGraph->onRelease = [this](Qt::MouseButton b, int x, int y) { imgGraphMouseUp(b, x, y); };
  // The right button zooms; a right click that zooms nothing opens the
  // picture's menu (imgGraphMouseUp), so the image never asks for one.
  imgGraph->setContextMenuPolicy(Qt::PreventContextMenu);
  picture_.ShowOn(*imgGraph);

  edits_ = new BoundEdits(this);
  connect(edits_, &BoundEdits::changed, this, [this] { edBoundChange(); });
  connect(edits_, &BoundEdits::enterPressed, this, [this] { edBoundPress(); });

  points_ = std::make_unique<PointOptions>(config_.points, hooks_.bigPoints, hooks_.showNumbersDefault, this);
  // A change made by the program acts as a click; setting the current state
  // does nothing. toggled() gives exactly that.
  connect(points_->ShowPoints(), &QCheckBox::toggled, this, [this] { cbShowPointsClick(); });
  connect(points_->ShowNumbers(), &QCheckBox::toggled, this, [this] { cbShowNumbersClick(); });

  catcher_ = new FocusCatcher(this);
  connect(catcher_, &FocusCatcher::entered, this, [this] { btnNullsizeButtonEnter(); });

  auto makeButton = [this](const char* name, const QString& caption, const QString& hint) {
    auto* button = new QToolButton(this);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(caption);
    button->setToolTip(hint);
    button->setAutoRaise(true);
    button->setEnabled(false);
    button->hide();
    return button;
  };
  sbDrawGraph = makeButton("sbDrawGraph", config_.page.drawCaption, config_.page.drawHint);
  sbZoomGraph = makeButton("sbZoomGraph", config_.page.zoomCaption, config_.page.zoomHint);
  connect(sbDrawGraph, &QToolButton::clicked, this, [this] { sbDrawGraphClick(); });
  connect(sbZoomGraph, &QToolButton::clicked, this, [this] { sbZoomGraphClick(); });

  readout_ = std::make_unique<CursorReadout>(config_.readout, hooks_.widgetUnderCursor, this);
  readout_->AddPanel(pnlGraph);

  levels_ = std::make_unique<LevelLinesLayer>(picture_, config_.levelLinesCaption, this);
  connect(levels_->Item(), &QAction::toggled, this, [this] { miLevelLinesClick(); });
  picture_.SetLayers({levels_.get(), &background_, &earlier_, &path_, &replayLayer_, &markers_, &legend_});

  miReplay = new QAction(config_.replay.item, this);
  miReplay->setObjectName(QStringLiteral("miReplay"));
  miReplay->setCheckable(true);
  connect(miReplay, &QAction::toggled, this, [this] { ReplayItemClick(); });
  replayBar_ = new ReplayBar(config_.replay, this);
  replayBar_->hide();
  replayBar_->moved = [this](int iteration) { ReplayMoved(iteration); };

  interaction_ = std::make_unique<PlotInteraction>(config_.interaction, view_,
                                                   PlotInteraction::Controls{*imgGraph, *edits_, *catcher_, *readout_},
                                                   static_cast<PlotInteraction::Plot&>(*this));
}

void TrajectoryPlot::ArrangeGraph() {
  // Width in whole multiples of 8; edMaxX's right edge on the panel's.
  const int panelWidth = std::max(0, (width() - 42) / 8 * 8);
  // Height likewise, over the replay bar while it shows.
  const int barHeight = miReplay->isChecked() ? ReplayBar::BarHeight() : 0;
  const int panelHeight = std::max(0, (height() - 21 - barHeight) / 8 * 8);
  replayBar_->setGeometry(kPanelLeft, height() - barHeight, panelWidth, barHeight);
  pnlGraph->setGeometry(kPanelLeft, kPanelTop, panelWidth, panelHeight);
  imgGraph->setGeometry(0, 0, panelWidth, panelHeight);
  // The edits and check boxes under the panel.
  edits_->Arrange(panelWidth, panelHeight);
  points_->Arrange(panelHeight);
}

void TrajectoryPlot::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  ArrangeGraph();
}

bool TrajectoryPlot::eventFilter(QObject* watched, QEvent* event) {
  if (watched == pnlGraph && event->type() == QEvent::Resize) imgGraph->setGeometry(pnlGraph->rect());
  return QWidget::eventFilter(watched, event);
}

void TrajectoryPlot::EnableGraph(bool enabled) {
  for (QWidget* control : std::initializer_list<QWidget*>{imgGraph, sbDrawGraph, sbZoomGraph})
    control->setEnabled(enabled);
  edits_->SetEnabled(enabled);
  if (hooks_.enableExtraControls) hooks_.enableExtraControls(enabled);
}

long double TrajectoryPlot::Accuracy() const { return hooks_.accuracy ? hooks_.accuracy() : 0; }

std::string TrajectoryPlot::NumberFormat() const {
  return hooks_.numberFormat ? hooks_.numberFormat() : std::string("0.000");
}

void TrajectoryPlot::DrawGraph(bool autoFit) { Draw(autoFit, true); }

void TrajectoryPlot::Draw(bool autoFit, bool reportFailure) {
  // Nothing can start.
  if (!OwnEnabled(sbDrawGraph) || flags_.drawing || flags_.closing) return;
  // Disabling a focused edit moves the focus on; it comes back after, as
  // the user left it.
  const QPointer<QWidget> focused = QApplication::focusWidget();
  flags_.drawing = true;
  flags_.abortDrawing = false;
  EnableGraph(false);
  auto finish = [&] {
    EnableGraph(true);
    if (focused && focused != QApplication::focusWidget() && focused->isEnabled())
      focused->setFocus(Qt::OtherFocusReason);
    imgGraph->update();
  };
  try {
    // With no bounds yet (every edit empty, as before the first picture)
    // there is nothing to draw to but the trajectory's own.
    Render(autoFit || edits_->Empty());
    // Reached also after the beep, a failed point and an abort.
    finish();
    SetPlotStale(false);
    flags_.drawing = false;
  } catch (const std::exception& error) {
    // The picture still shows what was drawn; the message is shown while the
    // plot's controls are off, so no second drawing starts behind it.
    if (reportFailure) ui::ShowErrorReport(window(), QString::fromStdString(error.what()));
    finish();
    flags_.drawing = false;
  } catch (...) {
    finish();
    flags_.drawing = false;
    throw;
  }
  if (hooks_.drawingFinished) hooks_.drawingFinished();
  if (std::exchange(drawAfterDrawing_, false)) RedrawAfterResize();
  if (config_.drawing.calcStopsDrawing && flags_.runAfterDrawing) {
    flags_.runAfterDrawing = false;
    if (hooks_.startRun) hooks_.startRun();
  }
}

void TrajectoryPlot::RedrawAfterResize() {
  SetPlotStale(true);
  if (flags_.drawing) {
    StopDrawing();
    drawAfterDrawing_ = true;
    return;
  }
  if (std::exchange(drawingQueued_, true)) return;
  QMetaObject::invokeMethod(
      this, [this] { ui::Guarded(window(), [this] { StartRequestedDrawing(); }); }, Qt::QueuedConnection);
}

void TrajectoryPlot::StartRequestedDrawing() {
  drawingQueued_ = false;
  // A drawing begun meanwhile (a click) is followed by the one requested.
  if (flags_.drawing) {
    drawAfterDrawing_ = true;
    return;
  }
  if (graphPageShown_ && PlotStale()) DrawGraph(false);
}

void TrajectoryPlot::Render(bool autoFit) {
  // Bounds: fitted, or the four edits (all parsed before any is taken).
  const PlotBounds bounds =
      autoFit ? FittedBounds(PointsWithMarkers(ShownPoints(source_, keptRuns_), markers_.Markers())) : edits_->Parse();
  // Grid steps, and fitted bounds rounded.
  view_.Frame(bounds, autoFit);
  if (autoFit) edits_->Write(view_.Bounds());
  // An empty range keeps the old picture.
  const long double rangeX = view_.RangeX(), rangeY = view_.RangeY();
  if (rangeX == 0 || rangeY == 0) {
    ui::Dialogs().Beep(1000, 10);
    return;
  }
  // Scales, and a white picture of the image's size; then its layers: the
  // level lines; grid, ticks, frame, axes and labels; the picture so far
  // shown; the trajectory.
  const QSize size = imgGraph->size();
  view_.ScaleTo(size.width(), size.height());
  interaction_->HideBand();
  // A picture of the whole path gives the bar the path's range.
  if (!replay_.iteration) replayBar_->Reset(LastIteration());
  picture_.Draw({view_.Axes(), rangeX, rangeY, Accuracy()}, size, hooks_.processEvents, flags_.abortDrawing);
}

bool TrajectoryPlot::HasPicture() const {
  return picture_.Exists() && !flags_.drawing && !(hooks_.running && hooks_.running());
}

bool TrajectoryPlot::PreparePicture() {
  if (!HasPicture()) return false;
  if (!PlotStale()) return true;
  // As a press on the image does: the picture drawn again as typed. One
  // that cannot be drawn (no run has ended well since) would save what no
  // longer is the data.
  if (!OwnEnabled(sbDrawGraph)) {
    ui::Dialogs().Message(window(), config_.picture.caption, config_.picture.staleMessage, ui::MessageIcon::Information,
                          ui::MessageButtons::Ok);
    return false;
  }
  DrawGraph(false);
  return HasPicture() && !PlotStale();
}

void TrajectoryPlot::ShowIteration(std::optional<int> iteration) {
  if (iteration && *iteration >= LastIteration()) iteration.reset();
  if (iteration == replay_.iteration) return;
  replay_.iteration = iteration;
  // A move during a drawing (the slider's keys let events run) stops it
  // and draws after it, as a resize does.
  if (picture_.Exists()) {
    if (flags_.drawing) {
      RedrawAfterResize();
    } else {
      DrawGraph(false);
    }
  }
  if (hooks_.replayMoved) hooks_.replayMoved();
}

void TrajectoryPlot::ResetReplay() {
  replay_.iteration.reset();
  replayBar_->Reset(replayBar_->Last());
}

void TrajectoryPlot::ReplayItemClick() {
  const bool shown = miReplay->isChecked();
  replayBar_->setVisible(shown);
  if (!shown) {
    replayBar_->Reset(replayBar_->Last());
    replay_.iteration.reset();
    if (hooks_.replayMoved) hooks_.replayMoved();
  }
  ArrangeGraph();
  if (picture_.Exists()) RedrawAfterResize();
}

void TrajectoryPlot::ReplayMoved(int iteration) {
  replayBar_->SetLogLine(iterationLines_ ? iterationLines_(iteration) : QString());
  // Drawn when the event loop comes round, never inside the slider's own
  // handler: a drawing lets events run, and a mouse release the slider gets
  // inside its press is lost to it, which left its page-step repeat running
  // (it pulled every later move back). Moves in quick succession draw once,
  // at where the bar is then (a new run may have put it back at the end).
  if (std::exchange(replayQueued_, true)) return;
  QMetaObject::invokeMethod(
      this,
      [this] {
        replayQueued_ = false;
        ShowIteration(replayBar_->Position());
      },
      Qt::QueuedConnection);
}

void TrajectoryPlot::DrawPicture(QPainter& painter) const { picture_.Redraw(painter); }

void TrajectoryPlot::WriteOverPicture(int x, int y, const QString& text, QRgb colour) {
  picture_.WriteOver(x, y, text, colour, levels_->WhiteToKeep());
}

// The user's side: the plot's own controls, the page and the window.

void TrajectoryPlot::sbDrawGraphClick() {
  if (flags_.drawing) {
    StopDrawing();
  } else {
    DrawGraph(false);
  }
}

void TrajectoryPlot::sbZoomGraphClick() { DrawGraph(true); }

void TrajectoryPlot::cbShowPointsClick() {
  points_->ShowPointsClicked();
  DrawGraph(false);
}

void TrajectoryPlot::cbShowNumbersClick() { DrawGraph(false); }

void TrajectoryPlot::edBoundChange() { SetPlotStale(true); }

void TrajectoryPlot::edBoundPress() { interaction_->BoundEnter(); }

void TrajectoryPlot::btnNullsizeButtonEnter() {
  if (PlotStale() && !flags_.drawing) DrawGraph(false);
}

void TrajectoryPlot::imgGraphMouseDown(Qt::MouseButton button, int x, int y) {
  leftClick_.reset();
  if (button == Qt::LeftButton && !flags_.drawing) leftClick_ = QPoint(x, y);
  interaction_->MouseDown(button, x, y);
}

void TrajectoryPlot::imgGraphMouseMove(Qt::MouseButtons buttons, int x, int y) {
  // A drag pans, and is no click.
  if (leftClick_ && *leftClick_ != QPoint(x, y)) leftClick_.reset();
  interaction_->MouseMove(buttons, x, y);
}

void TrajectoryPlot::imgGraphMouseUp(Qt::MouseButton button, int x, int y) {
  const bool click = button == Qt::LeftButton && leftClick_ == QPoint(x, y);
  leftClick_.reset();
  interaction_->MouseUp(button, x, y);
  // A click on a marker of the path drawn, while the bar shows: the replay there.
  if (!click || !miReplay->isChecked() || !picture_.Exists() || flags_.drawing) return;
  constexpr int kReach = 3;  // the larger marker's half size and a pixel
  if (const std::optional<int> entry = EntryAtPixel(replayedPath_, view_.Axes(), x, y, kReach))
    replayBar_->SetPosition(*entry);
}

void TrajectoryPlot::OpenPictureMenu(const QPoint& globalPos) {
  ShowPictureMenu(this, *this, config_.picture, globalPos);
}

void TrajectoryPlot::contextMenuEvent(QContextMenuEvent* event) { OpenPictureMenu(event->globalPos()); }

void TrajectoryPlot::HideXTimerTimer() { readout_->HideXTimerTimer(); }

void TrajectoryPlot::HideReadout() { readout_->Hide(); }

void TrajectoryPlot::RegisterReadoutPanel(QWidget* panel) { readout_->AddPanel(panel); }

bool TrajectoryPlot::BoundEditFocused() const { return edits_->Focused(); }

void TrajectoryPlot::UpdatePlotButtons() {
  if (!graphPageShown_) return;
  const bool show = window()->width() >= config_.page.buttonsMinWindowWidth;
  sbDrawGraph->setVisible(show);
  sbZoomGraph->setVisible(show);
}

void TrajectoryPlot::tsGraphShow() {
  graphPageShown_ = true;
  UpdatePlotButtons();
  readout_->Timer()->start();
}

void TrajectoryPlot::tsGraphHide() {
  graphPageShown_ = false;
  sbDrawGraph->hide();
  sbZoomGraph->hide();
  readout_->Timer()->stop();
  HideReadout();
}

void TrajectoryPlot::PageControlChange(bool graphPageSelected) {
  const bool switchProgress = config_.page.pageChangeSwitchesProgress && hooks_.showProgress;
  if (!graphPageSelected) {
    if (switchProgress) hooks_.showProgress(hooks_.running && hooks_.running());
    return;
  }
  ArrangeGraph();
  if (switchProgress) hooks_.showProgress(false);
  if (PlotStale()) DrawGraph(!hooks_.autoScale || hooks_.autoScale());
}

void TrajectoryPlot::ApplyPointDefaults(bool showPoints, bool showNumbers) {
  points_->ApplyDefaults(showPoints, showNumbers);
}

void TrajectoryPlot::ShowNumbersDefaultChanged(bool checked) { points_->ShowNumbersDefaultChanged(checked); }

bool TrajectoryPlot::FormKeyPress(QChar key) { return graphPageShown_ && interaction_->KeyPress(key); }

bool TrajectoryPlot::FormCloseQuery() {
  if (!flags_.drawing) return true;
  const ui::MessageAnswer answer =
      ui::Dialogs().Message(window(), config_.drawing.closeCaption, config_.drawing.closeQuestion,
                            ui::MessageIcon::Information, ui::MessageButtons::YesNo);
  flags_.abortDrawing = answer == ui::MessageAnswer::Yes;
  return false;
}

bool TrajectoryPlot::RequestRunAfterDrawing() {
  if (!config_.drawing.calcStopsDrawing || !flags_.drawing) return false;
  flags_.runAfterDrawing = true;
  flags_.abortDrawing = true;
  return true;
}

void TrajectoryPlot::StopDrawing() {
  if (flags_.drawing) flags_.abortDrawing = true;
}

void TrajectoryPlot::WindowClosing() {
  flags_.closing = true;
  levels_->Cancel();
}

// The level lines.

void TrajectoryPlot::SetLevelObjective(LevelObjective objective, std::string identity) {
  levels_->SetObjective(std::move(objective), std::move(identity));
}

void TrajectoryPlot::ClearLevelObjective() { levels_->ClearObjective(); }

QAction* TrajectoryPlot::LevelLinesItem() const { return levels_->Item(); }

const LevelLines* TrajectoryPlot::PictureLevelLines() const { return levels_->PictureLines(); }

bool TrajectoryPlot::LevelLinesAwaited() const { return levels_->Awaited(); }

void TrajectoryPlot::KeptRunsChanged() {
  if (!view_.Scaled()) return;
  SetPlotStale(true);
  if (graphPageShown_) DrawGraph(false);
}

QRect TrajectoryPlot::KeptRunsLegend() const {
  if (!picture_.Exists()) return {};
  // Measured as the picture measures its texts, at its resolution.
  QImage measure = picture_.Image().copy(0, 0, 1, 1);
  const PlotCanvas canvas(measure, picture_.Font());
  return legend_.LegendBox(canvas, picture_.Frame());
}

void TrajectoryPlot::SetLabelledMarkers(std::vector<LabelledMarker> markers) {
  markers_.SetMarkers(std::move(markers));
  if (!view_.Scaled()) return;
  SetPlotStale(true);
  if (graphPageShown_) DrawGraph(!hooks_.autoScale || hooks_.autoScale());
}

void TrajectoryPlot::miLevelLinesClick() {
  if (!levels_->Wanted()) levels_->Cancel();
  // The picture there is, with or without the lines now.
  if (!view_.Scaled()) return;
  SetPlotStale(true);
  if (graphPageShown_) DrawGraph(false);
}

}  // namespace veltrane::plot
