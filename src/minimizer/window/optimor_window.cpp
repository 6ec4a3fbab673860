#include "minimizer/window/optimor_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

#include "minimizer/window/formula_picture.h"
#include "minimizer/window/init_point_grid.h"
#include "shell/info/about_window.h"
#include "shell/info/guarded_application.h"
#include "shell/info/instruction_window.h"
#include "shell/info/run_options.h"
#include "shell/plot/trajectory_plot.h"
#include "shell/store/registry.h"
#include "shell/ui/event_pump.h"
#include "shell/ui/log_view.h"

namespace veltrane::minimizer {
namespace {

constexpr int kInitialWidth = 548;
constexpr int kInitialHeight = 368;

QLabel* MakeLabel(const char* name, const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromLatin1(name));
  return label;
}

template <typename Widget>
Widget* Named(Widget* widget, const char* name) {
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

}  // namespace

TfrmOptimor::TfrmOptimor(QWidget* parent) : QMainWindow(parent), pump_(std::make_unique<ui::EventPump>()) {
  setObjectName(QStringLiteral("frmOptimor"));
  setWindowTitle(QStringLiteral("Простейший градиентный метод - Optimor"));
  BuildPages();
  BuildBottomPanel();
  BuildMenu();
  BuildPlotPage();
  shownPage_ = PageControl->currentWidget();
  connect(PageControl, &QTabWidget::currentChanged, this,
          [this] { info::Guarded(this, [&] { PageControlChange(); }); });
  resize(kInitialWidth, kInitialHeight);
  setMinimumSize(kInitialWidth, kInitialHeight);
  if (QScreen* screen = this->screen()) move(screen->availableGeometry().center() - rect().center());
  // The window previews every key: Enter presses btnCalc wherever it is typed.
  qApp->installEventFilter(this);
  FormCreate();
}

TfrmOptimor::~TfrmOptimor() { qApp->removeEventFilter(this); }

void TfrmOptimor::BuildPages() {
  auto* central = new QWidget(this);
  central->setObjectName(QStringLiteral("pnlClient"));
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

void TfrmOptimor::BuildDataPage() {
  QWidget* page = tsData;
  lblXCount = MakeLabel("lblXCount", QStringLiteral("Количество переменных:"), page);
  lblXCount->setGeometry(10, 12, 160, 17);
  seXCount = Named(new QSpinBox(page), "seXCount");
  seXCount->setRange(1, kMaxVariables);
  seXCount->setValue(2);
  seXCount->setGeometry(172, 9, 42, 22);
  connect(seXCount, &QSpinBox::valueChanged, this, [this] { info::Guarded(this, [&] { seXCountChange(); }); });

  lblMethod = MakeLabel("lblMethod", QStringLiteral("Метод:"), page);
  lblMethod->setGeometry(226, 12, 44, 17);
  cbMethod = Named(new QComboBox(page), "cbMethod");
  cbMethod->setEditable(false);
  cbMethod->setMaxVisibleItems(10);
  for (std::string_view item : kMethodItems) cbMethod->addItem(QString::fromUtf8(item.data(), item.size()));
  cbMethod->setGeometry(272, 9, 250, 22);
  connect(cbMethod, &QComboBox::activated, this, [this] { info::Guarded(this, [&] { cbMethodChange(); }); });

  lblEquation = MakeLabel("lblEquation", QStringLiteral("Уравнение:   F(x) ="), page);
  lblEquation->setGeometry(10, 45, 120, 17);
  cbFunction = Named(new QComboBox(page), "cbFunction");
  cbFunction->setEditable(true);
  cbFunction->setInsertPolicy(QComboBox::NoInsert);
  cbFunction->setEditText(QString::fromStdString(InputPage().formula));
  cbFunction->setGeometry(132, 42, 390, 22);

  lblXInit = MakeLabel("lblXInit", QStringLiteral("Начальная точка:"), page);
  lblXInit->setGeometry(10, 76, 120, 17);
  sgInitX = new TInitPointGrid(page);
  sgInitX->move(10, 95);

  lblStep = MakeLabel("lblStep", QStringLiteral("Шаг поиска:"), page);
  lblStep->setGeometry(140, 76, 90, 17);
  cbStep = Named(new QComboBox(page), "cbStep");
  cbStep->setEditable(true);
  cbStep->setInsertPolicy(QComboBox::NoInsert);
  for (std::string_view item : kStepItems) cbStep->addItem(QString::fromUtf8(item.data(), item.size()));
  cbStep->setEditText(QString::fromStdString(InputPage().step));
  cbStep->setGeometry(140, 95, 90, 22);

  lblCriteria = MakeLabel("lblCriteria", QStringLiteral("Критерий останова:"), page);
  lblCriteria->setGeometry(262, 76, 150, 17);
  rbDelta = Named(new QRadioButton(page), "rbDelta");
  rbDelta->setChecked(true);
  rbDelta->setGeometry(262, 100, 18, 18);
  imgDelta =
      new FormulaPicture(QStringLiteral("imgDelta"),
                         QStringLiteral("<span style='font-size:large'>&sum;</span><sub>j=1</sub><sup>n</sup> "
                                        "(&part;F/&part;x<sub>j</sub>)<sup>2</sup> &lt; <i>&delta;</i><sup>2</sup>"),
                         page);
  imgDelta->setGeometry(282, 94, 200, 30);
  connect(imgDelta, &FormulaPicture::clicked, this, &TfrmOptimor::imgDeltaClick);

  rbEpsilon = Named(new QRadioButton(page), "rbEpsilon");
  rbEpsilon->setGeometry(262, 134, 18, 18);
  imgEpsilon =
      new FormulaPicture(QStringLiteral("imgEpsilon"),
                         QStringLiteral("|x<sup>(k+1)</sup> &minus; x<sup>(k)</sup>| &lt; <i>&delta;</i>"), page);
  imgEpsilon->setGeometry(282, 128, 200, 30);
  connect(imgEpsilon, &FormulaPicture::clicked, this, &TfrmOptimor::imgEpsilonClick);

  imgD = new FormulaPicture(QStringLiteral("imgD"), QStringLiteral("<i>&delta;</i> ="), page);
  imgD->setGeometry(262, 170, 30, 22);
  imgH = new FormulaPicture(QStringLiteral("imgH"), QStringLiteral("<i>h</i> &lt;"), page);
  imgH->setGeometry(262, 170, 30, 22);
  imgH->hide();
  cbAccuracy = Named(new QComboBox(page), "cbAccuracy");
  cbAccuracy->setEditable(false);
  for (std::string_view item : kAccuracyItems) cbAccuracy->addItem(QString::fromUtf8(item.data(), item.size()));
  cbAccuracy->setCurrentIndex(kDefaultAccuracyItem);
  cbAccuracy->setGeometry(294, 170, 90, 22);
  connect(cbAccuracy, &QComboBox::activated, this, [this] { info::Guarded(this, [&] { SetAccuracy(); }); });
}

void TfrmOptimor::BuildBottomPanel() {
  pnlBottom = Named(new QWidget(centralWidget()), "pnlBottom");

  btnCalc = Named(new QPushButton(QStringLiteral("Рассчитать"), pnlBottom), "btnCalc");
  btnCalc->resize(90, 25);
  connect(btnCalc, &QPushButton::clicked, this, [this] { info::Guarded(this, [&] { btnCalcClick(); }); });

  lbl0 = MakeLabel("lbl0", QStringLiteral("0"), pnlBottom);
  lblMax = MakeLabel("lblMax", QString::fromUtf8(run::InitialIterationLimitCaption()), pnlBottom);
  lblSpeed = MakeLabel("lblSpeed", QStringLiteral("0 итераций/сек"), pnlBottom);
  pbProgress = Named(new QProgressBar(pnlBottom), "pbProgress");
  pbProgress->setTextVisible(false);
  pbProgress->setRange(0, run::kInitialIterationLimit);

  UpdateTimer = Named(new QTimer(this), "UpdateTimer");
  UpdateTimer->setInterval(500);
  connect(UpdateTimer, &QTimer::timeout, this, [this] { info::Guarded(this, [&] { UpdateTimerTimer(); }); });
  ShowProgress(false);
}

void TfrmOptimor::BuildMenu() {
  QMenuBar* bar = menuBar();
  auto guarded = [this](void (TfrmOptimor::*handler)()) {
    return [this, handler] { info::Guarded(this, [&] { (this->*handler)(); }); };
  };

  miFile = Named(bar->addMenu(QStringLiteral("Файл")), "miFile");
  miSaveResult = Named(miFile->addAction(QStringLiteral("Сохранить результат...")), "miSaveResult");
  miSaveResult->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
  connect(miSaveResult, &QAction::triggered, this, guarded(&TfrmOptimor::miSaveResultClick));
  miExport = Named(miFile->addAction(QStringLiteral("Експортировать результат...")), "miExport");
  miExport->setVisible(false);
  miFile->addSeparator();
  miLoad = Named(miFile->addAction(QStringLiteral("Загрузить данные...")), "miLoad");
  miLoad->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
  connect(miLoad, &QAction::triggered, this, guarded(&TfrmOptimor::miLoadClick));
  miSave = Named(miFile->addAction(QStringLiteral("Сохранить данные...")), "miSave");
  miSave->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
  connect(miSave, &QAction::triggered, this, guarded(&TfrmOptimor::miSaveClick));

  miSettings = Named(bar->addMenu(QStringLiteral("Настройки")), "miSettings");
  BuildPlotOptionsMenu();
  miSettings->addSeparator();
  miAutoSave = Named(miSettings->addAction(QStringLiteral("Запрос на сохранение результата")), "miAutoSave");
  miAutoSave->setCheckable(true);
  connect(miAutoSave, &QAction::triggered, this, guarded(&TfrmOptimor::miAutoSaveClick));
  miSettings->addSeparator();
  N1 = Named(miSettings->addMenu(QStringLiteral("Приоритет процесса")), "N1");
  priorityMenu_ = new info::PriorityMenu(N1, info::OptimorPriorityCaptions(), [this](int tag) { StorePriority(tag); });
  miMax = Named(miSettings->addMenu(QStringLiteral("Max количество итераций")), "miMax");
  iterationLimitMenu_ = new info::IterationLimitMenu(
      miMax, [this](int tag, const QString& caption) { info::Guarded(this, [&] { OnMaxStepClick(tag, caption); }); });

  miEdit = Named(bar->addMenu(QStringLiteral("Правка")), "miEdit");
  miEdit->menuAction()->setVisible(false);
  miCopyX = Named(miEdit->addAction(QStringLiteral("Копировать X(K) в X(0)")), "miCopyX");
  miCopyX->setEnabled(false);
  connect(miCopyX, &QAction::triggered, this, guarded(&TfrmOptimor::miCopyXClick));

  miHelp = Named(bar->addMenu(QStringLiteral("Справка")), "miHelp");
  miInstruction = Named(miHelp->addAction(QStringLiteral("Инструкция...")), "miInstruction");
  connect(miInstruction, &QAction::triggered, this, guarded(&TfrmOptimor::miInstructionClick));
  miHelp->addSeparator();
  miAbout = Named(miHelp->addAction(QStringLiteral("О программе...")), "miAbout");
  connect(miAbout, &QAction::triggered, this, guarded(&TfrmOptimor::miAboutClick));
}

void TfrmOptimor::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  info::Guarded(this, [&] { FormResize(); });
}

// The page control fills the client area above the bottom panel; the
// buttons stay right-aligned, the progress display takes the rest.
void TfrmOptimor::FormResize() {
  const int width = centralWidget()->width();
  const int height = centralWidget()->height();
  constexpr int kPanelHeight = 44;
  PageControl->setGeometry(2, 2, width - 4, height - kPanelHeight - 2);
  pnlBottom->setGeometry(0, height - kPanelHeight, width, kPanelHeight);

  btnCalc->move(width - btnCalc->width() - 16, 10);
  const int barLeft = 22;
  const int barRight = btnCalc->x() - 200;
  lbl0->setGeometry(8, 5, 12, 16);
  pbProgress->setGeometry(barLeft, 6, std::max(40, barRight - barLeft), 14);
  lblMax->setGeometry(pbProgress->geometry().right() + 4, 5, 60, 16);
  lblSpeed->setGeometry(barLeft, 23, 200, 16);
  PlotResize();
}

void TfrmOptimor::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (event->spontaneous()) return;
  info::Guarded(this, [&] { FormShow(); });
}

void TfrmOptimor::closeEvent(QCloseEvent* event) {
  bool allowed = false;
  info::Guarded(this, [&] { allowed = FormCloseQuery(); });
  if (!allowed) {
    event->ignore();
    return;
  }
  info::Guarded(this, [&] { FormClose(); });
  event->accept();
}

bool TfrmOptimor::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut) {
    const auto reason = static_cast<QFocusEvent*>(event)->reason();
    // Leaving the box means moving to another control of the window, not a
    // popup, a menu or another window taking the focus for a moment.
    const bool left =
        reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason && reason != Qt::MenuBarFocusReason;
    if (left && watched == cbFunction) info::Guarded(this, [&] { SetFunction(); });
    if (left && watched == cbStep) info::Guarded(this, [&] { SetStep(); });
    return false;
  }
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
    auto* target = qobject_cast<QWidget*>(watched);
    if (target == nullptr || target->window() != this) return false;
    // Enter keeps its own meaning in the plot's bound edits and in any
    // editor of several lines.
    if (tsGraph->isAncestorOf(target)) return false;
    if (auto* text = qobject_cast<QPlainTextEdit*>(target); text != nullptr && !text->isReadOnly()) return false;
    if (auto* text = qobject_cast<QTextEdit*>(target); text != nullptr && !text->isReadOnly()) return false;
    if (key->isAutoRepeat()) return true;
    PressDefaultButton();
    return true;
  }
  return QMainWindow::eventFilter(watched, event);
}

// Enter does what a click on the button does: the focus moves there first,
// so the box being left applies its text (the formula, the step) before
// the run reads it.
void TfrmOptimor::PressDefaultButton() {
  if (!btnCalc->isEnabled() || !btnCalc->isVisible()) return;
  if (QWidget* focus = QApplication::focusWidget(); focus != nullptr && focus != btnCalc)
    btnCalc->setFocus(Qt::OtherFocusReason);
  btnCalc->click();
}

void TfrmOptimor::miAboutClick() {
  info::ShowAbout(
      this, {QStringLiteral("Optimor 1.0"), QStringLiteral("Поиск минимума функции нескольких переменных градиентными "
                                                           "методами и методами нулевого порядка.")});
}

void TfrmOptimor::miInstructionClick() { info::ShowInstruction(this); }

}  // namespace veltrane::minimizer
