// The trajectory plot's level lines: the objective, the option, and the
// lines of each picture from the passes that make them on worker threads.
//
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
// clear of the grid, the frame, the axes and the whole path with its
// markers and numbers, all drawn after them.
#include <QAction>
#include <cstdint>
#include <utility>

#include "shell/plot/graph_image.h"
#include "shell/plot/level_passes.h"
#include "shell/plot/plot_canvas.h"
#include "shell/plot/plot_frame.h"
#include "shell/plot/plot_levels.h"
#include "shell/plot/trajectory_plot.h"

namespace veltrane::plot {

namespace {

// The path of every entry over its picture's lines: its segments, and the
// boxes of its markers and numbers as outlines (a label that overlaps a box
// reaches its outline, being the larger). The same pixels as the drawing's
// trajectory pass in that style, and all of them: the drawing may not have
// reached them yet.
void CoverWithPath(PlotCanvas& canvas, const PlotAxes& axes, const TrajectorySource& source, const PathStyle& style) {
  bool anyDrawn = false;
  std::int64_t lastX = 0, lastY = 0;
  for (int i = 0; i < source.PointCount(); ++i) {
    const std::optional<std::int64_t> gx = GraphX(axes, source.Horizontal(i));
    const std::optional<std::int64_t> gy = GraphY(axes, source.Vertical(i));
    if (!gx || !gy) return;
    if (anyDrawn && *gx == lastX && *gy == lastY) continue;
    const int px = ClampPixel(*gx), py = ClampPixel(*gy);
    canvas.SetPen(kRed);
    canvas.MoveTo(anyDrawn ? ClampPixel(lastX) : px, anyDrawn ? ClampPixel(lastY) : py);
    canvas.LineTo(px, py);
    canvas.SetPen(kBlue);
    // The larger of the two markers.
    if (style.showPoints)
      canvas.Rectangle(ShiftPixel(px, -2), ShiftPixel(py, -2), ShiftPixel(px, 3), ShiftPixel(py, 3));
    if (style.showNumbers) {
      const int left = ShiftPixel(px, 4), top = ShiftPixel(py, -14);
      canvas.Rectangle(left, top, ShiftPixel(left, canvas.TextWidth(QString::number(i))),
                       ShiftPixel(top, canvas.TextHeight()));
    }
    lastX = *gx;
    lastY = *gy;
    anyDrawn = true;
  }
}

}  // namespace

void TTrajectoryPlot::SetLevelObjective(LevelObjective objective, std::string identity) {
  levelPasses_->SetObjective(std::move(objective), std::move(identity));
  if (!levelPasses_->Running()) levelsAwaited_ = false;
}

void TTrajectoryPlot::ClearLevelObjective() {
  levelPasses_->ClearObjective();
  levelsAwaited_ = false;
}

const LevelLines* TTrajectoryPlot::PictureLevelLines() const {
  return pictureLevels_ ? &pictureLevels_->lines : nullptr;
}

void TTrajectoryPlot::miLevelLinesClick() {
  if (!miLevelLines->isChecked()) {
    levelPasses_->Cancel();
    levelsAwaited_ = false;
  }
  // The picture there is, with or without the lines now.
  if (view_.scaleX == 0 || view_.scaleY == 0) return;
  SetPlotStale(true);
  if (graphPageShown_) DrawGraph(false);
}

void TTrajectoryPlot::BeginLevelLines(PlotCanvas& canvas) {
  pictureLevels_.reset();
  levelsAwaited_ = false;
  if (!miLevelLines->isChecked()) {
    levelPasses_->Cancel();
    return;
  }
  pictureRequest_ = {view_.minX,
                     view_.maxX,
                     view_.minY,
                     view_.maxY,
                     picture_.width() - kMarginLeft - kMarginRight,
                     picture_.height() - kMarginTop - kMarginBottom};
  if (std::shared_ptr<const MadeLevelLines> lines = levelPasses_->Want(pictureRequest_)) {
    MergeIntoPicture(std::move(lines), false);
    return;
  }
  if (!levelPasses_->Running()) return;  // no objective
  levelsAwaited_ = true;
  keepWhite_.assign(static_cast<std::size_t>(picture_.width()) * picture_.height(), 0);
  canvas.KeepWhiteIn(&keepWhite_);
}

void TTrajectoryPlot::LevelPassEnded(std::uint64_t pass) {
  std::shared_ptr<const MadeLevelLines> lines = levelPasses_->Ended(pass);
  if (!lines || !levelsAwaited_ || !(lines->request == pictureRequest_)) return;
  // An event pass of the drawing: its canvas has let go of the picture
  // (and takes it up again after the pass); what it draws from now on
  // covers the lines, so it need not keep its white any more.
  MergeIntoPicture(std::move(lines), true);
  if (drawingCanvas_ != nullptr) drawingCanvas_->KeepWhiteIn(nullptr);
}

void TTrajectoryPlot::MergeIntoPicture(std::shared_ptr<const MadeLevelLines> lines, bool afterDrawing) {
  if (!afterDrawing) keepWhite_.clear();  // a new picture: all white, nothing kept
  // What the picture draws over the lines, for the labels to keep clear of.
  QImage cover = NewPlotPicture(*imgGraph, picture_.width(), picture_.height());
  {
    PlotCanvas canvas(cover, imgGraph->font());
    DrawPlotBackground(canvas, drawn_.axes, drawn_.rangeX, drawn_.rangeY, drawn_.epsilon);
    CoverWithPath(canvas, drawn_.axes, source_, CurrentStyle());
  }
  // This picture's lines: the ones made, with labels of its own.
  auto made = std::make_shared<MadeLevelLines>(*lines);
  made->lines.labels = LabelsClearOf(cover, drawn_.axes, made->lines, levelPasses_->Settings(), imgGraph->font());
  const QRect changed = MergeLevelLines(picture_, drawn_.axes, made->lines, imgGraph->font(), keepWhite_);
  pictureLevels_ = std::move(made);
  levelsAwaited_ = false;
  keepWhite_.clear();
  if (!changed.isEmpty()) imgGraph->update(changed);
}

}  // namespace veltrane::plot
