#include "shell/frame/table_keys.h"

#include <QKeyEvent>
#include <QKeySequence>

namespace veltrane::frame {

TableKey TakeTableKey(QEvent* event, bool& pressed) {
  pressed = false;
  if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress) return TableKey::kNone;
  const auto* key = static_cast<QKeyEvent*>(event);
  TableKey taken = TableKey::kNone;
  if (key->matches(QKeySequence::Copy)) taken = TableKey::kCopy;
  if (key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier) taken = TableKey::kMenu;
  if (taken == TableKey::kNone) return taken;
  event->accept();
  pressed = event->type() == QEvent::KeyPress;
  return taken;
}

}  // namespace veltrane::frame
