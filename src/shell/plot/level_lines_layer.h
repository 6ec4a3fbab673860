// SPDX-License-Identifier: GPL-3.0-or-later
// LevelLinesLayer: the level lines of an objective as the bottom layer of a
// plot's picture, made by passes on worker threads, and their option item.
//
// The objective of the last run is named by an identity: the same identity
// is the same objective, whose lines made already serve a picture of the
// same bounds and size again. Each picture wants the lines over its bounds
// while the item is checked; they are made while the layers over them are
// drawn, and added under them when they are ready, also in the middle of a
// drawing. None: no lines.
#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "shell/plot/plot_layers.h"
#include "shell/plot_math/level_lines.h"

class QAction;
class QObject;

namespace veltrane::plot {

class LevelLinePasses;
struct MadeLevelLines;

class LevelLinesLayer final : public PlotLayer {
 public:
  // The layer of `picture`, at its bottom. `owner` takes the passes' ends
  // (a queued call from their workers) and parents the item `caption`.
  LevelLinesLayer(LayeredPicture& picture, const QString& caption, QObject* owner);
  // Cancels every pass and waits for its workers.
  ~LevelLinesLayer() override;
  LevelLinesLayer(const LevelLinesLayer&) = delete;
  LevelLinesLayer& operator=(const LevelLinesLayer&) = delete;

  void SetObjective(LevelObjective objective, std::string identity);
  void ClearObjective();
  // miLevelLines: checkable, checked at first.
  QAction* Item() const { return miLevelLines; }
  bool Wanted() const;
  // No lines are wanted any more: the running pass is cancelled.
  void Cancel();
  // The lines in the picture now (null while it has none).
  const LevelLines* PictureLines() const;
  // The picture waits for the lines a pass is making.
  bool Awaited() const { return awaited_; }
  // The pixels that the awaited lines must leave white (what is written over
  // the picture meanwhile marks its text there); null when none are awaited.
  std::vector<std::uint8_t>* WhiteToKeep() { return awaited_ ? &keepWhite_ : nullptr; }

  // The lines of this picture's bounds drawn at once when they are at hand,
  // else asked of a pass, the white interiors and text boxes of the layers
  // over them then marked in `canvas`.
  void Draw(PlotCanvas& canvas, const PictureFrame& frame, DrawingPass& pass) override;
  void Redraw(PlotCanvas& canvas, const PictureFrame& frame) const override;

 private:
  // A pass ended (the queued call from its worker, which a drawing's event
  // pass may deliver).
  void PassEnded(std::uint64_t pass);
  // The lines under what the picture holds; `afterDrawing`: the marked
  // white stays white.
  void Merge(std::shared_ptr<const MadeLevelLines> lines, bool afterDrawing);

  LayeredPicture& picture_;
  QAction* miLevelLines = nullptr;
  std::unique_ptr<LevelLinePasses> passes_;
  LevelRequest request_;                         // the lines the picture wants
  bool awaited_ = false;                         // a pass is making them
  std::shared_ptr<const MadeLevelLines> lines_;  // the lines it holds
  std::vector<std::uint8_t> keepWhite_;          // its white that the lines leave alone
};

}  // namespace veltrane::plot
