// SPDX-License-Identifier: GPL-3.0-or-later
#include "minimizer/window/optimor_data_page.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QSpinBox>
#include <QWheelEvent>
#include <algorithm>
#include <initializer_list>
#include <string_view>
#include <utility>

#include "formula/formula_evaluator.h"
#include "minimizer/window/init_point_grid.h"
#include "shell/run/run_settings.h"
#include "shell/ui/editable_box.h"
#include "shell/ui/exit_check.h"
#include "shell/ui/formula_picture.h"
#include "shell/ui/guarded.h"
#include "shell/ui/object_names.h"

namespace veltrane::minimizer {
namespace {

using ui::ConnectGuardedInWindow;
using ui::Named;
using ui::NamedLabel;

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
DataPage::DataPage(formula::TFormulaEvaluator& function, SearchSettings& settings, DataPageHooks hooks, QWidget* parent)
    : QWidget(parent), function_(function), settings_(settings), hooks_(std::move(hooks)) {
  setObjectName(QStringLiteral("tsData"));
  seXCount = Named(new QSpinBox(this), "seXCount");
  seXCount->setRange(1, kMaxVariables);
  seXCount->setValue(InputPage().variableCount);
  ConnectGuardedInWindow(seXCount, &QSpinBox::valueChanged, this, &DataPage::seXCountChange);

  cbMethod = ui::ListBox("cbMethod", kMethodItems, this);
  cbMethod->setMaxVisibleItems(10);
  ConnectGuardedInWindow(cbMethod, &QComboBox::activated, this, &DataPage::cbMethodChange);
  new MoveWatch(cbMethod, methodMove_);

  cbFunction = ui::EditableBox("cbFunction", {}, InputPage().formula, this);  // the history is offered
  ui::OnLeave(cbFunction, [this] { SetFunction(); });

  // The rows come with the first seXCountChange.
  sgInitX = new InitPointGrid(this);
  sgInitX->SetColWidths(30, 80);

  cbStep = ui::EditableBox("cbStep", kStepItems, InputPage().step, this);
  ui::OnLeave(cbStep, [this] { SetStep(); });

  rbDelta = Named(new QRadioButton(this), "rbDelta");
  rbDelta->setChecked(true);
  imgDelta = new ui::FormulaPicture(
      QStringLiteral("imgDelta"),
      QStringLiteral("<span style='font-size:large'>&sum;</span><sub>j=1</sub><sup>n</sup> "
                     "(&part;F/&part;x<sub>j</sub>)<sup>2</sup> &lt; <i>&delta;</i><sup>2</sup>"),
      this);
  ConnectGuardedInWindow(imgDelta, &ui::FormulaPicture::clicked, this, &DataPage::imgDeltaClick);
  rbEpsilon = Named(new QRadioButton(this), "rbEpsilon");
  imgEpsilon =
      new ui::FormulaPicture(QStringLiteral("imgEpsilon"),
                             QStringLiteral("|x<sup>(k+1)</sup> &minus; x<sup>(k)</sup>| &lt; <i>&delta;</i>"), this);
  ConnectGuardedInWindow(imgEpsilon, &ui::FormulaPicture::clicked, this, &DataPage::imgEpsilonClick);

  // imgD and imgH share their place: one of them shows.
  imgD = new ui::FormulaPicture(QStringLiteral("imgD"), QStringLiteral("<i>&delta;</i> ="), this);
  imgH = new ui::FormulaPicture(QStringLiteral("imgH"), QStringLiteral("<i>h</i> &lt;"), this);
  imgH->hide();
  cbAccuracy = ui::ListBox("cbAccuracy", kAccuracyItems, this);
  cbAccuracy->setCurrentIndex(kDefaultAccuracyItem);
  ConnectGuardedInWindow(cbAccuracy, &QComboBox::activated, this, &DataPage::SetAccuracy);

  auto* rows = new QVBoxLayout(this);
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
  columns->addLayout(Column({NamedLabel("lblXInit", QStringLiteral("Начальная точка:"), this), sgInitX}));
  columns->addSpacing(gap);
  columns->addLayout(Column({LabelOf("lblStep", QStringLiteral("Шаг поиска:"), cbStep), cbStep}));
  columns->addSpacing(gap);
  columns->addLayout(Column({NamedLabel("lblCriteria", QStringLiteral("Критерий останова:"), this)},
                            {Row({rbDelta, imgDelta}), Row({rbEpsilon, imgEpsilon}), Row({imgD, imgH, cbAccuracy})}));
  columns->addStretch(1);
  rows->addLayout(columns, 1);
}

QWidget* DataPage::LastControl() const { return cbAccuracy; }

int DataPage::VariableCount() const { return seXCount->value(); }

void DataPage::seXCountChange() {
  // The spin box keeps its value within 1..8 itself; clamp for values set
  // from elsewhere all the same.
  const int n = std::clamp(seXCount->value(), 1, kMaxVariables);
  if (n != seXCount->value()) seXCount->setValue(n);
  // A fresh grid of zeros, and the formula checked again against the
  // new variables: a formula of x3 must not go on reading x3 of an earlier
  // run once the count is 2 (its error box shows once). A data file being
  // loaded sets its own formula next, which is checked then.
  sgInitX->SetRowCount(n);
  sgInitX->PlaceInTabOrder(cbFunction, cbStep);
  if (loadingDataFile_) {
    function_.EditVariables() = VariableNames(n);
  } else {
    function_.SetVariables(VariableNames(n));
  }
  // The window's copy command and plot page follow the count.
  if (hooks_.countChanged) hooks_.countChanged(n);
}

void DataPage::cbMethodChange() {
  // The window's caption and its calculate button first.
  if (hooks_.methodChosen) hooks_.methodChosen(cbMethod->currentText());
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

void DataPage::SetFunction() { function_.SetFormula(cbFunction->currentText().toStdString()); }

void DataPage::SetStep() { run::SetStep(settings_, cbStep->currentText().toStdString()); }

void DataPage::SetAccuracy() { run::SetAccuracy(settings_, kAccuracyList, cbAccuracy->currentIndex()); }

void DataPage::imgDeltaClick() { rbDelta->setChecked(true); }

void DataPage::imgEpsilonClick() { rbEpsilon->setChecked(true); }

InputPage DataPage::Contents() const {
  InputPage page;
  page.formula = cbFunction->currentText().toStdString();
  page.method = cbMethod->currentIndex();
  page.variableCount = seXCount->value();
  page.startValues.clear();
  for (int row = 0; row < sgInitX->RowCount(); ++row) page.startValues.push_back(sgInitX->Cell(1, row).toStdString());
  page.step = cbStep->currentText().toStdString();
  page.accuracy = cbAccuracy->currentIndex();
  page.pointChange = rbEpsilon->isChecked();
  return page;
}

void DataPage::ShowStored(const InputPage& stored) {
  cbStep->setEditText(QString::fromStdString(stored.step));
  cbAccuracy->setCurrentIndex(stored.accuracy);
  cbMethod->setCurrentIndex(stored.method);  // -1, no selection, for an item outside the list
  cbMethodChange();
  SetFunction();
  SetAccuracy();
}

void DataPage::ShowLoaded(const InputPage& loaded) {
  {
    const QScopedValueRollback loading(loadingDataFile_, true);
    seXCount->setValue(loaded.variableCount);  // a changed count rebuilds the grid with zeros
  }
  SetStartValues(loaded.startValues);
  cbMethod->setCurrentIndex(loaded.method);
  cbMethodChange();
  cbFunction->setEditText(QString::fromStdString(loaded.formula));
  SetFunction();
  cbStep->setEditText(QString::fromStdString(loaded.step));
  (loaded.pointChange ? rbEpsilon : rbDelta)->setChecked(true);
  cbAccuracy->setCurrentIndex(loaded.accuracy);
  SetAccuracy();
}

void DataPage::SetStartValues(const std::vector<std::string>& values) {
  for (int row = 0; row < sgInitX->RowCount() && row < static_cast<int>(values.size()); ++row)
    sgInitX->SetCell(1, row, QString::fromStdString(values[static_cast<size_t>(row)]));
}

void DataPage::RememberFormula() {
  const QString formula = cbFunction->currentText();
  if (cbFunction->findText(formula, Qt::MatchFixedString) < 0) {
    cbFunction->insertItem(0, formula);
    cbFunction->setCurrentIndex(0);
  }
}

bool DataPage::PointChange() const { return rbEpsilon->isChecked(); }

}  // namespace veltrane::minimizer
