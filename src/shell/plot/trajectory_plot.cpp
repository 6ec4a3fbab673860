#include "shell/plot/trajectory_plot.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScopeGuard>
#include <QTimer>
#include <QToolButton>
#include <cmath>
#include <exception>
#include <utility>

#include "shell/core/errors.h"
#include "shell/core/fpfault.h"
#include "shell/core/numtext.h"
#include "shell/plot/graph_image.h"
#include "shell/plot/level_passes.h"
#include "shell/plot/plot_canvas.h"
#include "shell/plot/plot_frame.h"
#include "shell/plot/plot_levels.h"
#include "shell/ui/dialogs.h"
#include "shell/ui/guarded.h"

namespace veltrane::plot {
namespace {

constexpr int kEditWidth = 38;
constexpr int kEditHeight = 15;
constexpr int kPanelLeft = 41;
constexpr int kPanelTop = 3;
// Points drawn between two event passes of the trajectory: a pass runs at a
// drawn point whose number exceeds the last pass's by more than this.
constexpr int kPointsPerEventPass = 200;

// The control's own enabled flag, whatever its parents say: a disabled page
// must not make the plot think its button is off.
bool OwnEnabled(const QWidget* widget) { return !widget->testAttribute(Qt::WA_ForceDisabled); }

void WhiteBackground(QWidget* widget, QPalette::ColorRole role) {
  QPalette palette = widget->palette();
  palette.setColor(role, Qt::white);
  widget->setPalette(palette);
  widget->setAutoFillBackground(true);
}

}  // namespace

TTrajectoryPlot::TTrajectoryPlot(GraphConfig config, const TrajectorySource& source, GraphHooks hooks, QWidget* parent)
    : QWidget(parent), config_(std::move(config)), source_(source), hooks_(std::move(hooks)) {
  if (hooks_.plotStale != nullptr) plotStale_ = hooks_.plotStale;
  if (!hooks_.processEvents) hooks_.processEvents = [] { QCoreApplication::processEvents(); };
  if (!hooks_.widgetUnderCursor) hooks_.widgetUnderCursor = [] { return QApplication::widgetAt(QCursor::pos()); };
  BuildControls();
  ArrangeGraph();
  // A pass's worker tells its end by a queued call; the plot outlives the
  // passes (its destructor waits for them), so the call always finds it.
  levelPasses_ = std::make_unique<LevelLinePasses>([this](std::uint64_t pass) {
    QMetaObject::invokeMethod(
        this, [this, pass] { LevelPassEnded(pass); }, Qt::QueuedConnection);
  });
}

// The passes go first, while the plot can still take their calls.
TTrajectoryPlot::~TTrajectoryPlot() { levelPasses_.reset(); }

QLineEdit* TTrajectoryPlot::MakeBoundEdit(const char* name, bool rightAligned) {
  auto* edit = new QLineEdit(this);
  edit->setObjectName(QString::fromLatin1(name));
  edit->setFrame(false);
  edit->setFixedSize(kEditWidth, kEditHeight);
  edit->setTextMargins(0, 0, 0, 0);
  WhiteBackground(edit, QPalette::Base);
  if (rightAligned) edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  edit->setMouseTracking(true);  // the hint follows the text on every move
  edit->installEventFilter(this);
  connect(edit, &QLineEdit::textChanged, this, [this] { edBoundChange(); });
  connect(edit, &QLineEdit::returnPressed, this, [this] { edBoundPress(); });
  return edit;
}

void TTrajectoryPlot::BuildControls() {
  pnlGraph = new QWidget(this);
  pnlGraph->setObjectName(QStringLiteral("pnlGraph"));
  WhiteBackground(pnlGraph, QPalette::Window);
  pnlGraph->installEventFilter(this);  // the image fills it
  pnlGraph->move(kPanelLeft, kPanelTop);

  imgGraph = new TGraphImage(picture_, pnlGraph);
  imgGraph->setObjectName(QStringLiteral("imgGraph"));
  imgGraph->onPress = [this](Qt::MouseButton b, int x, int y) { imgGraphMouseDown(b, x, y); };
  imgGraph->onMove = [this](Qt::MouseButtons b, int x, int y) { imgGraphMouseMove(b, x, y); };
  imgGraph->onRelease = [this](Qt::MouseButton b, int x, int y) { imgGraphMouseUp(b, x, y); };
  // The right button zooms; a right click that zooms nothing opens the
  // picture's menu (imgGraphMouseUp), so the image never asks for one.
  imgGraph->setContextMenuPolicy(Qt::PreventContextMenu);

  edMaxY = MakeBoundEdit("edMaxY", true);
  edMaxY->move(2, 3);
  edMinY = MakeBoundEdit("edMinY", false);
  edMinY->move(2, 0);
  edMinX = MakeBoundEdit("edMinX", false);
  edMinX->move(kPanelLeft, 0);
  edMaxX = MakeBoundEdit("edMaxX", false);

  cbShowPoints = new QCheckBox(config_.showPointsCaption, this);
  cbShowPoints->setObjectName(QStringLiteral("cbShowPoints"));
  cbShowPoints->setChecked(true);
  cbShowPoints->adjustSize();
  cbShowNumbers = new QCheckBox(config_.showNumbersCaption, this);
  cbShowNumbers->setObjectName(QStringLiteral("cbShowNumbers"));
  cbShowNumbers->adjustSize();
  // A change made by the program acts as a click; setting the current state
  // does nothing. toggled() gives exactly that.
  connect(cbShowPoints, &QCheckBox::toggled, this, [this] { cbShowPointsClick(); });
  connect(cbShowNumbers, &QCheckBox::toggled, this, [this] { cbShowNumbersClick(); });

  btnNullsizeButton = new QPushButton(this);
  btnNullsizeButton->setObjectName(QStringLiteral("btnNullsizeButton"));
  btnNullsizeButton->setAutoDefault(false);
  btnNullsizeButton->setFocusPolicy(Qt::StrongFocus);
  btnNullsizeButton->setGeometry(0, 0, 0, 0);
  btnNullsizeButton->installEventFilter(this);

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
  sbDrawGraph = makeButton("sbDrawGraph", config_.drawCaption, config_.drawHint);
  sbZoomGraph = makeButton("sbZoomGraph", config_.zoomCaption, config_.zoomHint);
  connect(sbDrawGraph, &QToolButton::clicked, this, [this] { sbDrawGraphClick(); });
  connect(sbZoomGraph, &QToolButton::clicked, this, [this] { sbZoomGraphClick(); });

  lblX1 = new QLabel(this);
  lblX1->setObjectName(QStringLiteral("lblX1"));
  lblX1->hide();
  lblX2 = new QLabel(this);
  lblX2->setObjectName(QStringLiteral("lblX2"));
  lblX2->hide();

  HideXTimer = new QTimer(this);
  HideXTimer->setObjectName(QStringLiteral("HideXTimer"));
  HideXTimer->setInterval(200);
  connect(HideXTimer, &QTimer::timeout, this, [this] { HideXTimerTimer(); });

  miLevelLines = new QAction(config_.levelLinesCaption, this);
  miLevelLines->setObjectName(QStringLiteral("miLevelLines"));
  miLevelLines->setCheckable(true);
  miLevelLines->setChecked(true);
  connect(miLevelLines, &QAction::toggled, this, [this] { miLevelLinesClick(); });
}

void TTrajectoryPlot::ArrangeGraph() {
  // 1. Width in whole multiples of 8; edMaxX's right edge on the panel's.
  const int panelWidth = std::max(0, (width() - 42) / 8 * 8);
  // 2. Height likewise.
  const int panelHeight = std::max(0, (height() - 21) / 8 * 8);
  pnlGraph->setGeometry(kPanelLeft, kPanelTop, panelWidth, panelHeight);
  imgGraph->setGeometry(0, 0, panelWidth, panelHeight);
  edMaxX->move(panelWidth + 3, edMaxX->y());
  // 3. The edits and check boxes under the panel.
  edMinY->move(edMinY->x(), panelHeight - edMinY->height() + 3);
  edMinX->move(edMinX->x(), panelHeight + 4);
  edMaxX->move(edMaxX->x(), panelHeight + 4);
  cbShowNumbers->move(240, panelHeight + 4);
  cbShowPoints->move(100, cbShowNumbers->y());
}

void TTrajectoryPlot::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  ArrangeGraph();
}

void TTrajectoryPlot::EnableGraph(bool enabled) {
  for (QWidget* control :
       std::initializer_list<QWidget*>{imgGraph, sbDrawGraph, sbZoomGraph, edMaxY, edMinY, edMinX, edMaxX})
    control->setEnabled(enabled);
  if (hooks_.enableExtraControls) hooks_.enableExtraControls(enabled);
}

long double TTrajectoryPlot::Accuracy() const { return hooks_.accuracy ? hooks_.accuracy() : 0; }

std::string TTrajectoryPlot::NumberFormat() const {
  return hooks_.numberFormat ? hooks_.numberFormat() : std::string("0.000");
}

void TTrajectoryPlot::DrawGraph(bool autoFit) { Draw(autoFit, true); }

void TTrajectoryPlot::Draw(bool autoFit, bool reportFailure) {
  // 1. Nothing can start.
  if (!OwnEnabled(sbDrawGraph) || view_.drawing || view_.closing) return;
  // 2. Disabling a focused edit moves the focus on; it comes back after, as
  // the user left it.
  const QPointer<QWidget> focused = QApplication::focusWidget();
  view_.drawing = true;
  view_.abortDrawing = false;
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
    Render(autoFit || NoBoundsYet());
    // 17. Reached also after the beep, a failed point and an abort.
    finish();
    SetPlotStale(false);
    view_.drawing = false;
  } catch (const std::exception& error) {
    // The picture still shows what was drawn; the message is shown while the
    // plot's controls are off, so no second drawing starts behind it.
    if (reportFailure) ui::ShowErrorReport(window(), QString::fromStdString(error.what()));
    finish();
    view_.drawing = false;
  } catch (...) {
    finish();
    view_.drawing = false;
    throw;
  }
  if (hooks_.drawingFinished) hooks_.drawingFinished();
  if (std::exchange(drawAfterDrawing_, false)) RedrawAfterResize();
  if (config_.calcStopsDrawing && view_.runAfterDrawing) {
    view_.runAfterDrawing = false;
    if (hooks_.startRun) hooks_.startRun();
  }
}

void TTrajectoryPlot::RedrawAfterResize() {
  SetPlotStale(true);
  if (view_.drawing) {
    StopDrawing();
    drawAfterDrawing_ = true;
    return;
  }
  if (std::exchange(drawingQueued_, true)) return;
  QMetaObject::invokeMethod(
      this, [this] { ui::Guarded(window(), [this] { StartRequestedDrawing(); }); }, Qt::QueuedConnection);
}

void TTrajectoryPlot::StartRequestedDrawing() {
  drawingQueued_ = false;
  // A drawing begun meanwhile (a click) is followed by the one requested.
  if (view_.drawing) {
    drawAfterDrawing_ = true;
    return;
  }
  if (graphPageShown_ && PlotStale()) DrawGraph(false);
}

void TTrajectoryPlot::Render(bool autoFit) {
  // 3. Bounds: fitted, or the four edits (all parsed before any is taken).
  PlotAxes axes = view_;
  if (autoFit) {
    FitBounds(source_, axes);
  } else {
    axes.minX = ParseFloat(edMinX->text().toStdString());
    axes.maxX = ParseFloat(edMaxX->text().toStdString());
    axes.minY = ParseFloat(edMinY->text().toStdString());
    axes.maxY = ParseFloat(edMaxY->text().toStdString());
  }
  ClearFpFaults();
  // 4. Grid steps from these bounds.
  axes.stepX = GridStep(axes.minX, axes.maxX);
  axes.stepY = GridStep(axes.minY, axes.maxY);
  // 5. Fitted bounds rounded on a grid ten times finer than the steps'.
  if (autoFit) {
    RoundFittedPair(axes.minX, axes.maxX);
    RoundFittedPair(axes.minY, axes.maxY);
  }
  // A trajectory value that is not a number, or bounds whose range
  // overflows, would make every later step meaningless.
  CheckFpFaults();
  for (const long double v : {axes.minX, axes.maxX, axes.minY, axes.maxY, axes.stepX, axes.stepY})
    if (!std::isfinite(v)) throw EInvalidOp();
  static_cast<PlotAxes&>(view_) = axes;
  if (autoFit) {
    WriteBounds(view_.minX, view_.maxX, view_.minY, view_.maxY, [](long double v) { return FormatGeneral(v); });
  }
  // 6. An empty range keeps the old picture.
  const long double rangeX = std::fabs(view_.maxX - view_.minX);
  const long double rangeY = std::fabs(view_.maxY - view_.minY);
  if (rangeX == 0 || rangeY == 0) {
    ui::Dialogs().Beep(1000, 10);
    return;
  }
  // 7. Scales, and a white picture of the image's size.
  const int width = imgGraph->width(), height = imgGraph->height();
  ClearFpFaults();
  const long double scaleX = (width - kMarginLeft - kMarginRight) / rangeX;
  const long double scaleY = (height - kMarginTop - kMarginBottom) / rangeY;
  CheckFpFaults();
  view_.scaleX = scaleX;
  view_.scaleY = scaleY;
  drag_.bandHidden = true;
  imgGraph->HideBand();
  NewPicture(width, height);
  drawn_ = {true, view_, rangeX, rangeY, Accuracy(), 0, {}};
  PlotCanvas canvas(picture_, imgGraph->font());
  // Level lines that come during the drawing go in at its event passes.
  drawingCanvas_ = &canvas;
  const auto drawn = qScopeGuard([this] { drawingCanvas_ = nullptr; });
  BeginLevelLines(canvas);
  // 8.-14. Grid, ticks, frame, axes and labels.
  DrawPlotBackground(canvas, view_, rangeX, rangeY, drawn_.epsilon);
  // 15. Let the picture so far show.
  LetEventsRun(canvas);
  // 16. The trajectory.
  DrawTrajectory(canvas);
  canvas.EndText();
  imgGraph->update(canvas.TakeDirty());
}

void TTrajectoryPlot::LetEventsRun(PlotCanvas& canvas) {
  canvas.EndText();
  const QRect dirty = canvas.TakeDirty();
  if (!dirty.isEmpty()) imgGraph->update(dirty);
  hooks_.processEvents();
  canvas.Resume();
}

namespace {

// Steps 1 to 8 of the trajectory pass over entries 0 .. count - 1, drawn in
// `style`. After each drawn point `afterPoint(i)` does steps 6 and 7: false
// ends the pass; it may change the style. Returns how many entries the
// pass went through.
template <class AfterPoint>
int TrajectoryPass(PlotCanvas& canvas, const PlotAxes& axes, const TrajectorySource& source, int count,
                   const PathStyle& style, AfterPoint&& afterPoint) {
  bool anyDrawn = false;  // the last drawn pixel starts where no point maps
  std::int64_t lastX = 0, lastY = 0;
  for (int i = 0; i < count; ++i) {
    // 1. A value beyond the 64-bit pixel range ends the pass.
    const std::optional<std::int64_t> gx = GraphX(axes, source.Horizontal(i));
    const std::optional<std::int64_t> gy = GraphY(axes, source.Vertical(i));
    if (!gx || !gy) return i;
    // 2. Same pixel as the last drawn point: nothing at all.
    if (anyDrawn && *gx == lastX && *gy == lastY) continue;
    const int px = ClampPixel(*gx), py = ClampPixel(*gy);
    // 3. The number.
    if (style.showNumbers) canvas.TextOut(ShiftPixel(px, 4), ShiftPixel(py, -14), QString::number(i));
    // 4. The segment from the previous point (none for the first).
    canvas.MoveTo(anyDrawn ? ClampPixel(lastX) : px, anyDrawn ? ClampPixel(lastY) : py);
    canvas.SetPen(kRed);
    canvas.LineTo(px, py);
    // 5. The marker.
    if (style.showPoints) {
      canvas.SetPen(kBlue);
      if (style.bigPoints) {
        canvas.SmallCircle(px, py);
      } else {
        canvas.Rectangle(ShiftPixel(px, -1), ShiftPixel(py, -1), ShiftPixel(px, 2), ShiftPixel(py, 2));
      }
    }
    // 6., 7.
    if (!afterPoint(i)) return i + 1;
    // 8.
    lastX = *gx;
    lastY = *gy;
    anyDrawn = true;
  }
  return count;
}

}  // namespace

PathStyle TTrajectoryPlot::CurrentStyle() const {
  PathStyle style;
  style.showPoints = cbShowPoints->isChecked();
  style.showNumbers = style.showPoints && cbShowNumbers->isChecked();
  style.bigPoints = config_.bigPointsOption && hooks_.bigPoints && hooks_.bigPoints();
  return style;
}

void TTrajectoryPlot::DrawTrajectory(PlotCanvas& canvas) {
  PathStyle style = CurrentStyle();
  drawn_.styles = {{0, style}};
  int lastYield = 0;
  drawn_.points = TrajectoryPass(canvas, view_, source_, source_.PointCount(), style, [&](int i) {
    // 6. A stop request.
    if (view_.abortDrawing) return false;
    // 7. Events, and the options they may have changed.
    if (i - lastYield > kPointsPerEventPass) {
      LetEventsRun(canvas);
      lastYield = i;
      const PathStyle now = CurrentStyle();
      if (!(now == style)) {
        style = now;
        drawn_.styles.push_back({i + 1, now});
      }
    }
    return true;
  });
}

bool TTrajectoryPlot::HasPicture() const {
  return drawn_.exists && !view_.drawing && !(hooks_.running && hooks_.running());
}

bool TTrajectoryPlot::PreparePicture() {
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

void TTrajectoryPlot::DrawPicture(QPainter& painter) const {
  if (!drawn_.exists) return;
  PlotCanvas canvas(painter, picture_.size(), imgGraph->font());
  if (pictureLevels_) DrawLevelLines(canvas, drawn_.axes, pictureLevels_->lines);
  DrawPlotBackground(canvas, drawn_.axes, drawn_.rangeX, drawn_.rangeY, drawn_.epsilon);
  PathStyle style = drawn_.styles.front().second;
  std::size_t next = 1;
  TrajectoryPass(canvas, drawn_.axes, source_, drawn_.points, style, [&](int i) {
    if (next < drawn_.styles.size() && drawn_.styles[next].first == i + 1) style = drawn_.styles[next++].second;
    return true;
  });
}

bool TTrajectoryPlot::NoBoundsYet() const {
  return edMinX->text().isEmpty() && edMaxX->text().isEmpty() && edMinY->text().isEmpty() && edMaxY->text().isEmpty();
}

void TTrajectoryPlot::WriteBounds(long double minX, long double maxX, long double minY, long double maxY,
                                  const std::function<std::string(long double)>& format) {
  const std::pair<QLineEdit*, long double> bounds[] = {{edMinX, minX}, {edMaxX, maxX}, {edMinY, minY}, {edMaxY, maxY}};
  for (const auto& [edit, value] : bounds) {
    edit->setText(QString::fromStdString(format(value)));
    // A number wider than the edit shows its beginning: the sign and the
    // leading digits say most (the hint shows the rest).
    edit->setCursorPosition(0);
  }
}

void TTrajectoryPlot::NewPicture(int width, int height) {
  picture_ = NewPlotPicture(*imgGraph, width, height);
  imgGraph->update();
}

void TTrajectoryPlot::WriteOverPicture(int x, int y, const QString& text, QRgb colour) {
  if (picture_.isNull()) NewPicture(imgGraph->width(), imgGraph->height());
  PlotCanvas canvas(picture_, imgGraph->font());
  if (levelsAwaited_) canvas.KeepWhiteIn(&keepWhite_);
  canvas.TextOut(x, y, text, colour);
  canvas.EndText();
  imgGraph->update(canvas.TakeDirty());
}

}  // namespace veltrane::plot
