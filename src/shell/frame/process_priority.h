// SPDX-License-Identifier: GPL-3.0-or-later
// The scheduling priority of the whole process, in the five classes the
// priority menus offer.
//
// On Linux: high and above normal are negative nice values (an ordinary
// user is refused them), normal is nice 0 in the ordinary scheduling class,
// below normal a positive nice value, idle the SCHED_IDLE class. The change
// is applied to every thread of the process, as the classes mean.
#pragma once

#include <functional>

namespace veltrane::frame {

// Values are the menu items' tags and what the settings store keeps.
enum class PriorityClass { Idle = -2, BelowNormal = -1, Normal = 0, AboveNormal = 1, High = 2 };

// True when the system accepted the change for every thread. A refused
// change leaves the process as it was as far as the system allows.
bool SetProcessPriority(PriorityClass priority);

// What the priority menus call to apply a class: SetProcessPriority unless
// a test replaced it (so a test never leaves its process in the idle class).
using PriorityApplier = std::function<bool(PriorityClass)>;
bool ApplyPriority(PriorityClass priority);
// Installs `applier`; an empty function restores SetProcessPriority.
void SetPriorityApplier(PriorityApplier applier);

}  // namespace veltrane::frame
