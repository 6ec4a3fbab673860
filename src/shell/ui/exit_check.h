// SPDX-License-Identifier: GPL-3.0-or-later
// The exit check of an input box: a handler that runs when the user leaves
// the box for another control of the same window. A popup of the box (its
// list, a context menu), the menu bar or another window taking the focus for
// a moment does not leave it. The handler runs guarded: what it raises goes
// to the standard error report, and the window stays usable.
//
// One press, one box: when the box is left for a button pressed with the
// mouse, the report of a failed check waits until the button is released.
// If the button's own handler has shown an error report meanwhile (a run
// whose input check meets the same text), that report stands for both;
// otherwise the check's report follows. Shown at once, the box would take
// the button's release for itself and leave the button held down.
#pragma once

#include <functional>

class QWidget;

namespace veltrane::ui {

// From now on, until `box` is destroyed, `check` runs each time it is left.
void OnLeave(QWidget* box, std::function<void()> check);

}  // namespace veltrane::ui
