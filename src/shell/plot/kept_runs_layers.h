// SPDX-License-Identifier: GPL-3.0-or-later
// The runs a comparison keeps (compare::KeptRuns), in a trajectory plot's
// picture: the paths of the earlier runs under the current one, each in a
// colour of its own, and over everything a legend of all of them (method,
// iterations, evaluations, the final value) in the corner of the plot area
// that hides the fewest points of the paths, with a notice where a run of
// another task has started the comparison anew. The newest kept run is the
// current one, which the PathLayer draws from the program's store; with no
// kept runs both layers draw nothing.
#pragma once

#include <QPoint>
#include <QRect>
#include <QString>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "shell/compare/kept_runs.h"
#include "shell/plot/path_layer.h"
#include "shell/plot/plot_layers.h"
#include "shell/plot_math/plot_math.h"

namespace veltrane::plot {

// The earlier runs' colours, in the order runs take them: Okabe and Ito's
// palette, which readers with any common colour-vision deficiency tell
// apart, without its vermilion, too close to the current run's red, and
// with its yellow, the faintest on white, last.
inline constexpr std::array<QRgb, 7> kKeptRunColours = {0xFF0072B2u, 0xFFE69F00u, 0xFF009E73u, 0xFFCC79A7u,
                                                        0xFF56B4E9u, 0xFF000000u, 0xFFF0E442u};

// What a program's legend and notice say.
struct KeptRunsTexts {
  QString iterations;      // the legend's column heads: "итераций"
  QString evaluations;     // "вычислений"
  QString value;           // "F"
  QString newTask;         // the notice of a comparison started anew
  QPoint noticeAt{70, 3};  // where it stands: the place of the program's stale notice
};

// A kept path as the plot reads a trajectory.
class KeptPathSource final : public TrajectorySource {
 public:
  explicit KeptPathSource(const std::vector<compare::PathPoint>& path) : path_(path) {}
  int PointCount() const override { return static_cast<int>(path_.size()); }
  long double Horizontal(int index) const override { return path_[static_cast<std::size_t>(index)].x; }
  long double Vertical(int index) const override { return path_[static_cast<std::size_t>(index)].y; }

 private:
  const std::vector<compare::PathPoint>& path_;
};

// A source's entries as a kept path holds them, up to the first that is
// beyond the float range: far beyond any picture's pixels, where a fit to
// all the paths would find no finite bounds.
std::vector<compare::PathPoint> KeepPath(const TrajectorySource& source);

// The points the picture shows: the current trajectory's, then the earlier
// kept runs' (the bounds fitted to all of them).
class ShownPoints final : public TrajectorySource {
 public:
  // `runs` may be null (no comparison); both stay the caller's.
  ShownPoints(const TrajectorySource& current, const compare::KeptRuns* runs);
  int PointCount() const override;
  long double Horizontal(int index) const override;
  long double Vertical(int index) const override;

 private:
  const compare::PathPoint& Kept(int index) const;
  const TrajectorySource& current_;
  const compare::KeptRuns* runs_;
};

// The colour of kept run `index` of `runs`: red for the newest, the current
// run; the earlier ones keep theirs as later runs come and the oldest go.
QRgb KeptRunColour(const compare::KeptRuns& runs, std::size_t index);

// The paths of the earlier runs, the oldest first, under the current one:
// lines in their colours, markers (in the same colour) only where the style
// shows points, never numbers. Lets events run as the PathLayer does.
class EarlierPathsLayer final : public PlotLayer {
 public:
  // `runs` stays the caller's; `style` is read at the start of a drawing.
  EarlierPathsLayer(const compare::KeptRuns*& runs, std::function<PathStyle()> style)
      : runs_(runs), style_(std::move(style)) {}

  void Draw(PlotCanvas& canvas, const PictureFrame& frame, DrawingPass& pass) override;
  void Redraw(PlotCanvas& canvas, const PictureFrame& frame) const override;
  void Cover(PlotCanvas& canvas, const PictureFrame& frame) const override;

 private:
  // The earlier runs' number (all kept runs but the newest).
  std::size_t EarlierCount() const;
  const compare::KeptRuns*& runs_;
  std::function<PathStyle()> style_;
  PathStyle drawnStyle_;
  std::vector<int> drawnPoints_;  // how far the last drawing went, run by run
};

// The legend and the new task's notice.
class LegendLayer final : public PlotLayer {
 public:
  LegendLayer(const compare::KeptRuns*& runs, const TrajectorySource& current, KeptRunsTexts texts)
      : runs_(runs), current_(current), texts_(std::move(texts)) {}

  void Draw(PlotCanvas& canvas, const PictureFrame& frame, DrawingPass&) override { Redraw(canvas, frame); }
  void Redraw(PlotCanvas& canvas, const PictureFrame& frame) const override;
  // The legend's whole box and the notice's.
  void Cover(PlotCanvas& canvas, const PictureFrame& frame) const override;

  // Where the legend stands in a picture of `frame` on `canvas` (empty: no
  // legend, none being kept or none fitting in the plot area).
  QRect LegendBox(const PlotCanvas& canvas, const PictureFrame& frame) const;

 private:
  struct Layout;
  Layout Arrange(const PlotCanvas& canvas, const PictureFrame& frame) const;

  const compare::KeptRuns*& runs_;
  const TrajectorySource& current_;
  KeptRunsTexts texts_;
};

}  // namespace veltrane::plot
