// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/frame/session_end.h"

#include <QApplication>
#include <QDialog>
#include <QMainWindow>
#include <QMenu>
#include <QTimer>
#include <utility>

#include "shell/frame/window_frame.h"
#include "shell/ui/guarded.h"

namespace veltrane::frame {
namespace {

// Often enough to feel at once, seldom enough to cost nothing.
constexpr int kStepMs = 10;

}  // namespace

SessionEnd::SessionEnd(QMainWindow& window, std::function<void()> quit) : window_(&window), quit_(std::move(quit)) {
  if (!quit_) quit_ = [] { QCoreApplication::exit(0); };
}

void SessionEnd::Start(int afterMs) {
  QTimer::singleShot(afterMs, this, [this] { Step(); });
}

void SessionEnd::Step() {
  if (ended_ || window_ == nullptr) return;
  // The next round is due before anything here can open a box: a timer's
  // own call would not come again inside that box's loop.
  QTimer::singleShot(kStepMs, this, [this] { Step(); });
  // 1. Their loops return once this call has.
  bool dismissed = false;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget == window_ || !widget->isVisible()) continue;
    if (auto* dialog = qobject_cast<QDialog*>(widget)) {
      dialog->reject();
      dismissed = true;
    } else if (auto* menu = qobject_cast<QMenu*>(widget)) {
      menu->close();
      dismissed = true;
    }
  }
  // 2.
  auto* frame = qobject_cast<WindowFrame*>(window_->centralWidget());
  if (frame != nullptr) frame->StopActivity();
  // 3.
  if (dismissed || closing_ || (frame != nullptr && frame->Busy())) return;
  closing_ = true;
  ui::Guarded(window_, [this] { window_->close(); });
  closing_ = false;
  if (window_ != nullptr && window_->isVisible()) return;
  ended_ = true;
  quit_();
}

}  // namespace veltrane::frame
