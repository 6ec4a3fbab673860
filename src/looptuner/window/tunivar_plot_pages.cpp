// SPDX-License-Identifier: GPL-3.0-or-later
// The window's side of its two plots: the trajectory page and the transient
// page with what each reads of the window, the stale notices, and the
// keyboard zoom the window sees before its controls; and the settings
// comparison page with the rules' items that show them in both plots.
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QTabWidget>
#include <QTimer>

#include "looptuner/tunivar_stored_settings.h"
#include "looptuner/window/process_plot.h"
#include "looptuner/window/tunivar_data_page.h"
#include "looptuner/window/tunivar_rule_marks.h"
#include "looptuner/window/tunivar_settings_page.h"
#include "looptuner/window/tunivar_trajectory.h"
#include "looptuner/window/tunivar_window.h"
#include "shell/frame/program_kit.h"
#include "shell/frame/run_comparison.h"
#include "shell/frame/run_menus.h"
#include "shell/frame/window_frame.h"
#include "shell/plot/graph_image.h"
#include "shell/plot/plot_picture.h"
#include "shell/plot/trajectory_plot.h"
#include "shell/store/registry.h"
#include "shell/ui/guarded.h"

namespace veltrane::looptuner {

// FormKeyPress: the window previews every key typed in it; "+" and "-" zoom
// the trajectory while its page shows and no bound edit has the focus.
class TfrmOptimor::KeyPreview : public QObject {
 public:
  explicit KeyPreview(TfrmOptimor& window) : QObject(&window), window_(window) { qApp->installEventFilter(this); }
  ~KeyPreview() override { qApp->removeEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    auto* target = qobject_cast<QWidget*>(watched);
    if (target == nullptr || target->window() != &window_) return false;
    const QString text = static_cast<QKeyEvent*>(event)->text();
    if (text.size() != 1) return false;
    bool zoomed = false;
    ui::Guarded(&window_, [&] { zoomed = window_.plot_->FormKeyPress(text.front()); });
    return zoomed;
  }

 private:
  TfrmOptimor& window_;
};

void TfrmOptimor::BuildPlotPages(const frame::ProgramKit& kit) {
  plotSource_ = std::make_unique<TunivarTrajectory>(ProcessTrajectory(), state_);
  plot::GraphHooks graph;
  graph.accuracy = [this] { return settings_.accuracy; };
  graph.numberFormat = [this] { return settings_.numberFormat; };
  graph.plotStale = &state_.plotStale;
  graph.running = [this] { return state_.running; };
  // The transient picture is off while the trajectory draws.
  graph.enableExtraControls = [this](bool enabled) {
    if (process_ != nullptr) process_->imgProcess->setEnabled(enabled);
    if (comparison_ != nullptr) comparison_->EnableCommands(enabled);
  };
  graph.startRun = [this] { QueueRun(); };
  graph.autoScale = [this] { return miAutoScale->isChecked(); };
  graph.replayMoved = [this] {
    if (process_ != nullptr) process_->FollowReplay();
  };
  plot_ = new plot::TrajectoryPlot(kit.graph, *plotSource_, std::move(graph), tsGraph);
  frame_->AddTrajectoryPlot(plot_, tsGraph);
  // The level lines' item follows the automatic fit.
  QAction* levelLines = plot_->LevelLinesItem();
  miSettings->insertAction(runMenus_->AutoSave(), levelLines);
  miSettings->insertAction(runMenus_->AutoSave(), plot_->ReplayItem());
  ui::ConnectGuarded(levelLines, &QAction::triggered, this, [this, levelLines] {
    if (registry_) registry_->WriteBool(settings_keys::kLevelLines, levelLines->isChecked());
  });

  // The comparison's items end the settings menu; a run turns them off with
  // the plot's controls.
  comparison_ = new frame::RunComparison(this, *plot_, kit.comparisonItems,
                                         {.compareRunsChanged =
                                              [this](bool checked) {
                                                if (registry_)
                                                  registry_->WriteBool(settings_keys::kCompareRuns, checked);
                                              },
                                          .compareMethods = [this] { miCompareMethodsClick(); }});
  comparison_->AddItems(miSettings);

  ProcessHooks hooks;
  hooks.readTask = [this] { return ReadTaskFromPage(); };
  hooks.hasResult = [this] { return hasResult_; };
  hooks.accuracy = [this] { return settings_.accuracy; };
  hooks.numberFormat = [this] { return settings_.numberFormat; };
  hooks.running = [this] { return state_.running; };
  hooks.reportError = [this](const QString& message) { runReports_.push_back(message); };
  hooks.lblX1 = plot_->ReadoutLabelX();
  hooks.lblX2 = plot_->ReadoutLabelY();
  hooks.enableHideXTimer = [this](bool enabled) {
    if (enabled) {
      plot_->ReadoutTimer()->start();
    } else {
      plot_->ReadoutTimer()->stop();
    }
  };
  // Qt lays out only the shown page: the page rectangle is the current page's.
  hooks.drawSize = [this] { return frame_->PageControl()->currentWidget()->size(); };
  // The replay's setting: that of the path's entry shown.
  hooks.replayed = [this]() -> std::optional<ReplayedSetting> {
    const std::optional<int> iteration = plot_->ShownIteration();
    if (!iteration) return std::nullopt;
    return ReplayedSetting{*iteration, plotSource_->Horizontal(*iteration), plotSource_->Vertical(*iteration)};
  };
  // The rules checked in their menu, beside the two curves.
  hooks.extraResponses = [this](const TuningTask& task) {
    return ruleItems_ ? ruleItems_->CheckedResponses(task.Kobj, task.Tobj, task.Delay) : std::vector<ExtraResponse>{};
  };
  process_ = new ProcessPlot(std::move(hooks), tsProcess);
  frame::WindowFrame::FillPage(tsProcess, process_);
  plot_->RegisterReadoutPanel(process_->pnlProcess);
  frame_->WatchPage(
      tsProcess, [this] { process_->tsProcessShow(); }, [this] { process_->tsProcessHide(); });
  new KeyPreview(*this);
  // The pictures' save item follows the result's.
  pictures_ = new plot::PictureCommands(this, frame_->PageControl(), kit.graph.picture);
  pictures_->AddPlotPage(tsGraph, *plot_);
  pictures_->AddPlotPage(tsProcess, *process_);
  pictures_->AddSaveItem(miFile, miFile->findChild<QAction*>(QStringLiteral("miExport")));
}

void TfrmOptimor::BuildRulesPage() {
  SettingsPageHooks hooks;
  hooks.inputs = [this] { return tsData->Contents(); };
  hooks.readTask = [this]() -> const TuningTask& { return ReadTaskFromPage(); };
  hooks.optimum = [this]() -> std::optional<ControllerSetting> {
    if (!hasResult_) return std::nullopt;
    return ControllerSetting{task_.KpOpt, task_.TpOpt};
  };
  hooks.numberFormat = [this] { return settings_.numberFormat; };
  hooks.writeStart = [this](const std::string& Kp, const std::string& Tp) { tsData->ShowSetting(Kp, Tp); };
  hooks.running = [this] { return inRun_; };
  rulesPage_ = std::make_unique<SettingsPage>(std::move(hooks), tsRules);
  frame::WindowFrame::FillPage(tsRules, rulesPage_->Page());
  frame_->WatchPage(
      tsRules, [this] { rulesPage_->Shown(); }, [] {});

  // The rules' items after the level lines' and the replay's.
  ruleItems_ = std::make_unique<RuleItems>(this, miSettings, runMenus_->AutoSave());
  ui::ConnectGuarded(ruleItems_->MarkersItem(), &QAction::toggled, this, &TfrmOptimor::UpdateRuleMarkers);
  for (const TuningRule rule : kAllTuningRules) {
    ui::ConnectGuarded(ruleItems_->ResponseItem(rule), &QAction::toggled, this,
                       [this] { process_->ExtraResponsesChanged(); });
  }
}

void TfrmOptimor::UpdateRuleMarkers() {
  std::vector<plot::LabelledMarker> markers;
  if (ruleItems_->MarkersItem()->isChecked() && plottedTask_) {
    markers = RuleMarkers(plottedTask_->Kobj, plottedTask_->Tobj, plottedTask_->Delay);
  }
  plot_->SetLabelledMarkers(std::move(markers));
}

}  // namespace veltrane::looptuner
