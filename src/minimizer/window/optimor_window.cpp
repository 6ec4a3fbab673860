// SPDX-License-Identifier: GPL-3.0-or-later
#include "minimizer/window/optimor_window.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>

#include "minimizer/optimor_stored_settings.h"
#include "minimizer/window/optimor_data_page.h"
#include "minimizer/window/optimor_kit.h"
#include "minimizer/window/optimor_run_host.h"
#include "shell/frame/progress_panel.h"
#include "shell/frame/run_menus.h"
#include "shell/frame/window_frame.h"
#include "shell/plot/trajectory_plot.h"
#include "shell/ui/default_button.h"
#include "shell/ui/guarded.h"
#include "shell/ui/log_view.h"
#include "shell/ui/object_names.h"
#include "shell/ui/window_placement.h"

namespace veltrane::minimizer {
namespace {

constexpr int kInitialWidth = 548;
constexpr int kInitialHeight = 368;

using ui::ConnectGuarded;
using ui::Named;

}  // namespace

// Each build step uses pointers set by the steps before it, so their order is fixed.
TfrmOptimor::TfrmOptimor(frame::SettingsLocation settings, QWidget* parent)
    : QMainWindow(parent), settingsLocation_(std::move(settings)) {
  setObjectName(QStringLiteral("frmOptimor"));
  // This title holds until the methodChosen hook replaces it with the chosen method's name.
  setWindowTitle(QStringLiteral("Простейший градиентный метод - Optimor"));
  const frame::ProgramKit kit = OptimorKit();
  BuildPages(kit);
  BuildBottomPanel();
  BuildMenu(kit);
  // Needs the finished menus: it finds miInitial and miExport by object name to place its items,
  // and appends the comparison's items to the end of miSettings.
  BuildPlotPage(kit);
  // The host's constructor dereferences memoResult and asks frame_ for its record, both set in
  // BuildPages.
  MakeRunHost();
  ui::OpenAtMinimumSize(*this, {kInitialWidth, kInitialHeight});
  // The window previews every key: Enter presses btnCalc wherever it is
  // typed, except in the plot's bound edits.
  (new ui::DefaultButton(this, btnCalc))->KeepEnterIn(tsGraph);
  comparison_->ShowIn(*frame_, *runMenus_);
  // Comes last because it sets the stored options on the menu items, the plot and the comparison.
  // setChecked does not emit triggered, so restoring an option does not write it back.
  FormCreate(kit);
}

void TfrmOptimor::BuildPages(const frame::ProgramKit& kit) {
  frame_ = new frame::WindowFrame({.calculate = QStringLiteral("Рассчитать"),
                                   .stop = QStringLiteral("Прервать"),
                                   .speedSuffix = QStringLiteral(" итераций/сек"),
                                   .logCopy = QStringLiteral("Копировать"),
                                   .logSelectAll = QStringLiteral("Выделить все"),
                                   .comparison = kit.comparison},
                                  this);
  PageControl = frame_->PageControl();
  // What the window does when the page's count of variables or its method
  // changes, beside the page's own handling.
  DataPageHooks hooks;
  // The hook uses miCopyX, which BuildMenu creates later, so it must not be called before then.
  hooks.countChanged = [this](int count) {
    // The point copied back would belong to another count; the plot shows
    // two variables and nothing else.
    miCopyX->setEnabled(false);
    // With 2 variables the tab shows, with 1 or 3 it is hidden. The index is looked up at each
    // call, so it does not depend on the tabs' order.
    PageControl->setTabVisible(PageControl->indexOf(tsGraph), count == 2);
  };
  hooks.methodChosen = [this](const QString& method) {
    setWindowTitle(method + QStringLiteral(" - Optimor 1.0"));
    btnCalc->setEnabled(true);
  };
  tsData = new DataPage(ceFunction, settings_, std::move(hooks));
  frame_->AddInputPage(tsData, QStringLiteral("Исходные данные"), tsData->LastControl());
  tsResult = frame_->AddPage("tsResult", QStringLiteral("Результат"));
  // The page is still empty here; BuildPlotPage puts the plot on it.
  tsGraph = frame_->AddPage("tsGraph", QStringLiteral("График"));
  memoResult = frame_->AddResultLog(tsResult);
}

void TfrmOptimor::cbMethodChange() { tsData->cbMethodChange(); }

void TfrmOptimor::SetFunction() { tsData->SetFunction(); }

void TfrmOptimor::SetAccuracy() { tsData->SetAccuracy(); }

// The frame already made these controls; the window keeps pointers to them and connects its
// handlers. One button both starts and stops a run, as btnCalcClick decides by state_.running.
void TfrmOptimor::BuildBottomPanel() {
  pnlBottom = frame_->BottomPanel();
  btnCalc = frame_->CalcButton();
  ConnectGuarded(btnCalc, &QPushButton::clicked, this, &TfrmOptimor::btnCalcClick);
  progress_ = frame_->Progress();
  ConnectGuarded(progress_, &frame::ProgressPanel::ticked, this, &TfrmOptimor::UpdateTimerTimer);
}

// Runs after BuildBottomPanel, since choosing an iteration limit ends in OnMaxStepClick, which
// uses progress_. The two storing callbacks write nothing while registry_ is null.
void TfrmOptimor::BuildMenu(const frame::ProgramKit& kit) {
  QMenuBar* bar = menuBar();
  runMenus_ =
      new frame::RunMenus(this, *memoResult, kit.runMenus,
                          {.autoSaveChanged = [this](bool checked) { WriteBool(settings_keys::kAutoSave, checked); },
                           .storePriority = [this](int tag) { WriteInteger(settings_keys::kPriority, tag); },
                           .limitChosen = [this](int tag, const QString& caption) { OnMaxStepClick(tag, caption); }});

  // BeginRun disables this whole menu and RestoreIdle enables it again, so a command added here is
  // unavailable during a run.
  miFile = Named(bar->addMenu(QStringLiteral("Файл")), "miFile");
  runMenus_->AddResultItems(miFile);
  miFile->addSeparator();
  QAction* miLoad = Named(miFile->addAction(QStringLiteral("Загрузить данные...")), "miLoad");
  miLoad->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
  ConnectGuarded(miLoad, &QAction::triggered, this, &TfrmOptimor::miLoadClick);
  QAction* miSave = Named(miFile->addAction(QStringLiteral("Сохранить данные...")), "miSave");
  miSave->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
  ConnectGuarded(miSave, &QAction::triggered, this, &TfrmOptimor::miSaveClick);

  miSettings = Named(bar->addMenu(QStringLiteral("Настройки")), "miSettings");
  // Creates miInitial, the submenu before which BuildPlotPage inserts the level lines' and replay
  // items.
  BuildPlotOptionsMenu();
  miSettings->addSeparator();
  runMenus_->AddAutoSave(miSettings);
  miSettings->addSeparator();
  runMenus_->AddPriorityMenu(miSettings);
  runMenus_->AddIterationLimitMenu(miSettings);

  QMenu* miEdit = Named(bar->addMenu(QStringLiteral("Правка")), "miEdit");
  miEdit->menuAction()->setVisible(false);
  // Other methods enable and disable this action through its pointer, so it must exist even though
  // its menu is hidden.
  miCopyX = Named(miEdit->addAction(QStringLiteral("Копировать X(K) в X(0)")), "miCopyX");
  // There is no final point to copy yet. FinishRun enables the action, and a change of the
  // variable count disables it again.
  miCopyX->setEnabled(false);
  ConnectGuarded(miCopyX, &QAction::triggered, this, &TfrmOptimor::miCopyXClick);

  runMenus_->AddHelpItems(Named(bar->addMenu(QStringLiteral("Справка")), "miHelp"));
}

}  // namespace veltrane::minimizer
