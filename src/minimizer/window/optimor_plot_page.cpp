// SPDX-License-Identifier: GPL-3.0-or-later
// The window's side of the trajectory plot: the page with its options menu
// and the comparison's items, and the plot's part of a run's start (the
// frame does the rest).
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "minimizer/optimor_level_objective.h"
#include "minimizer/optimor_stored_settings.h"
#include "minimizer/window/optimor_data_page.h"
#include "minimizer/window/optimor_trajectory.h"
#include "minimizer/window/optimor_window.h"
#include "shell/frame/program_kit.h"
#include "shell/frame/progress_panel.h"
#include "shell/frame/run_comparison.h"
#include "shell/frame/window_frame.h"
#include "shell/plot/plot_picture.h"
#include "shell/plot/trajectory_plot.h"
#include "shell/ui/guarded.h"
#include "shell/ui/log_view.h"
#include "shell/ui/object_names.h"

namespace veltrane::minimizer {

void TfrmOptimor::BuildPlotPage(const frame::ProgramKit& kit) {
  plotSource_ = std::make_unique<OptimorTrajectory>(state_);
  plot::GraphHooks hooks;
  hooks.accuracy = [this] { return settings_.accuracy; };
  hooks.numberFormat = [this] { return settings_.numberFormat; };
  hooks.plotStale = &state_.plotStale;
  hooks.running = [this] { return state_.running; };
  // A run cannot start during a drawing.
  hooks.enableExtraControls = [this](bool enabled) {
    btnCalc->setEnabled(enabled);
    if (comparison_ != nullptr) comparison_->EnableCommands(enabled);
  };
  hooks.showProgress = [this](bool visible) { ShowProgress(visible); };
  hooks.autoScale = [this] { return miAutoScale->isChecked(); };
  hooks.bigPoints = [this] { return miBigPoints->isChecked(); };
  hooks.showNumbersDefault = [this] { return miShowNumbersDef->isChecked(); };
  plot_ = new plot::TrajectoryPlot(kit.graph, *plotSource_, std::move(hooks), tsGraph);
  frame_->AddTrajectoryPlot(plot_, tsGraph);
  // The level lines' item follows the big points.
  QAction* levelLines = plot_->LevelLinesItem();
  miSettings->insertAction(miSettings->findChild<QMenu*>(QStringLiteral("miInitial"))->menuAction(), levelLines);
  miSettings->insertAction(miSettings->findChild<QMenu*>(QStringLiteral("miInitial"))->menuAction(),
                           plot_->ReplayItem());
  ui::ConnectGuarded(levelLines, &QAction::triggered, this,
                     [this, levelLines] { WriteBool(settings_keys::kLevelLines, levelLines->isChecked()); });
  // The comparison's items end the settings menu.
  comparison_ = new frame::RunComparison(
      this, *plot_, kit.comparisonItems,
      {.compareRunsChanged = [this](bool checked) { WriteBool(settings_keys::kCompareRuns, checked); },
       .compareMethods = [this] { miCompareMethodsClick(); }});
  comparison_->AddItems(miSettings);
  // The picture's save item follows the result's.
  pictures_ = new plot::PictureCommands(this, PageControl, kit.graph.picture);
  pictures_->AddPlotPage(tsGraph, *plot_);
  pictures_->AddSaveItem(miFile, miFile->findChild<QAction*>(QStringLiteral("miExport")));
}

void TfrmOptimor::BuildPlotOptionsMenu() {
  auto option = [this](const char* name, const QString& caption, const char* setting, QMenu* menu) {
    QAction* action = ui::Named(menu->addAction(caption), name);
    action->setCheckable(true);
    ui::ConnectGuarded(action, &QAction::triggered, this, [this, action, setting] {
      if (action == miShowNumbersDef) plot_->ShowNumbersDefaultChanged(action->isChecked());
      WriteBool(setting, action->isChecked());
    });
    return action;
  };
  namespace names = settings_keys;
  miAutoScale = option("miAutoScale", QStringLiteral("Подгонять график автоматически"), names::kAutoScale, miSettings);
  miBigPoints = option("miBigPoints", QStringLiteral("Большие точки"), names::kBigPoints, miSettings);
  QMenu* miInitial = ui::Named(miSettings->addMenu(QStringLiteral("Начальные установки")), "miInitial");
  miShowPointsDef = option("miShowPointsDef", QStringLiteral("Показывать точки"), names::kShowPoints, miInitial);
  miShowNumbersDef = option("miShowNumbersDef", QStringLiteral("Нумеровать точки"), names::kShowNumbers, miInitial);
  miAutoScale->setChecked(true);
  miShowPointsDef->setChecked(true);
}

// The level lines show the formula of the last run, over x1 and x2.
void TfrmOptimor::PlotLevelObjective() {
  if (tsData->VariableCount() != 2) {
    plot_->ClearLevelObjective();
    return;
  }
  const std::string& formula = ceFunction.Formula();
  plot_->SetLevelObjective(FormulaLevelObjective(formula, VariableNames(2)), formula);
}

// The plot's buttons off and its read-out hidden for the run.
void TfrmOptimor::PlotBeforeRun() {
  plot_->DrawButton()->setEnabled(false);
  plot_->ZoomButton()->setEnabled(false);
  plot_->HideReadout();
  plot_->ResetReplay();
}

}  // namespace veltrane::minimizer
