// The keys a table page takes from its view before the view and the
// window's shortcuts see them: Ctrl+C copies the whole table (not the
// current cell, as the view has it) and Shift+F10 opens the page's menu as
// the menu key does.
#pragma once

class QEvent;

namespace veltrane::frame {

enum class TableKey { kNone, kCopy, kMenu };

// The page's key of `event` (a shortcut override or a key press of the
// view), accepted so that no shortcut takes it: the page acts on it when
// `pressed` says so, at the press. kNone: not the page's, the view has it.
TableKey TakeTableKey(QEvent* event, bool& pressed);

}  // namespace veltrane::frame
