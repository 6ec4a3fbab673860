// SPDX-License-Identifier: GPL-3.0-or-later
// The comparison of runs in a window: the settings menu's items
// "miCompareRuns" (checkable: while it is checked, the plot keeps the paths
// of the last runs of the same task), "miClearComparison" (on while runs
// are kept) and "miCompareMethods" (Ctrl+M: every method from the page's
// inputs one after another as one run, a series, which is a comparison
// whatever the check item says); the kept runs (compare::KeptRuns) that the
// trajectory plot shows and that a table page reads as a comparison table.
// What a window runs and what its task is stays the window's: it hands in
// each finished run and the steps of a series.
#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <span>
#include <string_view>

#include "shell/compare/kept_runs.h"

class QAction;
class QMenu;
class QWidget;

namespace veltrane::plot {
class TrajectoryPlot;
class TrajectorySource;
}  // namespace veltrane::plot
namespace veltrane::ui {
class LogHost;
}

namespace veltrane::frame {

class RunMenus;
class WindowFrame;

// What a program's items say (its frame::ProgramKit's comparison).
struct ComparisonCaptions {
  QString compareRuns;     // miCompareRuns: «Сравнивать запуски»
  QString clear;           // miClearComparison
  QString compareMethods;  // miCompareMethods
};

class RunComparison : public QObject {
  Q_OBJECT
 public:
  // The program's side of the items; an empty one does nothing. Each runs
  // guarded.
  struct Handlers {
    std::function<void(bool checked)> compareRunsChanged;  // store the check item
    std::function<void()> compareMethods;                  // the window's series (RunSeries)
  };
  // The kept runs show in `plot`, which outlives the comparison.
  RunComparison(QWidget* window, plot::TrajectoryPlot& plot, ComparisonCaptions captions, Handlers handlers);

  // The three items at the end of `menu`, after a separator.
  void AddItems(QMenu* menu);
  QAction* CompareRunsItem() const { return miCompareRuns; }
  QAction* ClearItem() const { return miClearComparison; }
  QAction* CompareMethodsItem() const { return miCompareMethods; }
  // The comparison's page in `frame` while runs are kept, and the export
  // of `menus` writing the page's table while the page shows.
  void ShowIn(WindowFrame& frame, RunMenus& menus);
  // The commands that must wait while a run or a drawing is under way.
  void EnableCommands(bool enabled);

  // A run has ended (its time line written) on the task `task`, with its
  // row and its path (null: a task the plot does not show). Inside a
  // series, and while the check item is checked, it joins the comparison
  // (another task's starting a new one, with the columns of `empty`);
  // otherwise the comparison ends.
  void KeepRun(std::string_view task, const compare::ComparisonTable& empty, compare::ComparisonRow row,
               const plot::TrajectorySource* path);
  // A series: `runMethod(item)` for each of `items` in turn, until one
  // returns false (an input error, a stop). The log is cleared by the first
  // run only, so that it holds each run's log one after another. With the
  // check item off the series begins a comparison of its own.
  void RunSeries(std::span<const int> items, ui::LogHost& host, const std::function<bool(int item)>& runMethod);
  bool InSeries() const { return inSeries_; }
  // miClearComparison's command: no run kept, the plot drawn again.
  void Clear();
  // The kept runs are no longer those the plot's store shows (a run
  // abandoned by an error): none kept.
  void Forget();

  // The kept runs as a comparison table, the oldest first; null while none
  // is kept.
  const compare::ComparisonTable* Comparison() const { return runs_.Empty() ? nullptr : &runs_.Table(); }
  const compare::KeptRuns& Runs() const { return runs_; }

 signals:
  // The kept runs, and so Comparison(), have changed.
  void comparisonChanged();

 private:
  void Changed();

  QWidget* window_;
  plot::TrajectoryPlot& plot_;
  ComparisonCaptions captions_;
  Handlers handlers_;
  compare::KeptRuns runs_;
  bool inSeries_ = false;
  bool commandsEnabled_ = true;
  QAction* miCompareRuns = nullptr;
  QAction* miClearComparison = nullptr;
  QAction* miCompareMethods = nullptr;
};

}  // namespace veltrane::frame
