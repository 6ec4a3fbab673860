// TTrajectoryPlot: the trajectory plot page of the programs. It holds the
// plot's controls, draws the path of the last search from a
// TrajectorySource, and handles panning, rubber-band zoom, the cursor
// read-out, the bound edits, the point options, the keyboard zoom of a
// program that has it and the close question during a drawing.
//
// A window embeds it as the content of its plot page, moves sbDrawGraph,
// sbZoomGraph, lblX1 and lblX2 (DrawButton, ZoomButton, ReadoutLabelX,
// ReadoutLabelY) into its bottom panel, and calls the entry points below
// from its own handlers. What differs between the programs is in
// GraphConfig, which each program hands in; what the plot reads of the
// program is in GraphHooks. The
// plot's state is its own: a window changes it through the calls below.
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
//   graph = new plot::TTrajectoryPlot(kit.graph, path_, hooks, tsGraph);  // the program's info::ProgramKit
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
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "shell/plot/level_lines.h"
#include "shell/plot/plot_math.h"
#include "shell/plot/plot_picture.h"

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class QToolButton;

namespace veltrane::plot {

class LevelLinePasses;
struct MadeLevelLines;
class PlotCanvas;
class TGraphImage;

// What differs between the programs' plots: their captions and texts, and
// which of the plot's behaviours each has.
struct GraphConfig {
  QString readoutPrefixX;                  // before the read-out's first coordinate: "x1 = "
  QString readoutPrefixY;                  // before its second: "x2 = "
  QString showPointsCaption;               // cbShowPoints
  QString showNumbersCaption;              // cbShowNumbers
  QString drawCaption;                     // sbDrawGraph
  QString zoomCaption;                     // sbZoomGraph
  QString drawHint;                        // sbDrawGraph's hint
  QString zoomHint;                        // sbZoomGraph's hint
  QString closeQuestion;                   // asked when the window closes during a drawing
  QString closeCaption;                    // that question's caption
  bool enterRedraws = true;                // Enter in a bound edit: redraw (else focus the catcher)
  bool keyboardZoom = false;               // "+" and "-" zoom about the origin
  int buttonsMinWindowWidth = 0;           // the plot buttons show only on a window at least this wide
  bool showPointsResetsNumbers = true;     // cbShowPointsClick resets cbShowNumbers to its default
  bool bigPointsOption = true;             // the big-points option exists
  bool pageChangeSwitchesProgress = true;  // leaving the page shows the progress of a run
  bool calcStopsDrawing = false;           // btnCalc during a drawing stops it and runs after it
  QString levelLinesCaption;               // miLevelLines, the check item of the level lines
  PictureTexts picture;                    // the picture's save and copy commands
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
  std::function<bool()> autoScale;                 // miAutoScale checked (empty: true)
  std::function<bool()> bigPoints;                 // miBigPoints checked (empty: false)
  std::function<bool()> showNumbersDefault;        // miShowNumbersDef checked (empty: false)
  // One pass of pending events (empty: QCoreApplication::processEvents).
  std::function<void()> processEvents;
  // The widget under the mouse cursor (empty: QApplication::widgetAt).
  std::function<QWidget*()> widgetUnderCursor;
};

// The display of the trajectory, what a drawing's last pass found.
struct PathStyle {
  bool showPoints = false;   // cbShowPoints
  bool showNumbers = false;  // cbShowPoints and cbShowNumbers
  bool bigPoints = false;    // miBigPoints (bigPointsOption)
  friend bool operator==(const PathStyle&, const PathStyle&) = default;
};

class TTrajectoryPlot : public QWidget, public PlotPicture {
  Q_OBJECT
 public:
  // `source` stays owned by the caller and must outlive the plot.
  TTrajectoryPlot(GraphConfig config, const TrajectorySource& source, GraphHooks hooks, QWidget* parent = nullptr);
  ~TTrajectoryPlot() override;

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
  // btnCalcClick's step 2 with calcStopsDrawing: during a drawing, ask it
  // to stop and run afterwards; true when the press is taken that way.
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

  // Level lines behind the path. The objective of the last run, named by
  // `identity`: the same identity is the same objective, whose lines made
  // already serve a picture of the same bounds and size again. Each picture
  // wants the lines over its bounds while miLevelLines is checked; they are
  // made on worker threads while the path is drawn, and added under it when
  // they are ready, also in the middle of a drawing (a picture whose lines
  // are ready first gets them before its grid). None: no lines.
  void SetLevelObjective(LevelObjective objective, std::string identity);
  void ClearLevelObjective();
  // miLevelLines: checkable, checked at first; a window adds it to its
  // settings menu and stores its state. A change redraws the picture.
  QAction* LevelLinesItem() const { return miLevelLines; }
  void miLevelLinesClick();
  // The lines in the picture now (null while it has none).
  const LevelLines* PictureLevelLines() const;
  // The picture waits for the lines a pass is making.
  bool LevelLinesAwaited() const { return levelsAwaited_; }

  // The picture as shown, saved and copied (PlotPicture): a picture that is
  // stale is drawn again first, as a press on the image draws it.
  const QImage& Picture() const override { return picture_; }
  bool HasPicture() const override;
  bool PreparePicture() override;
  void DrawPicture(QPainter& painter) const override;
  const GraphConfig& Config() const { return config_; }
  bool PlotStale() const { return *plotStale_; }
  void SetPlotStale(bool stale) { *plotStale_ = stale; }
  // The last picture's axes and the drawing flags.
  const GraphView& View() const { return view_; }
  bool Drawing() const { return view_.drawing; }
  // The mouse interaction, as the last event left it.
  const GraphDrag& Drag() const { return drag_; }
  // A bound edit has the focus (the keyboard zoom waits).
  bool BoundEditFocused() const { return boundEditFocused_; }

  // The controls a window places in its bottom panel (sbDrawGraph,
  // sbZoomGraph) or shares with another plot (the read-out lblX1 and
  // lblX2, and HideXTimer, which hides them when the cursor has left every
  // panel of RegisterReadoutPanel). The other controls are found by their
  // object names.
  QToolButton* DrawButton() const { return sbDrawGraph; }
  QToolButton* ZoomButton() const { return sbZoomGraph; }
  QLabel* ReadoutLabelX() const { return lblX1; }
  QLabel* ReadoutLabelY() const { return lblX2; }
  QTimer* ReadoutTimer() const { return HideXTimer; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  // The picture's menu from the keyboard, or a right click beside the image.
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  // What the picture shows, to draw it again: its axes, the label passes'
  // tolerance, and how far the trajectory pass went in which style.
  struct DrawnPicture {
    bool exists = false;
    PlotAxes axes;
    long double rangeX = 0, rangeY = 0, epsilon = 0;
    int points = 0;                                 // entries 0 .. points - 1 went through the pass
    std::vector<std::pair<int, PathStyle>> styles;  // the style from each entry on, the first from 0
  };

  void BuildControls();
  QLineEdit* MakeBoundEdit(const char* name, bool rightAligned);
  // DrawGraph with the choice of showing a failure or swallowing it.
  void Draw(bool autoFit, bool reportFailure);
  // The queued call of RedrawAfterResize.
  void StartRequestedDrawing();
  // Steps 3 to 16 of a drawing; throws on failure.
  void Render(bool autoFit);
  void DrawTrajectory(PlotCanvas& canvas);
  PathStyle CurrentStyle() const;
  void LetEventsRun(PlotCanvas& canvas);
  // The four bound edits are empty: nothing has been drawn or typed yet.
  bool NoBoundsYet() const;
  // A white picture of that size, at the window's resolution.
  void NewPicture(int width, int height);
  void WriteBounds(long double minX, long double maxX, long double minY, long double maxY,
                   const std::function<std::string(long double)>& format);
  void FocusNullsizeButton();
  bool CursorOverReadoutPanel() const;
  long double Accuracy() const;
  std::string NumberFormat() const;
  // Step 7's part for the level lines: the lines of this picture's bounds
  // drawn at once when they are at hand, else asked of a pass, the
  // picture's white interiors and text boxes then marked in `canvas`.
  void BeginLevelLines(PlotCanvas& canvas);
  // A pass ended (the queued call from its worker, which a drawing's event
  // pass may deliver).
  void LevelPassEnded(std::uint64_t pass);
  // The lines under what the picture holds; `afterDrawing`: the marked
  // white stays white.
  void MergeIntoPicture(std::shared_ptr<const MadeLevelLines> lines, bool afterDrawing);

  // Controls, under their object names.
  QWidget* pnlGraph = nullptr;
  TGraphImage* imgGraph = nullptr;
  QLineEdit* edMinX = nullptr;
  QLineEdit* edMaxX = nullptr;
  QLineEdit* edMinY = nullptr;
  QLineEdit* edMaxY = nullptr;
  QCheckBox* cbShowPoints = nullptr;
  QCheckBox* cbShowNumbers = nullptr;
  QPushButton* btnNullsizeButton = nullptr;
  QToolButton* sbDrawGraph = nullptr;
  QToolButton* sbZoomGraph = nullptr;
  QLabel* lblX1 = nullptr;
  QLabel* lblX2 = nullptr;
  QTimer* HideXTimer = nullptr;
  QAction* miLevelLines = nullptr;

  GraphView view_;
  GraphDrag drag_;
  bool boundEditFocused_ = false;
  GraphConfig config_;
  const TrajectorySource& source_;
  GraphHooks hooks_;
  bool ownPlotStale_ = false;
  bool* plotStale_ = &ownPlotStale_;
  QImage picture_;
  std::vector<QWidget*> readoutPanels_;
  bool graphPageShown_ = false;
  bool nullsizeEntered_ = false;

  DrawnPicture drawn_;
  // RedrawAfterResize's state: a call queued, a request during a drawing.
  bool drawingQueued_ = false;
  bool drawAfterDrawing_ = false;
  // A right press on the image that may still become a click (the menu).
  bool rightClick_ = false;
  QPoint rightPress_;

  // The level lines: the passes, and what the picture has of them.
  std::unique_ptr<LevelLinePasses> levelPasses_;
  LevelRequest pictureRequest_;                          // the lines it wants
  bool levelsAwaited_ = false;                           // a pass is making them
  std::shared_ptr<const MadeLevelLines> pictureLevels_;  // the lines it holds
  std::vector<std::uint8_t> keepWhite_;                  // its white that the lines leave alone
  PlotCanvas* drawingCanvas_ = nullptr;                  // the drawing's, while it runs
};

}  // namespace veltrane::plot
