// SPDX-License-Identifier: GPL-3.0-or-later
#include "looptuner/window/tunivar_data_page.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "shell/run/run_settings.h"
#include "shell/ui/editable_box.h"
#include "shell/ui/exit_check.h"
#include "shell/ui/formula_picture.h"
#include "shell/ui/guarded.h"
#include "shell/ui/object_names.h"

namespace veltrane::looptuner {
namespace {

using ui::ConnectGuardedInWindow;
using ui::EditableBox;
using ui::FormulaPicture;
using ui::Named;
using ui::NamedLabel;

// The width of a box that holds a number.
constexpr int kNumberBoxWidth = 100;

// The two overloads let Contents and the leave handlers read line edits and combo boxes alike. For
// an editable box currentText is what was typed, whether or not it is in the list.
std::string TextOf(const QLineEdit* edit) { return edit->text().toStdString(); }
std::string TextOf(const QComboBox* box) { return box->currentText().toStdString(); }

// A fraction as rich text: the numerator over a rule over the denominator.
QString Fraction(const QString& numerator, const QString& denominator) {
  // Both texts go into one arg call, which fills the two places in a single pass, so a percent
  // mark inside the numerator cannot be taken for the second place.
  return QStringLiteral(
             "<table cellspacing='0' cellpadding='0' style='display:inline'>"
             "<tr><td align='center' style='border-bottom: 1px solid; padding: 0 2px'>%1</td></tr>"
             "<tr><td align='center' style='padding: 0 2px'>%2</td></tr></table>")
      .arg(numerator, denominator);
}

// A formula of pieces side by side, vertically centred.
QString Row(std::initializer_list<QString> pieces) {
  QString cells;
  // Each piece gets its own table cell, which is what centres plain text against the taller
  // fraction beside it.
  for (const QString& piece : pieces) cells += QStringLiteral("<td valign='middle'>%1</td>").arg(piece);
  return QStringLiteral("<table cellspacing='0' cellpadding='0'><tr>%1</tr></table>").arg(cells);
}

// A number field after the picture of its symbol, in `row` of `grid`.
QLineEdit* AddField(QGridLayout* grid, int row, const char* pictureName, const QString& symbol, const char* name,
                    const std::string& text) {
  // The grid must already be the layout of its group, because parentWidget() gives null for a
  // loose one and the field would then have no parent.
  QWidget* group = grid->parentWidget();
  grid->addWidget(new FormulaPicture(QString::fromLatin1(pictureName), symbol, group), row, 0, Qt::AlignRight);
  auto* edit = Named(new QLineEdit(QString::fromStdString(text), group), name);
  edit->setFixedWidth(kNumberBoxWidth);
  grid->addWidget(edit, row, 1, Qt::AlignLeft);
  return edit;
}

}  // namespace

// The three Build methods create the controls as children of the page. The tab order is set last,
// since it needs all of them to exist.
DataPage::DataPage(TuningTask& task, SearchSettings& settings, QWidget* parent)
    : QWidget(parent), task_(task), settings_(settings) {
  setObjectName(QStringLiteral("tsData"));
  auto* columns = new QHBoxLayout(this);
  columns->setContentsMargins(10, 10, 10, 10);
  columns->setSpacing(16);
  auto* left = new QVBoxLayout;
  left->setSpacing(10);
  // The left column is added before BuildSearchSettings appends its grid to the same layout; this
  // order puts the groups on the left and the search settings beside them.
  columns->addLayout(left, 0);
  BuildObjectGroup();
  BuildControllerGroup();
  // The groups are fetched by object name, so these strings must match the names given in
  // BuildObjectGroup and BuildControllerGroup; otherwise findChild returns null.
  left->addWidget(findChild<QGroupBox*>(QStringLiteral("gbObject")));
  left->addWidget(findChild<QGroupBox*>(QStringLiteral("GroupBox1")));
  left->addStretch(1);
  BuildSearchSettings();
  // The stretch comes after both columns and takes the spare width, so they stay together at the
  // left.
  columns->addStretch(1);
  // The focus goes through the page as it reads (then to the window's
  // button).
  QWidget* chain[] = {edKobj,   edTobj,     edDelay,  edKp,   edTp,       SpeedButton1, cbAlfa,
                      cbPeriod, cbStopTime, cbMethod, cbStep, cbAccuracy, rbByZ,        rbByV};
  // Each call places one control right after the one before it, so the pairs must be linked from
  // first to last: 14 controls give 13 calls. A new control needs its place in chain as well as in
  // the layout.
  for (std::size_t i = 1; i < std::size(chain); ++i) QWidget::setTabOrder(chain[i - 1], chain[i]);
}

// This must stay the last entry of the constructor's chain, or whatever is put after it in the tab
// order would cut into the page.
QWidget* DataPage::LastControl() const { return rbByV; }

void DataPage::BuildObjectGroup() {
  auto* group = Named(new QGroupBox(QStringLiteral(" Об'єкт "), this), "gbObject");
  auto* grid = new QGridLayout(group);
  grid->setHorizontalSpacing(6);
  // No pointer is kept. The group owns the picture, and the next statement finds it by the name
  // given here.
  new FormulaPicture(QStringLiteral("imgObject"),
                     Row({QStringLiteral("<i>W</i><sub>об</sub>(<i>p</i>) =&nbsp;"),
                          Fraction(QStringLiteral("<i>K</i>"), QStringLiteral("<i>T</i>&middot;<i>p</i> + 1")),
                          QStringLiteral("&nbsp;&middot;&nbsp;<i>e</i><sup>&minus;&tau;&middot;<i>p</i></sup>")}),
                     group);
  grid->addWidget(group->findChild<QLabel*>(QStringLiteral("imgObject")), 0, 0, 1, 2);
  // The starting texts come from a default TaskTexts, so the page's initial values are defined
  // there and not in the layout code.
  const TaskTexts defaults;
  edKobj = AddField(grid, 1, "imgKobj", QStringLiteral("<i>K</i> ="), "edKobj", defaults.Kobj);
  edTobj = AddField(grid, 2, "imgTobj", QStringLiteral("<i>T</i> ="), "edTobj", defaults.Tobj);
  edDelay = AddField(grid, 3, "imgDelay", QStringLiteral("<i>&tau;</i> ="), "edDelay", defaults.Delay);
  // Column 2 holds nothing in this group; it absorbs the extra width so that each box stays next
  // to its symbol.
  grid->setColumnStretch(2, 1);
  ui::OnLeave(edKobj, [this] { edKobjExit(); });
  ui::OnLeave(edTobj, [this] { edTobjExit(); });
  ui::OnLeave(edDelay, [this] { edDelayExit(); });
}

void DataPage::BuildControllerGroup() {
  auto* group = Named(new QGroupBox(QStringLiteral(" Регулятор "), this), "GroupBox1");
  auto* grid = new QGridLayout(group);
  grid->setHorizontalSpacing(6);
  // The formula spans three columns, one more than in the object group, because the button takes a
  // third column beside the fields.
  auto* picture = new FormulaPicture(
      QStringLiteral("Image1"),
      Row({QStringLiteral("<i>W</i><sub>р</sub>(<i>p</i>) = <i>K</i><sub>p</sub>&middot;(1 +&nbsp;"),
           Fraction(QStringLiteral("1"), QStringLiteral("<i>T</i><sub>p</sub>&middot;<i>p</i>")), QStringLiteral(")")}),
      group);
  grid->addWidget(picture, 0, 0, 1, 3);
  grid->addWidget(NamedLabel("Label1", QStringLiteral("Початкові значня:"), group), 1, 0, 1, 3);
  const TaskTexts defaults;
  edKp = AddField(grid, 2, "imgKp", QStringLiteral("<i>K</i><sub>p</sub> ="), "edKp", defaults.Kp);
  edTp = AddField(grid, 3, "imgTp", QStringLiteral("<i>T</i><sub>p</sub> ="), "edTp", defaults.Tp);
  SpeedButton1 = Named(new QToolButton(group), "SpeedButton1");
  SpeedButton1->setText(QStringLiteral("Підібрати"));
  SpeedButton1->setToolTip(QStringLiteral("Розрахувати за інженерною методикою"));
  SpeedButton1->setAutoRaise(true);
  // A tool button by default takes the focus from the Tab key only. With StrongFocus a mouse press
  // takes it too, so an edited field loses the focus before the click is handled.
  SpeedButton1->setFocusPolicy(Qt::StrongFocus);
  // The button covers rows 2 and 3, next to both values that it fills in.
  grid->addWidget(SpeedButton1, 2, 2, 2, 1, Qt::AlignVCenter);
  grid->setColumnStretch(2, 1);
  ui::OnLeave(edKp, [this] { edKpExit(); });
  ui::OnLeave(edTp, [this] { edTpExit(); });
  ConnectGuardedInWindow(SpeedButton1, &QToolButton::clicked, this, &DataPage::SpeedButton1Click);
}

void DataPage::BuildSearchSettings() {
  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(8);
  grid->setVerticalSpacing(8);
  // The cast relies on the constructor having installed a QHBoxLayout as the page's layout before
  // this call. Another layout type there would make the cast invalid.
  static_cast<QHBoxLayout*>(layout())->addLayout(grid, 0);
  const InputPage defaults;
  // row is advanced by the last widget placed in a row. The heading takes row 0, the criterion 1,
  // period 2, stop time 3, method 4, step 5, accuracy 6 and the two channel buttons 7 and 8.
  int row = 0;
  // The criterion and its exponent.
  grid->addWidget(NamedLabel("Label2", QStringLiteral("Критерій якості:"), this), row++, 0, 1, 2);
  auto* criterion = new QHBoxLayout;
  criterion->setSpacing(2);
  criterion->addWidget(new FormulaPicture(
      QStringLiteral("Image5"),
      QStringLiteral("<i>I</i> = <span style='font-size:x-large'>&int;</span><sub>0</sub><sup><i>t</i></sup> "
                     "<i>&epsilon;</i><sup>2</sup>(<i>t</i>)&middot;<i>t</i><sup><i>&alpha;</i></sup>&nbsp;<i>dt</i>"),
      this));
  criterion->addWidget(NamedLabel("Label3", QStringLiteral(",    де"), this));
  criterion->addSpacing(6);
  criterion->addWidget(new FormulaPicture(QStringLiteral("Image4"), QStringLiteral("<i>&alpha;</i> ="), this));
  cbAlfa = EditableBox("cbAlfa", kAlfaItems, defaults.task.Alfa, this);
  cbAlfa->setFixedWidth(60);
  criterion->addWidget(cbAlfa);
  criterion->addStretch(1);
  grid->addLayout(criterion, row++, 0, 1, 2);
  ui::OnLeave(cbAlfa, [this] { cbAlfaExit(); });

  // Places a caption and its control in one row. The caption uses row as it stands and only the
  // control advances it, so the two calls must keep this order. The lambda captures row by
  // reference and therefore shares the count with the code around it.
  auto labelled = [&](const char* labelName, const QString& caption, QWidget* control) {
    grid->addWidget(NamedLabel(labelName, caption, this), row, 0);
    control->setFixedWidth(kNumberBoxWidth);
    grid->addWidget(control, row++, 1, Qt::AlignLeft);
  };
  cbPeriod = EditableBox("cbPeriod", kPeriodItems, defaults.task.dT, this);
  labelled("Label4", QStringLiteral("Період квантування:"), cbPeriod);
  ui::OnLeave(cbPeriod, [this] { cbPeriodExit(); });
  cbStopTime = EditableBox("cbStopTime", kStopTimeItems, defaults.task.StopTime, this);
  labelled("lStopTime", QStringLiteral("Час симуляції:"), cbStopTime);
  ui::OnLeave(cbStopTime, [this] { cbStopTimeExit(); });

  // The method's names are long: the box takes the row.
  auto* method = new QHBoxLayout;
  method->addWidget(NamedLabel("Label6", QStringLiteral("Метод:"), this));
  // This box has no leave handler and no change handler: its choice is read through Contents.
  cbMethod = ui::ListBox("cbMethod", kMethodItems, this);
  cbMethod->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  cbMethod->setCurrentIndex(-1);  // none until the settings are read
  method->addWidget(cbMethod, 1);
  grid->addLayout(method, row++, 0, 1, 2);
  cbStep = EditableBox("cbStep", kStepItems, defaults.step, this);
  labelled("lblStep", QStringLiteral("Початковий крок пошуку:"), cbStep);
  ui::OnLeave(cbStep, [this] { SetStep(); });

  grid->addWidget(NamedLabel("lblCriteria", QStringLiteral("Критерій зупинки:"), this), row, 0);
  auto* accuracy = new QHBoxLayout;
  accuracy->setSpacing(4);
  accuracy->addWidget(new FormulaPicture(QStringLiteral("imgH"), QStringLiteral("<i>h</i> &lt;"), this));
  cbAccuracy = ui::ListBox("cbAccuracy", kAccuracyItems, this);
  // The selection is cleared before the signal is connected below, so building the page does not
  // run SetAccuracy with an empty choice.
  cbAccuracy->setCurrentIndex(-1);
  cbAccuracy->setFixedWidth(kNumberBoxWidth);
  accuracy->addWidget(cbAccuracy);
  accuracy->addStretch(1);
  grid->addLayout(accuracy, row++, 1);
  ConnectGuardedInWindow(cbAccuracy, &QComboBox::currentIndexChanged, this, &DataPage::SetAccuracy);

  grid->addWidget(NamedLabel("Label5", QStringLiteral("Канал:"), this), row, 0);
  rbByZ = Named(new QRadioButton(QStringLiteral("Завдання-вихід"), this), "rbByZ");
  rbByV = Named(new QRadioButton(QStringLiteral("Збурення-вихід"), this), "rbByV");
  // Both buttons are set explicitly because neither starts out checked. As the only radio buttons
  // directly under the page they exclude each other from then on.
  rbByZ->setChecked(defaults.task.setpointChannel);
  rbByV->setChecked(!defaults.task.setpointChannel);
  grid->addWidget(rbByZ, row++, 1);
  grid->addWidget(rbByV, row++, 1);
  // row is 9 by now, one past the last button; the empty row takes the spare height and keeps the
  // settings at the top.
  grid->setRowStretch(row, 1);
}

// Collects the page as raw texts and converts nothing, so a field that is not a number is no
// obstacle here; ReadTask does the conversion.
InputPage DataPage::Contents() const {
  InputPage page;
  page.task.Kobj = TextOf(edKobj);
  page.task.Tobj = TextOf(edTobj);
  page.task.Delay = TextOf(edDelay);
  page.task.Kp = TextOf(edKp);
  page.task.Tp = TextOf(edTp);
  page.task.Alfa = TextOf(cbAlfa);
  page.task.dT = TextOf(cbPeriod);
  page.task.StopTime = TextOf(cbStopTime);
  // One button is enough to tell the channel, since rbByV is its opposite.
  page.task.setpointChannel = rbByZ->isChecked();
  page.step = TextOf(cbStep);
  // Both indices are -1 while nothing is selected, and the caller receives that value as it is.
  page.accuracy = cbAccuracy->currentIndex();
  page.method = cbMethod->currentIndex();
  return page;
}

// Fills in the texts and the accuracy but leaves the method and the channel as they are. task_
// keeps its former numbers until ReadTask or a leave handler reads the boxes.
void DataPage::ShowLoaded(const InputPage& loaded) {
  edKobj->setText(QString::fromStdString(loaded.task.Kobj));
  edTobj->setText(QString::fromStdString(loaded.task.Tobj));
  edDelay->setText(QString::fromStdString(loaded.task.Delay));
  edKp->setText(QString::fromStdString(loaded.task.Kp));
  edTp->setText(QString::fromStdString(loaded.task.Tp));
  // setEditText also takes a value that is not among the box's items, which setCurrentIndex could
  // not show.
  cbAlfa->setEditText(QString::fromStdString(loaded.task.Alfa));
  cbPeriod->setEditText(QString::fromStdString(loaded.task.dT));
  cbStopTime->setEditText(QString::fromStdString(loaded.task.StopTime));
  cbStep->setEditText(QString::fromStdString(loaded.step));
  cbAccuracy->setCurrentIndex(loaded.accuracy);
  // currentIndexChanged is not sent when the loaded index equals the current one, so the accuracy
  // is passed on explicitly. When the index did change, this only repeats the same setting.
  SetAccuracy();
}

void DataPage::ShowStored(const InputPage& stored) {
  ShowLoaded(stored);
  cbMethod->setCurrentIndex(stored.method);  // -1, no selection, for an item outside the list
}

// Changes the two boxes only; task_.Kp and task_.Tp follow at the next ReadTask or when the fields
// are left.
void DataPage::ShowSetting(const std::string& Kp, const std::string& Tp) {
  edKp->setText(QString::fromStdString(Kp));
  edTp->setText(QString::fromStdString(Tp));
}

const TuningTask& DataPage::ReadTask() {
  // The namespace is needed because the member of the same name hides the free function. All the
  // texts are read again here, so a field still being edited counts too.
  looptuner::ReadTask(Contents().task, task_);
  return task_;
}

// These handlers each refresh one field of task_. The conversion runs before the assignment, so if
// it throws, the earlier number stays in task_.
void DataPage::edKobjExit() { task_.Kobj = TaskNumber(TextOf(edKobj)); }
void DataPage::edTobjExit() { task_.Tobj = TaskNumber(TextOf(edTobj)); }
void DataPage::edDelayExit() { task_.Delay = TaskNumber(TextOf(edDelay)); }
void DataPage::edKpExit() { task_.Kp = TaskNumber(TextOf(edKp)); }
void DataPage::edTpExit() { task_.Tp = TaskNumber(TextOf(edTp)); }
// The exponent has its own conversion, TaskExponent, where the other fields use TaskNumber.
void DataPage::cbAlfaExit() { task_.Alfa = TaskExponent(TextOf(cbAlfa)); }
void DataPage::cbPeriodExit() { task_.dT = TaskNumber(TextOf(cbPeriod)); }
void DataPage::cbStopTimeExit() { task_.StopTime = TaskNumber(TextOf(cbStopTime)); }

void DataPage::SetStep() { run::SetStep(settings_, TextOf(cbStep)); }

// The index is a position in kAccuracyItems but is looked up in kAccuracyList, so the two lists
// must keep the same order. It can be -1 when nothing is selected.
void DataPage::SetAccuracy() { run::SetAccuracy(settings_, kAccuracyList, cbAccuracy->currentIndex()); }

void DataPage::SpeedButton1Click() {
  // 1. The numbers as typed now; 2. the rule; 3. only the two texts change.
  const SettingTexts texts = SuggestSettingTexts(ReadTask(), settings_);
  ShowSetting(texts.Kp, texts.Tp);
}

}  // namespace veltrane::looptuner
