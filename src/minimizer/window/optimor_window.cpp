#include "minimizer/window/optimor_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "minimizer/data_file.h"
#include "minimizer/window/init_point_grid.h"
#include "minimizer/window/optimor_run_host.h"
#include "shell/info/progress_panel.h"
#include "shell/info/run_menus.h"
#include "shell/plot/trajectory_plot.h"
#include "shell/ui/default_button.h"
#include "shell/ui/guarded.h"
#include "shell/ui/log_view.h"
#include "shell/ui/object_names.h"

namespace veltrane::minimizer {
namespace {

constexpr int kInitialWidth = 548;
constexpr int kInitialHeight = 368;
constexpr int kPanelHeight = 44;

using ui::ConnectGuarded;
using ui::Named;

}  // namespace

TfrmOptimor::TfrmOptimor(info::SettingsLocation settings, QWidget* parent)
    : QMainWindow(parent), settingsLocation_(std::move(settings)) {
  setObjectName(QStringLiteral("frmOptimor"));
  setWindowTitle(QStringLiteral("Простейший градиентный метод - Optimor"));
  BuildPages();
  BuildBottomPanel();
  BuildMenu();
  BuildPlotPage();
  MakeRunHost();
  shownPage_ = PageControl->currentWidget();
  ConnectGuarded(PageControl, &QTabWidget::currentChanged, this, &TfrmOptimor::PageControlChange);
  resize(kInitialWidth, kInitialHeight);
  setMinimumSize(kInitialWidth, kInitialHeight);
  if (QScreen* screen = this->screen()) move(screen->availableGeometry().center() - rect().center());
  // The window previews every key: Enter presses btnCalc wherever it is
  // typed, except in the plot's bound edits.
  (new ui::DefaultButton(this, btnCalc))->KeepEnterIn(tsGraph);
  FormCreate();
}

void TfrmOptimor::BuildPages() {
  auto* central = Named(new QWidget(this), "pnlClient");
  setCentralWidget(central);

  PageControl = Named(new QTabWidget(central), "PageControl");
  tsData = Named(new QWidget, "tsData");
  tsResult = Named(new QWidget, "tsResult");
  tsGraph = Named(new QWidget, "tsGraph");
  PageControl->addTab(tsData, QStringLiteral("Исходные данные"));
  PageControl->addTab(tsResult, QStringLiteral("Результат"));
  PageControl->addTab(tsGraph, QStringLiteral("График"));

  BuildDataPage();

  memoResult = Named(new ui::LogView(tsResult), "memoResult");
  auto* resultLayout = new QVBoxLayout(tsResult);
  resultLayout->setContentsMargins(0, 0, 0, 0);
  resultLayout->addWidget(memoResult);
  memoResult->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  QPalette palette = memoResult->palette();
  palette.setColor(QPalette::Base, palette.color(QPalette::Window));
  memoResult->setPalette(palette);
}

void TfrmOptimor::BuildBottomPanel() {
  pnlBottom = Named(new QWidget(centralWidget()), "pnlBottom");
  btnCalc = Named(new QPushButton(QStringLiteral("Рассчитать"), pnlBottom), "btnCalc");
  btnCalc->resize(90, 25);
  ConnectGuarded(btnCalc, &QPushButton::clicked, this, &TfrmOptimor::btnCalcClick);
  progress_ = new info::ProgressPanel(QStringLiteral(" итераций/сек"), pnlBottom);
  ConnectGuarded(progress_, &info::ProgressPanel::ticked, this, &TfrmOptimor::UpdateTimerTimer);
}

void TfrmOptimor::BuildMenu() {
  QMenuBar* bar = menuBar();
  runMenus_ =
      new info::RunMenus(this, *memoResult, info::OptimorRunMenus(),
                         {.autoSaveChanged = [this](bool checked) { WriteBool(settings_keys::kAutoSave, checked); },
                          .storePriority = [this](int tag) { WriteInteger(settings_keys::kPriority, tag); },
                          .limitChosen = [this](int tag, const QString& caption) { OnMaxStepClick(tag, caption); }});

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
  BuildPlotOptionsMenu();
  miSettings->addSeparator();
  runMenus_->AddAutoSave(miSettings);
  miSettings->addSeparator();
  runMenus_->AddPriorityMenu(miSettings);
  runMenus_->AddIterationLimitMenu(miSettings);

  QMenu* miEdit = Named(bar->addMenu(QStringLiteral("Правка")), "miEdit");
  miEdit->menuAction()->setVisible(false);
  miCopyX = Named(miEdit->addAction(QStringLiteral("Копировать X(K) в X(0)")), "miCopyX");
  miCopyX->setEnabled(false);
  ConnectGuarded(miCopyX, &QAction::triggered, this, &TfrmOptimor::miCopyXClick);

  runMenus_->AddHelpItems(Named(bar->addMenu(QStringLiteral("Справка")), "miHelp"));
}

void TfrmOptimor::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  ui::Guarded(this, [&] { FormResize(); });
}

// The page control fills the client area above the bottom panel; the
// buttons stay right-aligned, the progress display takes the rest.
void TfrmOptimor::FormResize() {
  const int width = centralWidget()->width();
  const int height = centralWidget()->height();
  PageControl->setGeometry(2, 2, width - 4, height - kPanelHeight - 2);
  pnlBottom->setGeometry(0, height - kPanelHeight, width, kPanelHeight);
  btnCalc->move(width - btnCalc->width() - 16, 10);
  progress_->setGeometry(0, 0, std::max(0, btnCalc->x() - 136), kPanelHeight);
  PlotResize();
}

void TfrmOptimor::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (event->spontaneous()) return;
  ui::Guarded(this, [&] { FormShow(); });
}

void TfrmOptimor::closeEvent(QCloseEvent* event) {
  bool allowed = false;
  ui::Guarded(this, [&] { allowed = FormCloseQuery(); });
  if (!allowed) {
    event->ignore();
    return;
  }
  ui::Guarded(this, [&] { FormClose(); });
  event->accept();
}

}  // namespace veltrane::minimizer
