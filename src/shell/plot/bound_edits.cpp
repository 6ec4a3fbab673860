// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/plot/bound_edits.h"

#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <utility>

#include "shell/core/numtext.h"
#include "shell/plot/graph_image.h"

namespace veltrane::plot {
namespace {

constexpr int kEditWidth = 38;
constexpr int kEditHeight = 15;
constexpr int kAreaLeft = 41;

// Focus that comes and goes with the window's activation (another program,
// a message box) is no move of the focus between controls.
bool ControlFocusChange(const QEvent* event) {
  const Qt::FocusReason reason = static_cast<const QFocusEvent*>(event)->reason();
  return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

}  // namespace

BoundEdits::BoundEdits(QWidget* page) : QObject(page) {
  edMaxY = MakeEdit(page, "edMaxY", true);
  edMaxY->move(2, 3);
  edMinY = MakeEdit(page, "edMinY", false);
  edMinY->move(2, 0);
  edMinX = MakeEdit(page, "edMinX", false);
  edMinX->move(kAreaLeft, 0);
  edMaxX = MakeEdit(page, "edMaxX", false);
}

QLineEdit* BoundEdits::MakeEdit(QWidget* page, const char* name, bool rightAligned) {
  auto* edit = new QLineEdit(page);
  edit->setObjectName(QString::fromLatin1(name));
  edit->setFrame(false);
  edit->setFixedSize(kEditWidth, kEditHeight);
  edit->setTextMargins(0, 0, 0, 0);
  WhiteBackground(edit, QPalette::Base);
  if (rightAligned) edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  edit->setMouseTracking(true);  // the hint follows the text on every move
  edit->installEventFilter(this);
  connect(edit, &QLineEdit::textChanged, this, &BoundEdits::changed);
  connect(edit, &QLineEdit::returnPressed, this, &BoundEdits::enterPressed);
  return edit;
}

void BoundEdits::Arrange(int areaWidth, int areaHeight) {
  edMaxX->move(areaWidth + 3, edMaxX->y());  // its right edge on the area's
  edMinY->move(edMinY->x(), areaHeight - edMinY->height() + 3);
  edMinX->move(edMinX->x(), areaHeight + 4);
  edMaxX->move(edMaxX->x(), areaHeight + 4);
}

void BoundEdits::SetEnabled(bool enabled) {
  for (QLineEdit* edit : {edMaxY, edMinY, edMinX, edMaxX}) edit->setEnabled(enabled);
}

bool BoundEdits::Empty() const {
  return edMinX->text().isEmpty() && edMaxX->text().isEmpty() && edMinY->text().isEmpty() && edMaxY->text().isEmpty();
}

PlotBounds BoundEdits::Parse() const {
  PlotBounds bounds;
  bounds.minX = ParseFloat(edMinX->text().toStdString());
  bounds.maxX = ParseFloat(edMaxX->text().toStdString());
  bounds.minY = ParseFloat(edMinY->text().toStdString());
  bounds.maxY = ParseFloat(edMaxY->text().toStdString());
  return bounds;
}

void BoundEdits::Write(const PlotBounds& bounds) {
  WriteTexts(bounds, [](long double v) { return FormatGeneral(v); });
}

void BoundEdits::Write(const PlotBounds& bounds, const std::string& numberFormat) {
  WriteTexts(bounds, [&numberFormat](long double v) { return FormatPattern(v, numberFormat); });
}

void BoundEdits::WriteTexts(const PlotBounds& bounds, const std::function<std::string(long double)>& format) {
  const std::pair<QLineEdit*, long double> texts[] = {
      {edMinX, bounds.minX}, {edMaxX, bounds.maxX}, {edMinY, bounds.minY}, {edMaxY, bounds.maxY}};
  for (const auto& [edit, value] : texts) {
    edit->setText(QString::fromStdString(format(value)));
    // A number wider than the edit shows its beginning: the sign and the
    // leading digits say most (the hint shows the rest).
    edit->setCursorPosition(0);
  }
}

bool BoundEdits::eventFilter(QObject* watched, QEvent* event) {
  auto* edit = static_cast<QLineEdit*>(watched);
  switch (event->type()) {
    case QEvent::MouseMove:
      // edBoundMouseMove: a number wider than the edit can be read in full.
      edit->setToolTip(edit->text());
      break;
    case QEvent::FocusIn:
      if (ControlFocusChange(event)) focused_ = true;
      break;
    case QEvent::FocusOut:
      if (ControlFocusChange(event)) focused_ = false;
      break;
    default:
      break;
  }
  return QObject::eventFilter(watched, event);
}

FocusCatcher::FocusCatcher(QWidget* page) : QObject(page) {
  btnNullsizeButton = new QPushButton(page);
  btnNullsizeButton->setObjectName(QStringLiteral("btnNullsizeButton"));
  btnNullsizeButton->setAutoDefault(false);
  btnNullsizeButton->setFocusPolicy(Qt::StrongFocus);
  btnNullsizeButton->setGeometry(0, 0, 0, 0);
  btnNullsizeButton->installEventFilter(this);
}

void FocusCatcher::TakeFocus() {
  if (btnNullsizeButton->hasFocus()) return;
  entered_ = false;
  btnNullsizeButton->setFocus(Qt::OtherFocusReason);
  // An inactive window takes the focus without a focus event; the catcher's
  // duty is the same.
  if (!entered_) emit entered();
}

bool FocusCatcher::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn && ControlFocusChange(event)) {
    entered_ = true;
    emit entered();
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace veltrane::plot
