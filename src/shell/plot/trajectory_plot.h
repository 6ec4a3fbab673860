// SPDX-License-Identifier: GPL-3.0-or-later
// TrajectoryPlot: the trajectory plot page of the programs. It lays out the
// plot's controls, draws the path of the last search from a
// TrajectorySource, and answers the page's events and the window's calls;
// the work is its parts':
//
// - PlotView (plot_view.h): the view state, bounds, steps and scales;
// - LayeredPicture (plot_layers.h) with its layers, bottom first: the
//   LevelLinesLayer (level_lines_layer.h, the level lines' passes and
//   option), the BackgroundLayer, the EarlierPathsLayer of a comparison's
//   kept runs, the PathLayer (path_layer.h), the ReplayLayer (replay_layer.h),
//   the LabelledMarkersLayer (labelled_markers_layer.h) and the kept runs'
//   LegendLayer (kept_runs_layers.h);
// - the interaction: PlotInteraction (plot_interaction.h, mouse and keys),
//   BoundEdits and the FocusCatcher (bound_edits.h), CursorReadout
//   (cursor_readout.h) and PointOptions (point_options.h).
//
// A window embeds it as the content of its plot page, moves sbDrawGraph,
// sbZoomGraph, lblX1 and lblX2 (DrawButton, ZoomButton, ReadoutLabelX,
// ReadoutLabelY) into its bottom panel, and calls the entry points below
// from its own handlers. What differs between the programs is in
// GraphConfig (graph_config.h), which each program hands in, a part of it
// for each part of the plot; what the plot reads of the program is in
// GraphHooks. The plot's state is its own: a window changes it through the
// calls below.
//
// Embedding, in outline:
//
//   class Path : public plot::TrajectorySource { ... store.points[i].x1 ... };
//   plot::GraphHooks hooks;
//   hooks.accuracy = [this] { return settings_.accuracy; };
//   hooks.numberFormat = [this] { return settings_.numberFormat; };
//   hooks.plotStale = &state_.plotStale;
//   hooks.enableExtraControls = [this](bool on) { btnCalc->setEnabled(on); };
//   hooks.autoScale = [this] { return miAutoScale->isChecked(); };
//   graph = new plot::TrajectoryPlot(kit.graph, path_, hooks, tsGraph);  // the program's frame::ProgramKit
//   layout->addWidget(graph);  // fills the page
//   graph->DrawButton()->setParent(pnlBottom); ...  // and the zoom button, the read-out
//   // FormResize: graph->ArrangeGraph(); ... graph->DrawGraph(false);
//   // FormCloseQuery: if (!graph->FormCloseQuery()) refuse; FormClose: graph->WindowClosing();
//
// One user-interface thread. A drawing lets events run (once before the
// trajectory, then every 200 points); meanwhile the plot's controls are
// disabled and every nested drawing request returns at once.
#pragma once

#include <QImage>
#include <QPoint>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shell/plot/cursor_readout.h"
#include "shell/plot/graph_config.h"
#include "shell/plot/kept_runs_layers.h"
#include "shell/plot/labelled_markers_layer.h"
#include "shell/plot/path_layer.h"
#include "shell/plot/plot_interaction.h"
#include "shell/plot/plot_layers.h"
#include "shell/plot/plot_picture.h"
#include "shell/plot/point_options.h"
#include "shell/plot/replay_layer.h"
#include "shell/plot_math/level_lines.h"
#include "shell/plot_math/plot_math.h"
#include "shell/plot_math/plot_view.h"

class QAction;
class QLabel;
class QTimer;
class QToolButton;

namespace veltrane::plot {

class BoundEdits;
class FocusCatcher;
class LevelLinesLayer;
class GraphImage;

class TrajectoryPlot : public QWidget, public PlotPicture, private PlotInteraction::Plot {
  Q_OBJECT
 public:
  // `source` stays owned by the caller and must outlive the plot.
  TrajectoryPlot(GraphConfig config, const TrajectorySource& source, GraphHooks hooks, QWidget* parent = nullptr);
  ~TrajectoryPlot() override;

  // Draws one picture: bounds fitted to the trajectory or read from the
  // bound edits (fitted all the same while every edit is empty). Returns at
  // once, changing nothing, while sbDrawGraph is disabled, during a drawing
  // and once the window is closing. A failure is shown to the user and
  // leaves the plot usable.
  void DrawGraph(bool autoFit);
  // FormResize's redraw: the picture no longer fits, and is drawn again as
  // typed, where its page shows, once the event loop comes round. A resize's
  // own handling must never let events run (a drawing does): Qt applies the
  // central widget's geometry through an animation that a nested resize
  // would free under it. Requests before the loop comes round draw once; one
  // during a drawing stops it and draws after it.
  void RedrawAfterResize();
  // Enables or disables what must not be used during a drawing.
  void EnableGraph(bool enabled);
  // Lays out the page from its current size.
  void ArrangeGraph();

  // Handlers of the plot's own controls (connected by the plot; public so
  // that a window or a test can run them as the events would).
  void sbDrawGraphClick();
  void sbZoomGraphClick();
  void cbShowPointsClick();
  void cbShowNumbersClick();
  void edBoundChange();
  void edBoundPress();  // Enter in a bound edit
  void btnNullsizeButtonEnter();
  void imgGraphMouseDown(Qt::MouseButton button, int x, int y);
  void imgGraphMouseMove(Qt::MouseButtons buttons, int x, int y);
  void imgGraphMouseUp(Qt::MouseButton button, int x, int y);
  void HideXTimerTimer();

  // Entry points for the window's handlers.
  void tsGraphShow();
  void tsGraphHide();
  void PageControlChange(bool graphPageSelected);
  // The resize rule for the two plot buttons while the page shows
  // (buttonsMinWindowWidth).
  void UpdatePlotButtons();
  // FormCreate of a window with point defaults: the check boxes from
  // miShowPointsDef and miShowNumbersDef, as clicks where the state changes.
  void ApplyPointDefaults(bool showPoints, bool showNumbers);
  // miShowNumbersDefClick's part after the check mark moved.
  void ShowNumbersDefaultChanged(bool checked);
  // FormKeyPress: "+" and "-" on the plot page (keyboardZoom); true when
  // acted.
  bool FormKeyPress(QChar key);
  // FormCloseQuery's part: false (the window must stay) during a drawing,
  // after asking whether to stop it.
  bool FormCloseQuery();
  // A press of the calculate button with calcStopsDrawing: during a
  // drawing, ask it to stop and run afterwards; true when the press is
  // taken that way.
  bool RequestRunAfterDrawing();
  // Another panel over which the read-out stays (another plot's, say).
  void RegisterReadoutPanel(QWidget* panel);
  // Text over the picture as it stands (a stale notice, say).
  void WriteOverPicture(int x, int y, const QString& text, QRgb colour);
  // Hides lblX1 and lblX2 (a run's start, leaving the page).
  void HideReadout();
  // During a drawing: stop after the current trajectory point (what a
  // press of sbDrawGraph does then).
  void StopDrawing();
  // FormClose: the main window is closing, no drawing starts any more.
  void WindowClosing();

  // Level lines behind the path (LevelLinesLayer): the objective of the
  // last run, named by `identity`. Each picture wants the lines over its
  // bounds while miLevelLines is checked; a picture whose lines are ready
  // first gets them before its grid. None: no lines.
  void SetLevelObjective(LevelObjective objective, std::string identity);
  void ClearLevelObjective();
  // miLevelLines: checkable, checked at first; a window adds it to its
  // settings menu and stores its state. A change redraws the picture.
  QAction* LevelLinesItem() const;
  void miLevelLinesClick();
  // The lines in the picture now (null while it has none).
  const LevelLines* PictureLevelLines() const;
  // The picture waits for the lines a pass is making.
  bool LevelLinesAwaited() const;

  // The runs a comparison keeps, the newest of them the current one: the
  // earlier paths under the current one, the legend over them, the fitted
  // bounds over all of them. Null (as at first): the trajectory alone.
  // `runs` stays the caller's.
  void ShowKeptRuns(const compare::KeptRuns* runs) { keptRuns_ = runs; }
  // The kept runs have changed outside a run (cleared, say): the picture is
  // stale, and drawn again where its page shows.
  void KeptRunsChanged();
  // Where the last picture has the kept runs' legend (empty: none).
  QRect KeptRunsLegend() const;

  // Points marked with their labels over the path (LabelledMarkersLayer);
  // none (as at first): no marks. Fitted bounds hold them too. A picture
  // there is becomes stale and, where its page shows, is drawn again,
  // fitted unless the window's autoScale says otherwise.
  void SetLabelledMarkers(std::vector<LabelledMarker> markers);
  const std::vector<LabelledMarker>& LabelledMarkers() const { return markers_.Markers(); }

  // The replay: the path up to `iteration` (clamped to the path), its
  // point highlighted; none: the whole path, today's picture. The bounds
  // stay those of the bound edits; a picture shown is drawn again at once.
  void ShowIteration(std::optional<int> iteration);
  std::optional<int> ShownIteration() const { return replay_.iteration; }
  // The last entry of the path (-1 while it has none).
  int LastIteration() const { return source_.PointCount() - 1; }
  // The whole path the plot draws.
  const TrajectorySource& Source() const { return source_; }
  // The current point's ring and the method's marks (on at first).
  void SetReplayHighlight(bool on) { replay_.highlight = on; }
  // What the method did at each iteration; null: nothing. Stays the
  // caller's.
  void SetReplayMarks(const ReplayMarks* marks) { marks_.source = marks; }
  // The replay bar's check item (unchecked at first: the page as ever); a
  // window adds it to its settings menu. Unchecked, the path is whole.
  QAction* ReplayItem() const { return miReplay; }
  // A run starts: the replay back at the end.
  void ResetReplay();
  // The log's line of an iteration, shown under the bar (empty: none).
  void SetIterationLines(std::function<QString(int iteration)> lines) { iterationLines_ = std::move(lines); }

  // The picture as shown, saved and copied (PlotPicture): a picture that is
  // stale is drawn again first, as a press on the image draws it.
  const QImage& Picture() const override { return picture_.Image(); }
  bool HasPicture() const override;
  bool PreparePicture() override;
  void DrawPicture(QPainter& painter) const override;
  bool PictureAwaited() const override { return LevelLinesAwaited(); }
  const GraphConfig& Config() const { return config_; }
  bool PlotStale() const { return *plotStale_; }
  void SetPlotStale(bool stale) { *plotStale_ = stale; }
  // The last picture's axes and the drawing flags.
  GraphView View() const { return {view_.Axes(), flags_}; }
  bool Drawing() const override { return flags_.drawing; }
  // The mouse interaction, as the last event left it.
  const GraphDrag& Drag() const { return interaction_->Drag(); }
  // A bound edit has the focus (the keyboard zoom waits).
  bool BoundEditFocused() const;

  // The controls a window places in its bottom panel (sbDrawGraph,
  // sbZoomGraph) or shares with another plot (the read-out lblX1 and
  // lblX2, and HideXTimer, which hides them when the cursor has left every
  // panel of RegisterReadoutPanel). The other controls are found by their
  // object names.
  QToolButton* DrawButton() const { return sbDrawGraph; }
  QToolButton* ZoomButton() const { return sbZoomGraph; }
  QLabel* ReadoutLabelX() const { return readout_->LabelX(); }
  QLabel* ReadoutLabelY() const { return readout_->LabelY(); }
  QTimer* ReadoutTimer() const { return readout_->Timer(); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  // The picture's menu from the keyboard, or a right click beside the image.
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  void BuildControls();
  void ReplayItemClick();
  void ReplayMoved(int iteration);
  // DrawGraph with the choice of showing a failure or throwing it.
  void Draw(bool autoFit, bool reportFailure) override;
  // The queued call of RedrawAfterResize.
  void StartRequestedDrawing();
  // The picture: its bounds, frame, scales and layers; throws on failure.
  void Render(bool autoFit);
  void OpenPictureMenu(const QPoint& globalPos) override;
  long double Accuracy() const override;
  std::string NumberFormat() const override;

  // The page's own controls, under their object names; the parts make
  // the others.
  QWidget* pnlGraph = nullptr;
  GraphImage* imgGraph = nullptr;
  QToolButton* sbDrawGraph = nullptr;
  QToolButton* sbZoomGraph = nullptr;
  QAction* miReplay = nullptr;
  ReplayBar* replayBar_ = nullptr;
  std::function<QString(int)> iterationLines_;
  // A move of the bar waits for its queued drawing.
  bool replayQueued_ = false;
  // A left press that has not moved: its release on a marker jumps there.
  std::optional<QPoint> leftClick_;

  GraphConfig config_;
  const TrajectorySource& source_;
  GraphHooks hooks_;
  bool ownPlotStale_ = false;
  bool* plotStale_ = &ownPlotStale_;
  DrawingFlags flags_;
  bool graphPageShown_ = false;
  // RedrawAfterResize's state: a call queued, a request during a drawing.
  bool drawingQueued_ = false;
  bool drawAfterDrawing_ = false;

  PlotView view_;
  LayeredPicture picture_;
  // The picture's layers, bottom first.
  std::unique_ptr<LevelLinesLayer> levels_;
  BackgroundLayer background_;
  const compare::KeptRuns* keptRuns_ = nullptr;
  EarlierPathsLayer earlier_;
  ReplayPosition replay_;
  ReplayedPath replayedPath_{source_, replay_};
  PathLayer path_;
  // The marks handed in, or none.
  struct HandedMarks final : ReplayMarks {
    const ReplayMarks* source = nullptr;
    std::vector<ReplayMark> MarksAt(int iteration) const override {
      return source ? source->MarksAt(iteration) : std::vector<ReplayMark>{};
    }
  } marks_;
  ReplayLayer replayLayer_{replayedPath_, replay_, marks_};
  LabelledMarkersLayer markers_;
  LegendLayer legend_;

  BoundEdits* edits_ = nullptr;
  FocusCatcher* catcher_ = nullptr;
  std::unique_ptr<PointOptions> points_;
  std::unique_ptr<CursorReadout> readout_;
  std::unique_ptr<PlotInteraction> interaction_;
};

}  // namespace veltrane::plot
