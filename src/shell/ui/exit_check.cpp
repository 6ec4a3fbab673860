#include "shell/ui/exit_check.h"

#include <QEvent>
#include <QFocusEvent>
#include <QWidget>
#include <utility>

#include "shell/ui/guarded.h"

namespace veltrane::ui {
namespace {

// Leaving means moving to another control of the window.
bool LeavesForAnotherControl(const QFocusEvent& event) {
  const Qt::FocusReason reason = event.reason();
  return reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason && reason != Qt::MenuBarFocusReason;
}

class ExitCheck : public QObject {
 public:
  ExitCheck(QWidget* box, std::function<void()> check) : QObject(box), box_(box), check_(std::move(check)) {
    box->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == box_ && event->type() == QEvent::FocusOut &&
        LeavesForAnotherControl(*static_cast<QFocusEvent*>(event)))
      Guarded(box_->window(), check_);
    return false;
  }

 private:
  QWidget* box_;
  std::function<void()> check_;
};

}  // namespace

void OnLeave(QWidget* box, std::function<void()> check) { new ExitCheck(box, std::move(check)); }

}  // namespace veltrane::ui
