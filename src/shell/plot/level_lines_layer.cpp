// SPDX-License-Identifier: GPL-3.0-or-later
// A picture never waits for its lines. When they are at hand (the same
// bounds, size and objective as a picture before) they go in first, under
// the grid; otherwise the picture is drawn at once and a pass makes them.
// The pass's end reaches this thread as a queued call carrying its number:
// a pass for other bounds is stale and ignored; the lines of this picture
// go in at once, at an event pass of its drawing or after it. They take
// only the pixels that have stayed white and are no white interior or text
// box, and what the drawing draws after them covers them, so the picture
// is the same as if they had been drawn first.
//
// The labels are placed for each picture, wherever the lines come from:
// clear of everything the layers over the lines put there (the grid, the
// frame, the axes and the whole path with its markers and numbers), all
// drawn after them.
#include "shell/plot/level_lines_layer.h"

#include <QAction>
#include <QObject>
#include <utility>

#include "shell/plot/plot_levels.h"
#include "shell/plot_math/level_passes.h"

namespace veltrane::plot {

LevelLinesLayer::LevelLinesLayer(LayeredPicture& picture, const QString& caption, QObject* owner) : picture_(picture) {
  miLevelLines = new QAction(caption, owner);
  miLevelLines->setObjectName(QStringLiteral("miLevelLines"));
  miLevelLines->setCheckable(true);
  miLevelLines->setChecked(true);
  // A pass's worker tells its end by a queued call; the layer outlives the
  // passes (its destructor waits for them), and its owner the layer, so the
  // call always finds it.
  passes_ = std::make_unique<LevelLinePasses>([this, owner](std::uint64_t pass) {
    QMetaObject::invokeMethod(
        owner, [this, pass] { PassEnded(pass); }, Qt::QueuedConnection);
  });
}

// The passes go first, while the layer can still take their calls.
LevelLinesLayer::~LevelLinesLayer() { passes_.reset(); }

void LevelLinesLayer::SetObjective(LevelObjective objective, std::string identity) {
  passes_->SetObjective(std::move(objective), std::move(identity));
  if (!passes_->Running()) awaited_ = false;
}

void LevelLinesLayer::ClearObjective() {
  passes_->ClearObjective();
  awaited_ = false;
}

bool LevelLinesLayer::Wanted() const { return miLevelLines->isChecked(); }

void LevelLinesLayer::Cancel() {
  passes_->Cancel();
  awaited_ = false;
}

const LevelLines* LevelLinesLayer::PictureLines() const { return lines_ ? &lines_->lines : nullptr; }

void LevelLinesLayer::Draw(PlotCanvas& canvas, const PictureFrame& frame, DrawingPass&) {
  lines_.reset();
  awaited_ = false;
  if (!Wanted()) {
    passes_->Cancel();
    return;
  }
  const PlotAxes& axes = frame.axes;
  request_ = {axes.minX,
              axes.maxX,
              axes.minY,
              axes.maxY,
              canvas.Width() - kMarginLeft - kMarginRight,
              canvas.Height() - kMarginTop - kMarginBottom};
  if (std::shared_ptr<const MadeLevelLines> lines = passes_->RequestLines(request_)) {
    Merge(std::move(lines), false);
    return;
  }
  if (!passes_->Running()) return;  // no objective
  awaited_ = true;
  keepWhite_.assign(static_cast<std::size_t>(canvas.Width()) * canvas.Height(), 0);
  canvas.KeepWhiteIn(&keepWhite_);
}

void LevelLinesLayer::Redraw(PlotCanvas& canvas, const PictureFrame& frame) const {
  if (lines_) DrawLevelLines(canvas, frame.axes, lines_->lines);
}

void LevelLinesLayer::PassEnded(std::uint64_t pass) {
  std::shared_ptr<const MadeLevelLines> lines = passes_->CollectEndedPass(pass);
  // The pass of this picture failed: no lines will come, and nothing is
  // kept white for them any more.
  if (!lines && awaited_ && !passes_->Running()) {
    if (PlotCanvas* drawing = picture_.DrawingCanvas()) drawing->KeepWhiteIn(nullptr);
    awaited_ = false;
    keepWhite_.clear();
    return;
  }
  if (!lines || !awaited_ || !(lines->request == request_)) return;
  // An event pass of the drawing: its canvas has let go of the picture
  // (and takes it up again after the pass); what it draws from now on
  // covers the lines, so it need not keep its white any more.
  Merge(std::move(lines), true);
  if (PlotCanvas* drawing = picture_.DrawingCanvas()) drawing->KeepWhiteIn(nullptr);
}

void LevelLinesLayer::Merge(std::shared_ptr<const MadeLevelLines> lines, bool afterDrawing) {
  if (!afterDrawing) keepWhite_.clear();  // a new picture: all white, nothing kept
  // What the picture draws over the lines, for the labels to keep clear of.
  const QImage cover = picture_.CoverOver(*this);
  const PlotAxes& axes = picture_.Frame().axes;
  // This picture's lines: the ones made, with labels of its own.
  auto made = std::make_shared<MadeLevelLines>(*lines);
  made->lines.labels = LabelsClearOf(cover, axes, made->lines, passes_->Settings(), picture_.Font());
  const QRect changed = MergeLevelLines(picture_.Image(), axes, made->lines, picture_.Font(), keepWhite_);
  lines_ = std::move(made);
  awaited_ = false;
  keepWhite_.clear();
  if (!changed.isEmpty()) picture_.Show(changed);
}

}  // namespace veltrane::plot
