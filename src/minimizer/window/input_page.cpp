// The input page tsData: its controls, laid out, and their handlers.
#include <QAction>
#include <QBoxLayout>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QSpinBox>
#include <QTabWidget>
#include <QWheelEvent>

#include "minimizer/run_data.h"
#include "minimizer/window/init_point_grid.h"
#include "minimizer/window/optimor_window.h"
#include "shell/info/window_frame.h"
#include "shell/ui/editable_box.h"
#include "shell/ui/exit_check.h"
#include "shell/ui/formula_picture.h"
#include "shell/ui/guarded.h"
#include "shell/ui/object_names.h"

namespace veltrane::minimizer {
namespace {

using ui::ConnectGuarded;
using ui::Named;
using ui::NamedLabel;
using ui::Utf8Text;

// A label beside the control it names, as in a Qt form.
QLabel* LabelOf(const char* name, const QString& text, QWidget* control) {
  QLabel* label = NamedLabel(name, text, control->parentWidget());
  label->setBuddy(control);
  return label;
}

// Controls side by side; a stretch after them unless one of them grows.
QHBoxLayout* Row(std::initializer_list<QWidget*> controls, QWidget* growing = nullptr) {
  auto* row = new QHBoxLayout;
  for (QWidget* control : controls) row->addWidget(control, control == growing ? 1 : 0);
  if (growing == nullptr) row->addStretch(1);
  return row;
}

QVBoxLayout* Column(std::initializer_list<QWidget*> controls, std::initializer_list<QLayout*> rows = {}) {
  auto* column = new QVBoxLayout;
  for (QWidget* control : controls) column->addWidget(control);
  for (QLayout* row : rows) column->addLayout(row);
  column->addStretch(1);
  return column;
}

// Keys that move a closed list's selection up (-1) or down (+1), as the
// list itself moves it; 0 for every other event.
int MoveDirection(const QEvent* event) {
  if (event->type() == QEvent::Wheel) {
    const int delta = static_cast<const QWheelEvent*>(event)->angleDelta().y();
    return delta > 0 ? -1 : delta < 0 ? 1 : 0;
  }
  if (event->type() != QEvent::KeyPress) return 0;
  switch (static_cast<const QKeyEvent*>(event)->key()) {
    case Qt::Key_Up:
    case Qt::Key_PageUp:
    case Qt::Key_Home:
      return -1;
    case Qt::Key_Down:
    case Qt::Key_PageDown:
    case Qt::Key_End:
      return 1;
    default:
      return 0;
  }
}

// Tells the method list's change handler which way the keyboard or the
// wheel moved the selection while the list handles that event.
class MoveWatch : public QObject {
 public:
  MoveWatch(QComboBox* list, int& direction) : QObject(list), list_(list), direction_(direction) {
    list->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const int direction = MoveDirection(event);
    if (watched != list_ || direction == 0) return false;
    const QScopedValueRollback moving(direction_, direction);
    return list_->event(event);  // delivered here, so the direction holds while it is handled
  }

 private:
  QComboBox* list_;
  int& direction_;
};

}  // namespace

// The page is laid out as a Qt form is, with the style's margins and
// spacing; the method and formula boxes take the width a larger window
// gives. The creation order is the tab order: as the page reads.
void TfrmOptimor::BuildDataPage() {
  QWidget* page = tsData;
  seXCount = Named(new QSpinBox(page), "seXCount");
  seXCount->setRange(1, kMaxVariables);
  seXCount->setValue(InputPage().variableCount);
  ConnectGuarded(seXCount, &QSpinBox::valueChanged, this, &TfrmOptimor::seXCountChange);

  cbMethod = Named(new QComboBox(page), "cbMethod");
  cbMethod->setEditable(false);
  cbMethod->setMaxVisibleItems(10);
  for (std::string_view item : kMethodItems) cbMethod->addItem(Utf8Text(item));
  ConnectGuarded(cbMethod, &QComboBox::activated, this, &TfrmOptimor::cbMethodChange);
  new MoveWatch(cbMethod, methodMove_);

  cbFunction = ui::EditableBox("cbFunction", {}, InputPage().formula, page);  // the history is offered
  ui::OnLeave(cbFunction, [this] { SetFunction(); });

  sgInitX = new TInitPointGrid(page);

  cbStep = ui::EditableBox("cbStep", kStepItems, InputPage().step, page);
  ui::OnLeave(cbStep, [this] { SetStep(); });

  rbDelta = Named(new QRadioButton(page), "rbDelta");
  rbDelta->setChecked(true);
  imgDelta = new ui::FormulaPicture(
      QStringLiteral("imgDelta"),
      QStringLiteral("<span style='font-size:large'>&sum;</span><sub>j=1</sub><sup>n</sup> "
                     "(&part;F/&part;x<sub>j</sub>)<sup>2</sup> &lt; <i>&delta;</i><sup>2</sup>"),
      page);
  ConnectGuarded(imgDelta, &ui::FormulaPicture::clicked, this, &TfrmOptimor::imgDeltaClick);
  rbEpsilon = Named(new QRadioButton(page), "rbEpsilon");
  imgEpsilon =
      new ui::FormulaPicture(QStringLiteral("imgEpsilon"),
                             QStringLiteral("|x<sup>(k+1)</sup> &minus; x<sup>(k)</sup>| &lt; <i>&delta;</i>"), page);
  ConnectGuarded(imgEpsilon, &ui::FormulaPicture::clicked, this, &TfrmOptimor::imgEpsilonClick);

  // imgD and imgH share their place: one of them shows.
  imgD = new ui::FormulaPicture(QStringLiteral("imgD"), QStringLiteral("<i>&delta;</i> ="), page);
  imgH = new ui::FormulaPicture(QStringLiteral("imgH"), QStringLiteral("<i>h</i> &lt;"), page);
  imgH->hide();
  cbAccuracy = Named(new QComboBox(page), "cbAccuracy");
  cbAccuracy->setEditable(false);
  for (std::string_view item : kAccuracyItems) cbAccuracy->addItem(Utf8Text(item));
  cbAccuracy->setCurrentIndex(kDefaultAccuracyItem);
  ConnectGuarded(cbAccuracy, &QComboBox::activated, this, &TfrmOptimor::SetAccuracy);

  auto* rows = new QVBoxLayout(page);
  const int gap = 3 * rows->spacing();  // between groups of controls
  QHBoxLayout* counts = Row({LabelOf("lblXCount", QStringLiteral("Количество переменных:"), seXCount), seXCount,
                             LabelOf("lblMethod", QStringLiteral("Метод:"), cbMethod), cbMethod},
                            cbMethod);
  counts->insertSpacing(2, gap);  // the method apart from the count
  rows->addLayout(counts);
  rows->addLayout(
      Row({LabelOf("lblEquation", QStringLiteral("Уравнение:   F(x) ="), cbFunction), cbFunction}, cbFunction));
  // (A spacing set on the row of columns would pass on to the columns.)
  auto* columns = new QHBoxLayout;
  columns->addLayout(Column({NamedLabel("lblXInit", QStringLiteral("Начальная точка:"), page), sgInitX}));
  columns->addSpacing(gap);
  columns->addLayout(Column({LabelOf("lblStep", QStringLiteral("Шаг поиска:"), cbStep), cbStep}));
  columns->addSpacing(gap);
  columns->addLayout(Column({NamedLabel("lblCriteria", QStringLiteral("Критерий останова:"), page)},
                            {Row({rbDelta, imgDelta}), Row({rbEpsilon, imgEpsilon}), Row({imgD, imgH, cbAccuracy})}));
  columns->addStretch(1);
  rows->addLayout(columns, 1);
  // The page's last control hands the focus to the button below it.
  QWidget::setTabOrder(cbAccuracy, frame_->CalcButton());
}

void TfrmOptimor::seXCountChange() {
  // 1. The point copied back would belong to another count.
  miCopyX->setEnabled(false);
  // 2. The spin box keeps its value within 1..8 itself; clamp for values set
  // from elsewhere all the same.
  const int n = std::clamp(seXCount->value(), 1, kMaxVariables);
  if (n != seXCount->value()) seXCount->setValue(n);
  // 3, 4. A fresh grid of zeros, and the formula checked again against the
  // new variables: a formula of x3 must not go on reading x3 of an earlier
  // run once the count is 2 (its error box shows once). A data file being
  // loaded sets its own formula next, which is checked then.
  sgInitX->SetRowCount(n);
  sgInitX->PlaceInTabOrder(cbFunction, cbStep);
  if (loadingDataFile_) {
    ceFunction.EditVariables() = VariableNames(n);
  } else {
    ceFunction.SetVariables(VariableNames(n));
  }
  // 5. The plot shows two variables and nothing else.
  PageControl->setTabVisible(PageControl->indexOf(tsGraph), n == 2);
}

void TfrmOptimor::cbMethodChange() {
  setWindowTitle(cbMethod->currentText() + QStringLiteral(" - Optimor 1.0"));
  btnCalc->setEnabled(true);
  const int index = cbMethod->currentIndex();
  const MethodEntry* entry = run::EntryAt(kMethodList, index);
  if (entry != nullptr && entry->IsGroupHeader()) {
    // A group header never stays selected: the method below it is chosen,
    // or the one above it when the keyboard or the wheel moved up onto it
    // (the first header has none above).
    cbMethod->setCurrentIndex(methodMove_ < 0 && index > 0 ? index - 1 : index + 1);
    cbMethodChange();
    return;
  }
  if (entry != nullptr) {
    // The criterion is the gradient methods' choice; the h before the
    // accuracy says that the others stop on their step.
    rbDelta->setEnabled(entry->needs.gradient);
    rbEpsilon->setEnabled(entry->needs.gradient);
    imgH->setVisible(!entry->needs.gradient);
    cbStep->setEnabled(entry->needs.step);
  }
  imgD->setVisible(imgH->isHidden());
}

void TfrmOptimor::SetFunction() { ceFunction.SetFormula(cbFunction->currentText().toStdString()); }

void TfrmOptimor::SetStep() { run::SetStep(settings_, cbStep->currentText().toStdString()); }

void TfrmOptimor::SetAccuracy() { run::SetAccuracy(settings_, kAccuracyList, cbAccuracy->currentIndex()); }

void TfrmOptimor::imgDeltaClick() { rbDelta->setChecked(true); }

void TfrmOptimor::imgEpsilonClick() { rbEpsilon->setChecked(true); }

}  // namespace veltrane::minimizer
