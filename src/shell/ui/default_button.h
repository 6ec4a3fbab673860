// SPDX-License-Identifier: GPL-3.0-or-later
// Enter presses a window's calculate button wherever it is typed in that
// window, as a dialog's default button does (Qt gives a main window none).
// A window that wants this makes one; one that does not, does not.
//
// The focus moves to the button first, so that the box being left applies
// its text (its exit check) before the click reads the inputs. Enter keeps
// its own meaning in editors of several lines and inside the areas named
// with KeepEnterIn (the plot's bound edits, say), also when the control it
// was typed in leaves it unused and Qt passes it on to the control's
// parents. A held key presses once.
#pragma once

#include <QObject>
#include <QPointer>
#include <vector>

class QPushButton;
class QWidget;

namespace veltrane::ui {

class DefaultButton : public QObject {
  Q_OBJECT
 public:
  // Watches the whole application's key presses for those of `window`
  // (child widgets, popups of its boxes); ends with the window.
  DefaultButton(QWidget* window, QPushButton* button);
  ~DefaultButton() override;

  // Enter typed anywhere inside `area` is left to the control that has it.
  void KeepEnterIn(QWidget* area);

  // What Enter does: the focus to the button, then a click, when the button
  // is enabled and shown.
  void Press();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool KeepsEnter(const QWidget* target) const;

  QWidget* window_;
  QPushButton* button_;
  std::vector<QPointer<QWidget>> areas_;
};

}  // namespace veltrane::ui
