// SPDX-License-Identifier: GPL-3.0-or-later
#include "looptuner/window/tunivar_window.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>

#include "looptuner/tunivar_stored_settings.h"
#include "looptuner/window/process_plot.h"
#include "looptuner/window/tunivar_data_page.h"
#include "looptuner/window/tunivar_kit.h"
#include "looptuner/window/tunivar_rule_marks.h"
#include "looptuner/window/tunivar_run_host.h"
#include "looptuner/window/tunivar_settings_page.h"
#include "shell/frame/progress_panel.h"
#include "shell/frame/run_menus.h"
#include "shell/frame/window_frame.h"
#include "shell/plot/trajectory_plot.h"
#include "shell/ui/guarded.h"
#include "shell/ui/object_names.h"
#include "shell/ui/window_placement.h"

namespace veltrane::looptuner {
namespace {

// Builds the main window and connects its controls to their handlers. The constructor makes the
// pages, the menus, the plot pages and the rules page, then the run host, and ends by restoring
// the stored options. Later steps dereference pointers that earlier ones set, so their order
// matters. registry_ is null while the menus are built and again once the window has closed, so
// the menu handlers that store an option test it first.
constexpr int kInitialWidth = 600;
constexpr int kInitialHeight = 475;

using ui::ConnectGuarded;
using ui::Named;

}  // namespace

TfrmOptimor::TfrmOptimor(frame::SettingsLocation settings, QWidget* parent)
    : QMainWindow(parent), settingsLocation_(std::move(settings)) {
  setObjectName(QStringLiteral("frmOptimor"));
  setWindowTitle(QStringLiteral("Параметричний синтез одноконтурної САР v1.0"));
  const frame::ProgramKit kit = TunivarKit();
  BuildPages(kit);
  BuildMenu(kit);
  BuildPlotPages(kit);
  BuildRulesPage();
  // RunHost's constructor dereferences memoResult and frame_, so it cannot be made before
  // BuildPages has run.
  host_ = std::make_unique<RunHost>(*this);
  ui::OpenAtMinimumSize(*this, {kInitialWidth, kInitialHeight});
  comparison_->ShowIn(*frame_, *runMenus_);
  // Last, because it opens the settings store and sets what it reads on controls that must exist
  // by then, miAutoScale and the level lines item among them.
  FormCreate(kit);
}

// Defined here because the header only declares RunHost, and unique_ptr needs the complete type to
// delete it. Members are destroyed before the base class deletes the child widgets, so the host's
// references into the window outlive it.
TfrmOptimor::~TfrmOptimor() = default;

void TfrmOptimor::BuildPages(const frame::ProgramKit& kit) {
  // The window is the frame's parent, so Qt deletes the frame and frame_ stays a plain pointer.
  frame_ = new frame::WindowFrame({.calculate = QStringLiteral("Розрахувати"),
                                   .stop = QStringLiteral("Припинити"),
                                   .speedSuffix = QStringLiteral(" ітерацій/сек"),
                                   .logCopy = QStringLiteral("Копіювати"),
                                   .logSelectAll = QStringLiteral("Виділити все"),
                                   .comparison = kit.comparison},
                                  this);
  tsData = new DataPage(task_, settings_);
  frame_->AddInputPage(tsData, QStringLiteral("Вхідні дані"), tsData->LastControl());
  tsResult = frame_->AddPage("tsResult", QStringLiteral("Результат"));
  tsGraph = frame_->AddPage("tsGraph", QStringLiteral("Траєкторія пошуку"));
  tsProcess = frame_->AddPage("tsProcess", QStringLiteral("Перехідний процес"));
  tsRules = frame_->AddPage("tsRules", SettingsPage::Caption());
  // BuildMenu hands this log to the run menus by reference, so it has to be set before that call.
  memoResult = frame_->AddResultLog(tsResult);
  ConnectGuarded(frame_->CalcButton(), &QPushButton::clicked, this, &TfrmOptimor::btnCalcClick);
  progress_ = frame_->Progress();
  ConnectGuarded(progress_, &frame::ProgressPanel::ticked, this, &TfrmOptimor::UpdateTimerTimer);
}

const TuningTask& TfrmOptimor::ReadTaskFromPage() { return tsData->ReadTask(); }

void TfrmOptimor::BuildMenu(const frame::ProgramKit& kit) {
  QMenuBar* bar = menuBar();
  // The first two hooks write the choice to the store at once. limitChosen goes to OnMaxStepClick,
  // which changes settings_.maxIterations and the progress caption and stores nothing.
  runMenus_ =
      new frame::RunMenus(this, *memoResult, kit.runMenus,
                          {.autoSaveChanged =
                               [this](bool checked) {
                                 if (registry_) registry_->WriteBool(settings_keys::kAutoSave, checked);
                               },
                           .storePriority =
                               [this](int tag) {
                                 if (registry_) registry_->WriteInteger(settings_keys::kPriority, tag);
                               },
                           .limitChosen = [this](int tag, const QString& caption) { OnMaxStepClick(tag, caption); }});

  miFile = Named(bar->addMenu(QStringLiteral("Файл")), "miFile");
  runMenus_->AddResultItems(miFile);
  miFile->addSeparator();
  QAction* miLoad = Named(miFile->addAction(QStringLiteral("Завантажити дані...")), "miLoad");
  miLoad->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
  ConnectGuarded(miLoad, &QAction::triggered, this, &TfrmOptimor::miLoadClick);
  QAction* miSave = Named(miFile->addAction(QStringLiteral("Зберегти дані...")), "miSave");
  miSave->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
  ConnectGuarded(miSave, &QAction::triggered, this, &TfrmOptimor::miSaveClick);

  miSettings = Named(bar->addMenu(QStringLiteral("Налаштування")), "miSettings");
  miAutoScale = Named(miSettings->addAction(QStringLiteral("Підгоняти графік траекторії автоматично")), "miAutoScale");
  miAutoScale->setCheckable(true);
  // Holds until FormCreate sets the stored option. The handler below listens to triggered, which
  // setChecked does not emit, so restoring the option does not write it back to the store.
  miAutoScale->setChecked(true);
  ConnectGuarded(miAutoScale, &QAction::triggered, this, [this] {
    if (registry_) registry_->WriteBool(settings_keys::kAutoScale, miAutoScale->isChecked());
  });
  runMenus_->AddAutoSave(miSettings);
  miSettings->addSeparator();
  runMenus_->AddPriorityMenu(miSettings);
  runMenus_->AddIterationLimitMenu(miSettings);
  // Found by object name, so this has to follow the calls that fill the menu; findChild gives null
  // when no submenu has that name.
  miMax = miSettings->findChild<QMenu*>(QStringLiteral("miMax"));

  // A command of the menu bar itself.
  miCopy = Named(bar->addAction(QStringLiteral("Оновити початкові значення")), "miCopy");
  // Disabled at the start, when no search has yet found values to copy: hasResult_ starts false as
  // well.
  miCopy->setEnabled(false);
  ConnectGuarded(miCopy, &QAction::triggered, this, &TfrmOptimor::miCopyClick);

  runMenus_->AddHelpItems(Named(bar->addMenu(QStringLiteral("Допомога")), "miHelp"));
}

}  // namespace veltrane::looptuner
