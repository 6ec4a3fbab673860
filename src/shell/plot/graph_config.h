// SPDX-License-Identifier: GPL-3.0-or-later
// What a program hands its trajectory plot (TrajectoryPlot): GraphConfig,
// the captions, texts and behaviours in which the programs' plots differ,
// a part of it for each part of the plot; GraphHooks, what the plot reads of
// the program and where it acts on it.
#pragma once

#include <QString>
#include <functional>
#include <string>

#include "shell/plot/cursor_readout.h"
#include "shell/plot/kept_runs_layers.h"
#include "shell/plot/plot_interaction.h"
#include "shell/plot/plot_picture.h"
#include "shell/plot/point_options.h"
#include "shell/plot/replay_bar.h"

class QWidget;

namespace veltrane::plot {

// The plot's page: its two buttons and what its page changes do.
struct PlotPageConfig {
  QString drawCaption;                     // sbDrawGraph
  QString zoomCaption;                     // sbZoomGraph
  QString drawHint;                        // sbDrawGraph's hint
  QString zoomHint;                        // sbZoomGraph's hint
  int buttonsMinWindowWidth = 0;           // the plot buttons show only on a window at least this wide
  bool pageChangeSwitchesProgress = true;  // leaving the page shows the progress of a run
};

// What a drawing under way answers.
struct DrawingConfig {
  QString closeQuestion;          // asked when the window closes during a drawing
  QString closeCaption;           // that question's caption
  bool calcStopsDrawing = false;  // btnCalc during a drawing stops it and runs after it
};

// What differs between the programs' plots: their captions and texts, and
// which of the plot's behaviours each has, part by part.
struct GraphConfig {
  PlotPageConfig page;            // the plot buttons, the page's events
  PointOptionsConfig points;      // cbShowPoints and cbShowNumbers (PointOptions)
  ReadoutConfig readout;          // lblX1 and lblX2 (CursorReadout)
  InteractionConfig interaction;  // Enter in a bound edit, the keyboard zoom (PlotInteraction)
  DrawingConfig drawing;          // the close question, btnCalc during a drawing
  QString levelLinesCaption;      // miLevelLines, the check item of the level lines (LevelLinesLayer)
  PictureTexts picture;           // the picture's save and copy commands
  KeptRunsTexts keptRuns;         // the legend and notice of a comparison's kept runs
  ReplayBarTexts replay;          // the replay bar under the plot and its item
};

// What the plot reads of the program, and where it acts on the program.
// Every hook may stay empty; the comment says what an empty one means.
struct GraphHooks {
  std::function<long double()> accuracy;      // SearchSettings.accuracy (empty: 0)
  std::function<std::string()> numberFormat;  // SearchSettings.numberFormat (empty: "0.000")
  bool* plotStale = nullptr;                  // RunState.plotStale (null: a flag of the plot's own)
  std::function<bool()> running;              // RunState.running (empty: false)
  // Controls beyond the plot's own that a drawing disables: the window's
  // btnCalc, say, or another plot's picture.
  std::function<void(bool enabled)> enableExtraControls;
  std::function<void(bool visible)> showProgress;  // the window's ShowProgress (pageChangeSwitchesProgress)
  std::function<void()> startRun;                  // the run a press of btnCalc deferred (calcStopsDrawing)
  std::function<void()> drawingFinished;           // after every drawing that started
  std::function<void()> replayMoved;               // the replay shows another iteration, or the end
  std::function<bool()> autoScale;                 // miAutoScale checked (empty: true)
  std::function<bool()> bigPoints;                 // miBigPoints checked (empty: false)
  std::function<bool()> showNumbersDefault;        // miShowNumbersDef checked (empty: false)
  // One pass of pending events (empty: QCoreApplication::processEvents).
  std::function<void()> processEvents;
  // The widget under the mouse cursor (empty: QApplication::widgetAt).
  std::function<QWidget*()> widgetUnderCursor;
};

}  // namespace veltrane::plot
