// SPDX-License-Identifier: GPL-3.0-or-later
#include "looptuner/window/process_plot.h"

#include <QContextMenuEvent>
#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>
#include <optional>
#include <utility>
#include <vector>

#include "looptuner/window/tunivar_kit.h"
#include "shell/core/numtext.h"
#include "shell/plot/graph_image.h"
#include "shell/plot/plot_canvas.h"
#include "shell/plot/plot_frame.h"
#include "shell/ui/dialogs.h"

namespace veltrane::looptuner {
namespace {

using plot::PlotCanvas;

// The two legend texts are constants because DrawLegend measures the same string it then draws, so
// the measured width always fits the text on the picture.
const QString kLegendBefore = QStringLiteral("—— до оптимізації");
const QString kLegendAfter = QStringLiteral("—— після оптимізації");
// The legends' left edges, counted from the picture's right edge, were
// laid out for a small font; a wider one (or a longer text) moves them left
// together just enough to stay wholly inside the picture, a few pixels
// short of its edge, and clear of each other.
constexpr int kLegendBeforeFromRight = 230;
constexpr int kLegendAfterFromRight = 130;
constexpr int kLegendTop = 3;
constexpr int kLegendGap = 6;
// Doubles as the right margin of the lines that DrawExtraLegends aligns.
constexpr int kLegendSpare = 4;

// The red curve's legend: the found setting's, or the replayed iteration's.
QString LegendAfter(std::optional<int> iteration) {
  return iteration ? QStringLiteral("—— ітерація %1").arg(*iteration) : kLegendAfter;
}

// Both legends keep their laid-out place unless the text is too wide. With width 600, a red text
// of 120 pixels and a blue one of 110, after = min(470, 476) = 470, beforeEnd = 464 and before =
// min(370, 354) = 354, so the blue legend moves 16 pixels left to keep the gap.
void DrawLegend(PlotCanvas& canvas, int width, bool withResult, const QString& legendAfter) {
  const int after = std::min(width - kLegendAfterFromRight, width - kLegendSpare - canvas.TextInkWidth(legendAfter));
  // Without a red legend the blue one may reach as far as the spare margin, so it moves only if
  // its own text needs it.
  const int beforeEnd = withResult ? after - kLegendGap : width - kLegendSpare;
  const int before = std::min(width - kLegendBeforeFromRight, beforeEnd - canvas.TextInkWidth(kLegendBefore));
  canvas.TextOut(before, kLegendTop, kLegendBefore, plot::kBlue);
  if (withResult) canvas.TextOut(after, kLegendTop, legendAfter, plot::kRed);
}

// One response: from the origin pixel through every sample's column, the
// value of sample k being value(k).
template <typename Value>
void DrawCurve(PlotCanvas& canvas, const plot::PlotAxes& axes, const std::vector<ProcessSample>& samples, QRgb colour,
               Value value) {
  // value is called for every index of samples, so the caller has to make sure that it has that
  // many values.
  canvas.SetPen(colour);
  canvas.MoveTo(plot::GraphXClamped(axes, 0), plot::GraphYClamped(axes, 0));
  for (std::size_t k = 0; k < samples.size(); ++k)
    canvas.LineTo(samples[k].column, plot::GraphYClamped(axes, value(k)));
}

// The further responses' legend lines, right-aligned under the two.
void DrawExtraLegends(PlotCanvas& canvas, const std::vector<ProcessPlot::DrawnExtra>& extras) {
  // top grows before each line is drawn, which leaves the first row to the two main legends. With
  // a text height of 12 the further lines start at 3 + 13 = 16, then at 29.
  int top = kLegendTop;
  for (const ProcessPlot::DrawnExtra& extra : extras) {
    top += canvas.TextHeight() + 1;
    // Empty values stand for both a response without a setting and one whose simulation threw.
    // Either way the line says that no curve was drawn, so the legend still accounts for it.
    const QString text =
        extra.values.empty() ? extra.response.legend + QStringLiteral(" (не побудовано)") : extra.response.legend;
    canvas.TextOut(canvas.Width() - kLegendSpare - canvas.TextInkWidth(text), top, text, extra.response.colour);
  }
}

void SetReadout(QLabel* label, const std::string& text) {
  if (label == nullptr) return;
  label->setText(QString::fromStdString(text));
  // The label is fitted to its new text before it is shown, so a longer value is not cut off at
  // the former width.
  label->adjustSize();
  label->show();
}

}  // namespace

ProcessPlot::ProcessPlot(ProcessHooks hooks, QWidget* parent) : QWidget(parent), hooks_(std::move(hooks)) {
  pnlProcess = new QWidget(this);
  pnlProcess->setObjectName(QStringLiteral("pnlProcess"));
  QPalette palette = pnlProcess->palette();
  palette.setColor(QPalette::Window, Qt::white);
  pnlProcess->setPalette(palette);
  // The white Window colour is painted only because the panel fills its own background; the
  // palette alone would not show.
  pnlProcess->setAutoFillBackground(true);
  // eventFilter uses imgProcess unchecked, so nothing that would resize the panel at once may be
  // placed between here and the creation of imgProcess.
  pnlProcess->installEventFilter(this);  // its size changes redraw
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(pnlProcess);

  imgProcess = new plot::GraphImage(picture_, pnlProcess);
  imgProcess->setObjectName(QStringLiteral("imgProcess"));
  imgProcess->onMove = [this](Qt::MouseButtons, int x, int y) { imgProcessMouseMove(x, y); };
}

ProcessPlot::~ProcessPlot() = default;

QString ProcessPlot::StaleNotice() { return QStringLiteral("* Графік втратив актуальність"); }

QSize ProcessPlot::DrawSize() const { return hooks_.drawSize ? hooks_.drawSize() : size(); }

bool ProcessPlot::eventFilter(QObject* watched, QEvent* event) {
  if (watched == pnlProcess && event->type() == QEvent::Resize) {
    // No layout manages the image, so it gets the panel's rectangle here. The event is then passed
    // on to the base class and still reaches the panel.
    imgProcess->setGeometry(pnlProcess->rect());
    pnlProcessResize();
  }
  return QWidget::eventFilter(watched, event);
}

bool ProcessPlot::DrawProcess() { return Draw(OnFailure::kReport); }

void ProcessPlot::FollowReplay() {
  // A failed first drawing leaves no scales in drawing_, so showsFailure_ is tested too; otherwise
  // a message in the picture could not give way to curves once the cause is gone. Before any
  // attempt both are false and nothing is drawn.
  if (DrawingExists() || showsFailure_) Draw(OnFailure::kPictureOnly);
}

void ProcessPlot::ExtraResponsesChanged() {
  if (hooks_.running && hooks_.running()) return;
  FollowReplay();
}

void ProcessPlot::pnlProcessResize() {
  // A hidden page is laid out when it is shown: if the picture was drawn at
  // that size already, nothing has changed.
  if (DrawingExists() && DrawSize() != picture_.size()) Draw(OnFailure::kPictureOnly);
  // This has to follow the redraw, which starts from a white picture and would wipe the notice
  // out.
  if (hooks_.running && hooks_.running()) WriteStaleNotice();
}

// Everything is computed into locals and moved into the members only once the simulations have
// succeeded. A failure there leaves drawing_, extras_ and replayedIteration_ as the last good
// drawing set them and changes only the picture and showsFailure_.
bool ProcessPlot::Draw(OnFailure onFailure) {
  const QSize size = DrawSize();
  try {
    // The task as the input page holds it now.
    TuningTask task = hooks_.readTask();
    bool withResult = hooks_.hasResult && hooks_.hasResult();
    // A replay's setting in place of the found one.
    const std::optional<ReplayedSetting> replayed = hooks_.replayed ? hooks_.replayed() : std::nullopt;
    // task is this call's own copy, so putting the replayed setting into it does not alter the
    // window's record. withResult becomes true even if no search has ended yet, because the red
    // curve now has a setting to show.
    if (replayed) {
      task.KpOpt = static_cast<double>(replayed->Kp);
      task.TpOpt = static_cast<double>(replayed->Tp);
      withResult = true;
    }
    const long double epsilon = hooks_.accuracy ? hooks_.accuracy() : 0;
    // Axes and samples; nothing is kept of a drawing that fails.
    std::optional<ProcessDrawing> drawing = ComputeProcess(task, withResult, size.width(), size.height(), epsilon);
    // Returning here leaves the earlier picture, its data and showsFailure_ untouched.
    if (!drawing) return false;
    // This comes before drawing is moved away because SampleExtras may refit its value axis.
    std::vector<DrawnExtra> extras = SampleExtras(task, size.height(), epsilon, *drawing);
    drawing_ = std::move(*drawing);
    extras_ = std::move(extras);
    // Kept with the drawing so that a later DrawPicture names the iteration that was drawn, even
    // if the replay has moved on since.
    replayedIteration_ = replayed ? std::optional<int>(replayed->iteration) : std::nullopt;
    showsFailure_ = false;
    Paint(drawing_, size);
    return true;
  } catch (const std::exception& error) {
    const QString message = QString::fromStdString(error.what());
    // The message goes into the picture in both modes; onFailure decides only whether it is
    // reported as well.
    PaintFailure(message, size);
    if (onFailure == OnFailure::kReport) {
      if (hooks_.reportError) {
        hooks_.reportError(message);
      } else {
        ui::ShowErrorReport(window(), message);
      }
    }
    return false;
  }
}

std::vector<ProcessPlot::DrawnExtra> ProcessPlot::SampleExtras(const TuningTask& task, int height, long double epsilon,
                                                               ProcessDrawing& drawing) const {
  std::vector<DrawnExtra> extras;
  if (!hooks_.extraResponses) return extras;
  // The returned vector lives until the loop ends, so its items can be moved from. Inside the loop
  // only extra.response may be read after that, not response.
  for (ExtraResponse& response : hooks_.extraResponses(task)) {
    DrawnExtra extra{std::move(response), {}};
    // A rule's loop that fails leaves its curve out, not the picture.
    if (extra.response.setting) {
      try {
        // The curve is sampled for the columns drawing already has; DrawResponses later skips it
        // unless the number of values equals the number of samples.
        extra.values = SampleSettingResponse(task, extra.response.setting->Kp, extra.response.setting->Tp, drawing);
      } catch (const std::exception&) {
        extra.values.clear();
      }
    }
    extras.push_back(std::move(extra));
  }
  // Without further responses the value axis stays as ComputeProcess chose it.
  if (extras.empty()) return extras;
  std::vector<std::vector<double>> values;
  // One list per response, an empty one included where there is no curve.
  for (const DrawnExtra& extra : extras) values.push_back(extra.values);
  FitValueAxis(values, height, epsilon, drawing);
  return extras;
}

void ProcessPlot::WhitePicture(QSize size) {
  if (!picture_.isNull() && picture_.size() == size) {
    picture_.fill(plot::kWhite);
  } else {
    picture_ = plot::NewPlotPicture(*imgProcess, size.width(), size.height());
  }
}

void ProcessPlot::Paint(const ProcessDrawing& drawing, QSize size) {
  // A white picture of the area's size.
  WhitePicture(size);
  PlotCanvas canvas(picture_, imgProcess->font());
  DrawResponses(canvas, drawing);
  canvas.EndText();
  imgProcess->update();
}

// The curves and legends also use extras_ and replayedIteration_, so Draw must store these before
// it paints. Later curves cover earlier ones where they meet.
void ProcessPlot::DrawResponses(PlotCanvas& canvas, const ProcessDrawing& drawing) const {
  const plot::PlotAxes axes = ProcessAxes(drawing.view);
  // Grid, ticks, frame, axes and labels.
  plot::DrawPlotBackground(canvas, axes, drawing.ticks);
  // The further responses, the typed setting's over them, then the found
  // one's over that.
  for (const DrawnExtra& extra : extras_) {
    // Leaves out the responses without a curve and keeps the index k within extra.values.
    if (extra.values.size() != drawing.samples.size()) continue;
    DrawCurve(canvas, axes, drawing.samples, extra.response.colour, [&](std::size_t k) { return extra.values[k]; });
  }
  const std::vector<ProcessSample>& samples = drawing.samples;
  DrawCurve(canvas, axes, samples, plot::kBlue, [&](std::size_t k) { return samples[k].before; });
  if (drawing.withResult) DrawCurve(canvas, axes, samples, plot::kRed, [&](std::size_t k) { return samples[k].after; });
  // Legend.
  DrawLegend(canvas, canvas.Width(), drawing.withResult, LegendAfter(replayedIteration_));
  DrawExtraLegends(canvas, extras_);
}

// showsFailure_ is needed beside DrawingExists because drawing_ keeps the last good responses
// while the picture shows a message.
bool ProcessPlot::HasPicture() const {
  return DrawingExists() && !showsFailure_ && imgProcess->isEnabled() && !(hooks_.running && hooks_.running());
}

void ProcessPlot::DrawPicture(QPainter& painter) const {
  if (!DrawingExists() || showsFailure_) return;
  // The responses are drawn anew from the stored samples, not copied from picture_, so a stale
  // notice written over the picture does not appear here. The canvas takes the picture's size
  // because the samples hold pixel columns of that size.
  PlotCanvas canvas(painter, picture_.size(), imgProcess->font());
  DrawResponses(canvas, drawing_);
}

void ProcessPlot::contextMenuEvent(QContextMenuEvent* event) {
  plot::ShowPictureMenu(this, *this, TunivarKit().graph.picture, event->globalPos());
}

void ProcessPlot::PaintFailure(const QString& message, QSize size) {
  WhitePicture(size);
  showsFailure_ = true;
  // A QPainter cannot begin on a null image, so in that case only the flag is set.
  if (!picture_.isNull()) {
    QPainter painter(&picture_);
    painter.setFont(imgProcess->font());
    painter.setPen(QColor::fromRgb(plot::kBlack));
    // The text gets the plot area inside the margins. When the picture is smaller than its margins
    // the differences turn negative, and max makes them 0.
    const QRect area(plot::kMarginLeft, plot::kMarginTop,
                     std::max(size.width() - plot::kMarginLeft - plot::kMarginRight, 0),
                     std::max(size.height() - plot::kMarginTop - plot::kMarginBottom, 0));
    painter.drawText(area, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, message);
  }
  imgProcess->update();
}

void ProcessPlot::WriteStaleNotice() {
  // The notice can come before any drawing, when there is no image to write on yet.
  if (picture_.isNull()) WhitePicture(DrawSize());
  PlotCanvas canvas(picture_, imgProcess->font());
  canvas.TextOut(kStaleNoticeX, kStaleNoticeY, StaleNotice(), plot::kMaroon);
  canvas.EndText();
  // Only the area the text touched is repainted. The notice stays in picture_ until a drawing or a
  // message whitens it.
  imgProcess->update(canvas.TakeDirty());
}

void ProcessPlot::imgProcessMouseMove(int x, int y) {
  const ProcessView& view = drawing_.view;
  // The labels are left as they are here, not hidden, because the trajectory plot uses them too.
  if (!imgProcess->isEnabled() || !DrawingExists()) return;
  // A message is no picture to read values from.
  if (showsFailure_) {
    HideReadout();
    return;
  }
  // No time comes back left of the plot area; both labels are then hidden together so that no old
  // value stays beside the cursor.
  const std::optional<double> t = ReadoutTime(view, x);
  if (!t) {
    HideReadout();
    return;
  }
  const std::string format = hooks_.numberFormat ? hooks_.numberFormat() : std::string("0.000");
  SetReadout(hooks_.lblX1, "t = " + FormatPattern(*t, format));
  SetReadout(hooks_.lblX2, "y = " + FormatPattern(ReadoutValue(view, picture_.height(), y), format));
}

void ProcessPlot::HideReadout() {
  if (hooks_.lblX1 != nullptr) hooks_.lblX1->hide();
  if (hooks_.lblX2 != nullptr) hooks_.lblX2->hide();
}

void ProcessPlot::tsProcessShow() {
  if (hooks_.enableHideXTimer) hooks_.enableHideXTimer(true);
}

void ProcessPlot::tsProcessHide() {
  if (hooks_.enableHideXTimer) hooks_.enableHideXTimer(false);
  // The labels are not part of this page, so its last t and y could otherwise stay visible after
  // it is left.
  HideReadout();
}

}  // namespace veltrane::looptuner
