// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/ui/editable_box.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QKeyEvent>
#include <QLineEdit>

#include "shell/ui/object_names.h"

namespace veltrane::ui {
namespace {

// On the completer's popup, ahead of the completer: Enter with nothing
// picked closes the popup and goes to the box as if it had not been open.
class UnpickedEnterForwarder : public QObject {
 public:
  UnpickedEnterForwarder(QComboBox* box, QAbstractItemView* popup) : QObject(popup), box_(box), popup_(popup) {
    popup->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != popup_ || event->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) || popup_->currentIndex().isValid()) return false;
    popup_->hide();
    QKeyEvent again(key->type(), key->key(), key->modifiers(), key->text(), key->isAutoRepeat(), key->count());
    QWidget* target = QApplication::focusWidget();
    QApplication::sendEvent(target != nullptr ? target : box_, &again);
    return true;
  }

 private:
  QComboBox* box_;
  QAbstractItemView* popup_;
};

// Making a completer's popup costs about as much as the box itself, and a
// window has several boxes that may never be typed into: the popup and its
// forwarder are made on the first event that can reach the box's text (the
// keys, an input method, the focus), ahead of the box and its line edit,
// which would make the popup there themselves.
class PopupOnFirstUse : public QObject {
 public:
  PopupOnFirstUse(QComboBox* box, QCompleter* completer) : QObject(completer), box_(box), completer_(completer) {
    box->installEventFilter(this);
    if (box->lineEdit() != nullptr) box->lineEdit()->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* /*watched*/, QEvent* event) override {
    switch (event->type()) {
      case QEvent::FocusIn:
      case QEvent::KeyPress:
      case QEvent::ShortcutOverride:
      case QEvent::InputMethod:
        MakePopup();
        break;
      default:
        break;
    }
    return false;
  }

 private:
  void MakePopup() {
    box_->removeEventFilter(this);
    if (box_->lineEdit() != nullptr) box_->lineEdit()->removeEventFilter(this);
    new UnpickedEnterForwarder(box_, completer_->popup());
    deleteLater();
  }

  QComboBox* box_;
  QCompleter* completer_;
};

}  // namespace

void KeepTypedText(QComboBox* box) {
  QCompleter* completer = box->completer();  // the one an editable box is given
  if (completer == nullptr) return;
  completer->setCompletionMode(QCompleter::PopupCompletion);
  // The box's own match on Enter follows the completer's letter case.
  completer->setCaseSensitivity(Qt::CaseSensitive);
  new PopupOnFirstUse(box, completer);
}

QComboBox* EditableBox(const char* name, std::span<const std::string_view> items, const std::string& text,
                       QWidget* parent) {
  auto* box = Named(new QComboBox(parent), name);
  box->setEditable(true);
  box->setInsertPolicy(QComboBox::NoInsert);
  for (std::string_view item : items) box->addItem(Utf8Text(item));
  box->setEditText(QString::fromStdString(text));
  // A run reads exactly the text typed: the list is offered, never written in.
  KeepTypedText(box);
  return box;
}

QComboBox* ListBox(const char* name, std::span<const std::string_view> items, QWidget* parent) {
  auto* box = Named(new QComboBox(parent), name);
  for (std::string_view item : items) box->addItem(Utf8Text(item));
  return box;
}

QString Utf8Text(std::string_view utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }

}  // namespace veltrane::ui
