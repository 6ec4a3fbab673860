// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/ui/exit_check.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <exception>
#include <utility>

#include "shell/ui/dialogs.h"
#include "shell/ui/guarded.h"

namespace veltrane::ui {
namespace {

// Leaving means moving to another control of the window.
bool LeavesForAnotherControl(const QFocusEvent& event) {
  const Qt::FocusReason reason = event.reason();
  return reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason && reason != Qt::MenuBarFocusReason;
}

// The button a mouse press is moving the focus to, if that is what happens.
QAbstractButton* PressedButton(const QFocusEvent& event, const QWidget* box) {
  if (event.reason() != Qt::MouseFocusReason) return nullptr;
  auto* button = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
  return button != nullptr && button->window() == box->window() ? button : nullptr;
}

// Shows a failed check's report once the button pressed has been released
// and that release (with the click it makes) has been handled, unless an
// error report has been shown meanwhile. Ends itself then.
class ReportAfterRelease : public QObject {
 public:
  ReportAfterRelease(QAbstractButton* button, QWidget* owner, QString message)
      : QObject(button), owner_(owner), message_(std::move(message)), reportsBefore_(ErrorReportsShown()) {
    button->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonRelease && !released_) {
      released_ = true;
      QTimer::singleShot(0, this, [this] {
        if (owner_ && ErrorReportsShown() == reportsBefore_) ShowErrorReport(owner_, message_);
        deleteLater();
      });
    }
    return false;
  }

 private:
  QPointer<QWidget> owner_;
  QString message_;
  std::uint64_t reportsBefore_;
  bool released_ = false;
};

class ExitCheck : public QObject {
 public:
  ExitCheck(QWidget* box, std::function<void()> check) : QObject(box), box_(box), check_(std::move(check)) {
    box->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != box_ || event->type() != QEvent::FocusOut) return false;
    const auto& focus = *static_cast<QFocusEvent*>(event);
    if (!LeavesForAnotherControl(focus)) return false;
    QAbstractButton* button = PressedButton(focus, box_);
    if (button == nullptr) {
      Guarded(box_->window(), check_);
      return false;
    }
    try {
      check_();
    } catch (...) {
      new ReportAfterRelease(button, box_->window(), ErrorText(std::current_exception()));
    }
    return false;
  }

 private:
  QWidget* box_;
  std::function<void()> check_;
};

}  // namespace

void OnLeave(QWidget* box, std::function<void()> check) { new ExitCheck(box, std::move(check)); }

}  // namespace veltrane::ui
