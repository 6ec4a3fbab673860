// SPDX-License-Identifier: GPL-3.0-or-later
// ProcessPlot: Tunivar's transient-response page. It draws, after every
// run and on every resize, how the plant output answers a unit step with the
// typed controller setting (blue) and with the one the last search found
// (red), one simulation step per pixel column, on the grid, frame, axes and
// labels of the trajectory plot; and it shows the time and value under the
// cursor in the trajectory plot's read-out labels.
//
// The drawing is synchronous: it lets no events run. It never throws: a
// failure (a field that is not a number, a stop time that is not positive,
// a response beyond the double range) puts its message in the picture's
// place and, after a run, is reported once through the error report.
//
// Embedding, in outline (the window owns the task, the run state and the
// trajectory plot `graph`):
//
//   looptuner::ProcessHooks hooks;
//   hooks.readTask = [this] { ReadTask(InputTexts(), task_); return task_; };  // throws EConvertError
//   hooks.hasResult = [this] { return searchEnded_; };  // a search ended through its iteration checks
//   hooks.accuracy = [this] { return settings_.accuracy; };
//   hooks.numberFormat = [this] { return settings_.numberFormat; };
//   hooks.running = [this] { return state_.running; };
//   hooks.lblX1 = graph->ReadoutLabelX();  hooks.lblX2 = graph->ReadoutLabelY();
//   hooks.enableHideXTimer = [graph](bool on) { on ? graph->ReadoutTimer()->start() : graph->ReadoutTimer()->stop(); };
//   hooks.drawSize = [this] { return PageControl->currentWidget()->size(); };  // see ProcessHooks::drawSize
//   process = new looptuner::ProcessPlot(std::move(hooks), tsProcess);
//   layout->addWidget(process);  // fills the page
//   graph->RegisterReadoutPanel(process->pnlProcess);
//   // EnableGraph's extra control: imgProcess, off during runs and trajectory drawings:
//   //   graphHooks.enableExtraControls = [this](bool on) { process->imgProcess->setEnabled(on); };
//   // MarkPlotsStale: graph->WriteOverPicture(ProcessPlot::kStaleNoticeX, ProcessPlot::kStaleNoticeY,
//   //                                         ProcessPlot::StaleNotice(), plot::kMaroon);
//   //                 process->WriteStaleNotice();
//   // After the verdict of every run: process->DrawProcess();  (then the time line, whatever it returned)
//   // Page change: process->tsProcessShow() / tsProcessHide() as tsProcess is shown or left.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "looptuner/process_plot_math.h"
#include "looptuner/tuning.h"
#include "shell/plot/plot_picture.h"

class QLabel;

namespace veltrane::plot {
class PlotCanvas;
class GraphImage;
}  // namespace veltrane::plot

namespace veltrane::looptuner {

// What the plot reads of the window, and where it acts on it. Only
// readTask is required; the comment says what an empty hook means.
// A setting of the search's path and its iteration.
struct ReplayedSetting {
  int iteration = 0;
  long double Kp = 0, Tp = 0;
};

// A further setting's response drawn beside the two (a tuning rule's):
// its setting (none: only its legend shows, saying it has none), its
// legend's text and its colour.
struct ExtraResponse {
  std::optional<ControllerSetting> setting;
  QString legend;
  QRgb colour = 0;
};

struct ProcessHooks {
  // ReadTask: the input page read into the window's task record, which is
  // returned. Throws the conversion error of a field that is not a number.
  std::function<TuningTask()> readTask;
  // KpOpt and TpOpt hold a result: some search has ended through its
  // iteration checks (empty: false, only the typed setting is drawn).
  std::function<bool()> hasResult;
  std::function<long double()> accuracy;      // SearchSettings.accuracy (empty: 0)
  std::function<std::string()> numberFormat;  // SearchSettings.numberFormat (empty: "0.000")
  std::function<bool()> running;              // RunState.running (empty: false)
  // The read-out labels the trajectory plot uses (null: no read-out).
  QLabel* lblX1 = nullptr;
  QLabel* lblX2 = nullptr;
  // Starts or stops the trajectory plot's HideXTimer (empty: nothing).
  std::function<void(bool enabled)> enableHideXTimer;
  // The error report after a run (empty: ui::ShowErrorReport).
  std::function<void(const QString& message)> reportError;
  // The size to draw at: that of the tab widget's page rectangle, which is
  // the current page's size (Qt lays out only the shown page; a hidden one
  // keeps the size it last had). Empty: this widget's own size.
  std::function<QSize()> drawSize;
  // The setting of the iteration the trajectory plot's replay shows, drawn
  // in red in place of the found one (empty, or none: the found one).
  std::function<std::optional<ReplayedSetting>()> replayed;
  // The further responses for the task as the drawing read it, under the
  // two, each with its legend line under theirs; the value axis holds them
  // (empty, or none: the two alone, the picture as ever).
  std::function<std::vector<ExtraResponse>(const TuningTask& task)> extraResponses;
};

class ProcessPlot : public QWidget, public plot::PlotPicture {
  Q_OBJECT
 public:
  explicit ProcessPlot(ProcessHooks hooks, QWidget* parent = nullptr);
  ~ProcessPlot() override;

  // Draws the responses for the input page as it is now. True when they
  // were drawn; false when the area is too small for a plot area (nothing
  // changes) or when the drawing failed, which was then reported.
  bool DrawProcess();
  // The replay moved: the responses drawn again, a failure into the
  // picture only (the run reported it).
  void FollowReplay();
  // The further responses asked for have changed: a picture there is drawn
  // again (a failure into the picture only); during a run the run's end
  // draws.
  void ExtraResponsesChanged();
  // pnlProcess changed size: once a picture exists, redraw at the new size
  // (a failure goes into the picture, no box); during a run, the stale
  // notice again.
  void pnlProcessResize();
  // The page becomes visible or is left: HideXTimer on, or off with the
  // read-out hidden.
  void tsProcessShow();
  void tsProcessHide();
  // The cursor over image pixel (x, y): the read-out, hidden left of the
  // plot area; nothing before the first picture or while the image is off.
  void imgProcessMouseMove(int x, int y);

  // "* Графік втратив актуальність" in maroon at (70, 3) over the picture
  // as it stands (over white before the first picture): MarkPlotsStale's part.
  void WriteStaleNotice();
  static QString StaleNotice();
  static constexpr int kStaleNoticeX = 70;
  static constexpr int kStaleNoticeY = 3;

  // The picture as shown, saved and copied (PlotPicture): one of responses,
  // not a failure's message, while no run is under way.
  const QImage& Picture() const override { return picture_; }
  bool HasPicture() const override;
  bool PreparePicture() override { return HasPicture(); }
  void DrawPicture(QPainter& painter) const override;
  // The last drawing of responses: its axes (scales 0 until one exists),
  // samples and ticks.
  const ProcessDrawing& LastDrawing() const { return drawing_; }
  // A drawing of responses exists (its axes have scales).
  bool DrawingExists() const { return drawing_.view.scaleT != 0 && drawing_.view.scaleY != 0; }
  const ProcessView& View() const { return drawing_.view; }
  // The further responses of the last drawing, each with its samples (none
  // where it has no setting or its loop failed).
  struct DrawnExtra {
    ExtraResponse response;
    std::vector<double> values;
  };
  const std::vector<DrawnExtra>& Extras() const { return extras_; }
  // The picture shows the message of a failed drawing in place of responses.
  bool ShowsFailure() const { return showsFailure_; }

  // Controls, under their object names: the white panel filling the page
  // and the image filling the panel.
  QWidget* pnlProcess = nullptr;
  plot::GraphImage* imgProcess = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  // The picture's menu: "Зберегти графік...", "Копіювати графік".
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  enum class OnFailure { kReport, kPictureOnly };
  bool Draw(OnFailure onFailure);
  void Paint(const ProcessDrawing& drawing, QSize size);
  // The further responses on `drawing`'s time axis, its value axis fitted
  // to them too when there are any.
  std::vector<DrawnExtra> SampleExtras(const TuningTask& task, int height, long double epsilon,
                                       ProcessDrawing& drawing) const;
  // Grid, ticks, frame, axes, labels, both responses and the legend
  // through `canvas`.
  void DrawResponses(plot::PlotCanvas& canvas, const ProcessDrawing& drawing) const;
  void PaintFailure(const QString& message, QSize size);
  // The picture white at `size`, its pixels reused when the size stays.
  void WhitePicture(QSize size);
  QSize DrawSize() const;
  void HideReadout();

  ProcessHooks hooks_;
  ProcessDrawing drawing_;
  std::vector<DrawnExtra> extras_;
  std::optional<int> replayedIteration_;  // that of the red curve of drawing_; none: the found setting
  QImage picture_;
  bool showsFailure_ = false;
};

}  // namespace veltrane::looptuner
