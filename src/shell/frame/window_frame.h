// SPDX-License-Identifier: GPL-3.0-or-later
// WindowFrame: what both main windows are assembled in, as their central
// widget "pnlClient": the page control above the bottom panel pnlBottom,
// which holds the calculate button at its right end, the trajectory plot's
// two buttons left of it, and at its left the progress display or, in its
// place, the plot's cursor read-out. With them come the parts of a window
// that follow from that frame: the result log's page, the layout on every
// resize, the page changes as the log and the plot see them, the order of
// the close checks and the steps after a run's time line. What differs
// between the programs is data (WindowFrameTexts, the plot's GraphConfig).
//
// The pages are added in order; the first one is the input page.
#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "shell/frame/comparison_model.h"
#include "shell/search/replay_record.h"

class QMainWindow;
class QPushButton;
class QTabWidget;

namespace veltrane::plot {
class TrajectoryPlot;
}
namespace veltrane::ui {
class LogHost;
class LogView;
}  // namespace veltrane::ui

namespace veltrane::compare {
struct ComparisonTable;
}

namespace veltrane::frame {

class RecordMarks;

class ComparisonPage;
class ProgressPanel;

struct WindowFrameTexts {
  QString calculate;                 // btnCalc while idle
  QString stop;                      // btnCalc during a run
  QString speedSuffix;               // after the number of lblSpeed
  QString logCopy;                   // the log's context menu
  QString logSelectAll;              // the same menu's other item
  ComparisonPageTexts comparison{};  // the comparison page (the program kit's)
};

// What a window does at its first show and when it is asked to close.
struct WindowHandlers {
  std::function<void()> formShow;       // FormShow: the stored inputs, once, at the first show
  std::function<bool()> running;        // a run is in progress (the close is refused)
  std::function<void()> stopRun;        // asks the run to stop, as a second press of btnCalc does
  std::function<void()> writeSettings;  // what every close request writes
  std::function<void()> formClose;      // FormClose's own part: the window closes
};

// The steps after a run's time line, the same in both programs.
struct RunEnd {
  ui::LogHost* log = nullptr;        // the run's host, whose update batch closes
  bool drawable = true;              // the run lets the trajectory plot's draw button on
  bool autoScale = true;             // miAutoScale: the redraw after the run fits the picture
  bool autoSave = false;             // miAutoSave: the save offer follows
  std::function<void()> ownSteps;    // the window's own, after the page switch (its copy command)
  std::function<void()> saveResult;  // the result-saving command
  std::vector<QString> reports;      // failures of the steps after the search, in error reports
};

class WindowFrame : public QWidget {
  Q_OBJECT
 public:
  // Becomes `window`'s central widget.
  WindowFrame(WindowFrameTexts texts, QMainWindow* window);
  ~WindowFrame() override;

  // A page named `name` at the end of the page control.
  QWidget* AddPage(const char* name, const QString& caption);
  // The input page, a class of the window's own, there (first); Tab goes on
  // from its `lastControl` to btnCalc below it.
  void AddInputPage(QWidget* page, const QString& caption, QWidget* lastControl);
  // memoResult filling `page`, read-only in the window's colour with its
  // scroll bar always shown; after a run it shows the log's end (at once,
  // or when its page is next shown, a hidden page having a stale size).
  ui::LogView* AddResultLog(QWidget* page);
  // The trajectory plot filling `page`; its buttons and its read-out move
  // into the bottom panel. The page shows and hides the plot, and the
  // layout and the run's end include it.
  void AddTrajectoryPlot(plot::TrajectoryPlot* plot, QWidget* page);
  // The record of the last run of two variables, kept until the next run
  // (the window's host hands it to the methods); the plot's replay draws
  // its marks.
  search::ReplayRecord& Record() { return record_; }
  // `content` filling `page` (the window's own plot pages).
  static void FillPage(QWidget* page, QWidget* content);
  // `shown` runs when `page` becomes the current page, `hidden` when it is
  // left; every hidden of the page left runs before the shown of the next.
  void WatchPage(QWidget* page, std::function<void()> shown, std::function<void()> hidden);

  // The comparison page, present while there is a table: added after the
  // pages there are when `table` appears, its rows anew (the user's sort
  // kept) while it stays; null: the page goes, and when it was the current
  // page the result page becomes current. The page is not made current.
  void ShowComparison(const compare::ComparisonTable* table);
  // The page, also while it is not in the page control; null until the
  // first table.
  ComparisonPage* Comparison() const { return comparison_; }
  // `changed` runs with the page when it becomes the current page and with
  // null when it is left, or goes: the run menus' export follows it
  // (RunMenus::SetExportPage).
  void WatchComparison(std::function<void(const ComparisonPage* shown)> changed);

  // btnCalc's caption: the stop caption during a run.
  void ShowRunning(bool running);

  // From now on the frame answers the window's show and close events:
  // the first show runs formShow; a close request runs CloseQuery and, when
  // the window may close, WindowClosing and formClose. Each runs guarded.
  void HandleWindowEvents(WindowHandlers handlers);

  // FormCloseQuery's order: the window may close unless the plot is drawing
  // (which asks whether to stop it; the window stays this time) or a run is
  // in progress (refused without a word); then, whatever was decided,
  // `writeSettings` runs, its failure reported once, never keeping the
  // window from closing. True when the window may close.
  bool CloseQuery(bool running, const std::function<void()>& writeSettings);
  // FormClose's part: no drawing starts any more.
  void WindowClosing();

  // A run or a drawing is under way (a close would not close the window).
  bool Busy() const;
  // Asks a run and a drawing under way to stop at their next check.
  void StopActivity();

  // After the time line, in this order, each step whatever the one before
  // it did: the log shown from its end and its batch closed; the reports,
  // each in its error report; the input page left for the result page; the window's own steps; the trajectory plot
  // marked stale (its draw button on when `drawable`) and, on its page, its
  // buttons shown and the picture redrawn; the save offer.
  void FinishRun(const RunEnd& end);

  QTabWidget* PageControl() const { return pageControl_; }
  QWidget* BottomPanel() const { return pnlBottom; }
  QPushButton* CalcButton() const { return btnCalc; }
  ProgressPanel* Progress() const { return progress_; }
  QWidget* InputPage() const;
  QWidget* ResultPage() const { return resultPage_; }
  QWidget* GraphPage() const { return graphPage_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct PageWatch {
    QWidget* page;
    std::function<void()> shown;
    std::function<void()> hidden;
  };
  // FormResize: the pages and the panel, then 1. the plot page's layout,
  // 2. the buttons from the right, 3. where the plot's buttons show, 4. its
  // stale picture redrawn where it shows.
  void Layout();
  void PageControlChange();

  WindowFrameTexts texts_;
  QTabWidget* pageControl_ = nullptr;
  QWidget* pnlBottom = nullptr;
  QPushButton* btnCalc = nullptr;
  ProgressPanel* progress_ = nullptr;
  ui::LogView* memoResult = nullptr;
  plot::TrajectoryPlot* plot_ = nullptr;
  search::ReplayRecord record_;
  std::unique_ptr<RecordMarks> marks_;
  QWidget* resultPage_ = nullptr;
  QWidget* graphPage_ = nullptr;
  ComparisonPage* comparison_ = nullptr;
  std::function<void(const ComparisonPage*)> comparisonChanged_;
  std::vector<PageWatch> watches_;
  WindowHandlers handlers_;
  bool shown_ = false;
  QWidget* shownPage_ = nullptr;  // the current page before the last change
  bool scrollLogWhenShown_ = false;
};

}  // namespace veltrane::frame
