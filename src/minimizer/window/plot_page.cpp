// The window's side of the trajectory plot: the page with its options menu,
// the page change, the plot's part of a run and of a resize.
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "minimizer/data_file.h"
#include "minimizer/window/optimor_trajectory.h"
#include "minimizer/window/optimor_window.h"
#include "shell/info/progress_panel.h"
#include "shell/plot/trajectory_plot.h"
#include "shell/ui/guarded.h"
#include "shell/ui/log_view.h"
#include "shell/ui/object_names.h"

namespace veltrane::minimizer {

// The hooks run when the plot calls them, not here, so it sees the settings and menu ticks of that
// moment; the menu actions they read must exist before the first such call. pnlBottom must already
// exist, because the plot's controls are moved into it below.
void TfrmOptimor::BuildPlotPage() {
  plotSource_ = std::make_unique<OptimorTrajectory>(state_);
  plot::GraphHooks hooks;
  hooks.accuracy = [this] { return settings_.accuracy; };
  hooks.numberFormat = [this] { return settings_.numberFormat; };
  // Shared by address rather than through a function: PlotAfterRun and PlotResize set the flag and
  // the plot sees it without being told.
  hooks.plotStale = &state_.plotStale;
  hooks.running = [this] { return state_.running; };
  // A run cannot start during a drawing.
  hooks.enableExtraControls = [this](bool enabled) { btnCalc->setEnabled(enabled); };
  hooks.showProgress = [this](bool visible) { ShowProgress(visible); };
  hooks.autoScale = [this] { return miAutoScale->isChecked(); };
  hooks.bigPoints = [this] { return miBigPoints->isChecked(); };
  hooks.showNumbersDefault = [this] { return miShowNumbersDef->isChecked(); };
  plot_ = new plot::TTrajectoryPlot(plot::OptimorGraphConfig(), *plotSource_, std::move(hooks), tsGraph);
  auto* layout = new QVBoxLayout(tsGraph);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(plot_);
  // The plot's buttons and read-out live in the bottom panel.
  for (QWidget* control : std::initializer_list<QWidget*>{plot_->DrawButton(), plot_->ZoomButton(),
                                                          plot_->ReadoutLabelX(), plot_->ReadoutLabelY()}) {
    // Qt hides a widget when its parent changes, so the state is read before setParent and put
    // back after it; otherwise a visible control would vanish here.
    const bool hidden = control->isHidden();
    control->setParent(pnlBottom);
    control->setHidden(hidden);
  }
  plot_->ReadoutLabelX()->move(8, 4);
  plot_->ReadoutLabelY()->move(8, 22);
}

void TfrmOptimor::BuildPlotOptionsMenu() {
  // Makes one checkable item whose click is written to the store under its setting name. Qt flips
  // the check before it emits triggered, so isChecked already gives the new state. The lambda
  // keeps only the name's pointer, so the setting must be a string that outlives the menu.
  auto option = [this](const char* name, const QString& caption, const char* setting, QMenu* menu) {
    QAction* action = ui::Named(menu->addAction(caption), name);
    action->setCheckable(true);
    ui::ConnectGuarded(action, &QAction::triggered, this, [this, action, setting] {
      // The member is compared at click time, long after the assignment below has filled it.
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
  // setChecked emits toggled but not triggered, so these starting values do not run the handler
  // and write nothing to the store.
  miAutoScale->setChecked(true);
  miShowPointsDef->setChecked(true);
}

// shownPage_ still holds the page being left, so the plot hears of hiding and showing only on a
// real change to or from its page. It may be updated only after both comparisons.
void TfrmOptimor::PageControlChange() {
  QWidget* page = PageControl->currentWidget();
  // FinishRun sets the flag when a run ends while the log is hidden. It is cleared on first use,
  // so later visits leave the log where the reader scrolled it.
  if (page == tsResult && scrollLogWhenShown_) {
    scrollLogWhenShown_ = false;
    memoResult->ScrollToEnd();
  }
  if (shownPage_ == tsGraph && page != tsGraph) plot_->tsGraphHide();
  if (shownPage_ != tsGraph && page == tsGraph) plot_->tsGraphShow();
  shownPage_ = page;
  // The progress display follows the page: hidden on the plot, shown
  // elsewhere while a run goes on; the plot redraws a stale picture.
  plot_->PageControlChange(page == tsGraph);
}

// Steps 8 and 10.
void TfrmOptimor::PlotBeforeRun() {
  // The drawing button stays off until PlotAfterRun gets drawable as true, so a method that ended
  // with an error leaves it disabled.
  plot_->DrawButton()->setEnabled(false);
  plot_->ZoomButton()->setEnabled(false);
  plot_->HideReadout();
}

// Step 22, and the drawing button that a method which completed enables.
void TfrmOptimor::PlotAfterRun(bool drawable) {
  if (drawable) plot_->DrawButton()->setEnabled(true);
  // Marked even when another page is shown, so that PageControlChange can have the plot redraw on
  // the next visit.
  state_.plotStale = true;
  if (PageControl->currentWidget() == tsGraph) plot_->DrawGraph(miAutoScale->isChecked());
}

// The calculate button must have its new place first, as the others are set leftwards from it with
// gaps of 10 pixels: with it at x = 400 and both buttons 24 wide, draw goes to 366 and zoom to
// 332.
void TfrmOptimor::PlotResize() {
  plot_->ArrangeGraph();
  QToolButton* draw = plot_->DrawButton();
  QToolButton* zoom = plot_->ZoomButton();
  draw->move(btnCalc->x() - draw->width() - 10, btnCalc->y());
  zoom->move(draw->x() - zoom->width() - 10, btnCalc->y());
  state_.plotStale = true;
  if (PageControl->currentWidget() == tsGraph) plot_->DrawGraph(false);
}

}  // namespace veltrane::minimizer
