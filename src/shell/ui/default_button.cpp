// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/ui/default_button.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>

namespace veltrane::ui {
namespace {

// Makes Enter click one button of a window, unless the key belongs to an editable text of several
// lines or to a registered area. The filter sits on the application, so it sees a key before its
// target does, and returning true keeps the key from going further.
bool EditsSeveralLines(const QWidget* target) {
  if (auto* text = qobject_cast<const QPlainTextEdit*>(target)) return !text->isReadOnly();
  if (auto* text = qobject_cast<const QTextEdit*>(target)) return !text->isReadOnly();
  return false;
}

}  // namespace

DefaultButton::DefaultButton(QWidget* window, QPushButton* button) : QObject(window), window_(window), button_(button) {
  qApp->installEventFilter(this);
}

DefaultButton::~DefaultButton() { qApp->removeEventFilter(this); }

void DefaultButton::KeepEnterIn(QWidget* area) { areas_.emplace_back(area); }

bool DefaultButton::KeepsEnter(const QWidget* target) const {
  // An area deleted earlier reads as null and is skipped. A widget is not its own ancestor, hence
  // the separate equality test.
  for (const QPointer<QWidget>& area : areas_)
    if (area && (area == target || area->isAncestorOf(target))) return true;
  return EditsSeveralLines(target);
}

bool DefaultButton::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
  // The window's non-widget object can receive the key first; it is let through here and judged
  // when it reaches a widget.
  auto* target = qobject_cast<QWidget*>(watched);
  if (target == nullptr || target->window() != window_ || KeepsEnter(target)) return false;
  // A control that leaves Enter unused (a line edit after returnPressed)
  // passes it on to its parents: the control it was typed in decides.
  if (const QWidget* typedIn = QApplication::focusWidget();
      typedIn != nullptr && typedIn->window() == window_ && KeepsEnter(typedIn))
    return false;
  // Repeats are swallowed too, so holding Enter down clicks once.
  if (!key->isAutoRepeat()) Press();
  return true;
}

void DefaultButton::Press() {
  if (!button_->isEnabled() || !button_->isVisible()) return;
  // Moving the focus first lets a field being edited finish, as on a mouse click, before the
  // button's handlers run.
  if (QWidget* focus = QApplication::focusWidget(); focus != nullptr && focus != button_)
    button_->setFocus(Qt::OtherFocusReason);
  button_->click();
}

}  // namespace veltrane::ui
