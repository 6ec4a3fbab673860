// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/frame/run_comparison.h"

#include <QAction>
#include <QMenu>
#include <QScopeGuard>

#include "shell/frame/run_menus.h"
#include "shell/frame/window_frame.h"
#include "shell/plot/kept_runs_layers.h"
#include "shell/plot/trajectory_plot.h"
#include "shell/ui/guarded.h"
#include "shell/ui/log_host.h"
#include "shell/ui/object_names.h"

namespace veltrane::frame {

// Decides which finished runs stay for comparison and tells the window when that set changes. A
// window reports each run through KeepRun, which either adds it or drops what was kept; RunSeries
// raises inSeries_ so that runs reported from its callback are added regardless of the check item.
// AddItems must come before both, as they read the check item. Additions and removals end in
// Changed, which updates the menu and emits the signal.
RunComparison::RunComparison(QWidget* window, plot::TrajectoryPlot& plot, ComparisonCaptions captions,
                             Handlers handlers)
    : QObject(window), window_(window), plot_(plot), captions_(std::move(captions)), handlers_(std::move(handlers)) {
  plot_.ShowKeptRuns(&runs_);
}

void RunComparison::AddItems(QMenu* menu) {
  menu->addSeparator();
  miCompareRuns = ui::Named(menu->addAction(captions_.compareRuns), "miCompareRuns");
  miCompareRuns->setCheckable(true);
  ui::ConnectGuarded(miCompareRuns, &QAction::triggered, window_, [this] {
    if (handlers_.compareRunsChanged) handlers_.compareRunsChanged(miCompareRuns->isChecked());
  });
  miClearComparison = ui::Named(menu->addAction(captions_.clear), "miClearComparison");
  ui::ConnectGuarded(miClearComparison, &QAction::triggered, window_, [this] { Clear(); });
  miCompareMethods = ui::Named(menu->addAction(captions_.compareMethods), "miCompareMethods");
  miCompareMethods->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_M));
  ui::ConnectGuarded(miCompareMethods, &QAction::triggered, window_, [this] {
    if (handlers_.compareMethods) handlers_.compareMethods();
  });
  // Applies a state set before the items existed, when EnableCommands could only record it.
  EnableCommands(commandsEnabled_);
}

void RunComparison::EnableCommands(bool enabled) {
  commandsEnabled_ = enabled;
  if (miCompareMethods == nullptr) return;
  miCompareMethods->setEnabled(enabled);
  miClearComparison->setEnabled(enabled && !runs_.Empty());
}

void RunComparison::ShowIn(WindowFrame& frame, RunMenus& menus) {
  // The frame is the connection's context, so the connection ends with it; `menus` is held by
  // reference and must outlive the callbacks.
  connect(this, &RunComparison::comparisonChanged, &frame, [this, &frame] { frame.ShowComparison(Comparison()); });
  frame.WatchComparison([&menus](const ComparisonPage* shown) { menus.SetExportPage(shown); });
}

void RunComparison::KeepRun(std::string_view task, const compare::ComparisonTable& empty, compare::ComparisonRow row,
                            const plot::TrajectorySource* path) {
  if (!inSeries_ && !miCompareRuns->isChecked()) {
    if (!runs_.Empty()) Forget();
    return;
  }
  // A null path gives an empty point list, but the row still joins the table.
  runs_.Add(task, empty, std::move(row), path != nullptr ? plot::KeepPath(*path) : std::vector<compare::PathPoint>{});
  Changed();
}

void RunComparison::RunSeries(std::span<const int> items, ui::LogHost& host,
                              const std::function<bool(int item)>& runMethod) {
  if (!miCompareRuns->isChecked()) Forget();
  inSeries_ = true;
  // Runs on a break and on an exception too; otherwise later single runs would keep joining and
  // the log would stay uncleared.
  const auto ended = qScopeGuard([&] {
    inSeries_ = false;
    host.SetClearsLog(true);
  });
  for (std::size_t i = 0; i < items.size(); ++i) {
    // Set before the run it concerns: three items give true, false, false.
    host.SetClearsLog(i == 0);
    if (!runMethod(items[i])) break;
  }
}

void RunComparison::Clear() {
  Forget();
  plot_.KeptRunsChanged();
}

void RunComparison::Forget() {
  // With nothing kept there is no change to announce, so no signal goes out.
  if (runs_.Empty()) return;
  runs_.Clear();
  Changed();
}

void RunComparison::Changed() {
  // Passing the stored flag back refreshes the clear item without enabling commands that are held
  // off during a run.
  EnableCommands(commandsEnabled_);
  emit comparisonChanged();
}

}  // namespace veltrane::frame
