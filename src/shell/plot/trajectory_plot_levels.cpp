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
#include <QAction>
#include <utility>

#include "shell/plot/graph_image.h"
#include "shell/plot/level_passes.h"
#include "shell/plot/plot_canvas.h"
#include "shell/plot/plot_levels.h"
#include "shell/plot/trajectory_plot.h"

namespace veltrane::plot {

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
  const QRect changed = MergeLevelLines(picture_, drawn_.axes, lines->lines, imgGraph->font(), keepWhite_);
  pictureLevels_ = std::move(lines);
  levelsAwaited_ = false;
  keepWhite_.clear();
  if (!changed.isEmpty()) imgGraph->update(changed);
}

}  // namespace veltrane::plot
