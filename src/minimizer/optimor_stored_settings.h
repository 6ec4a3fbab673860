// SPDX-License-Identifier: GPL-3.0-or-later
// What Optimor keeps of its input page and options in the settings store:
// its keys beside the shell's, the options read when the window is created
// and the inputs read on the window's show and written on its close.
#pragma once

#include "minimizer/optimor_inputs.h"
#include "shell/store/registry.h"

namespace veltrane::minimizer {

namespace settings_keys {
using namespace store::shell_settings;                 // AutoScale, AutoSave, Priority
inline constexpr char kBigPoints[] = "BigPoints";      // bool, default false
inline constexpr char kShowPoints[] = "ShowPoints";    // bool, default true
inline constexpr char kShowNumbers[] = "ShowNumbers";  // bool, default false
inline constexpr char kStep[] = "Step";                // text, default "0.1"
inline constexpr char kAccuracy[] = "Accuracy";        // int, default 5
inline constexpr char kMethod[] = "Method";            // int, default 0
inline constexpr char kCompareRuns[] = "CompareRuns";  // bool, default false: the check item of the comparison

// Every key above but the shell's (kShellKeys) with its kind: a key Optimor
// adds is listed here too.
inline constexpr store::SettingsKey kProgramKeys[] = {
    {kBigPoints, store::SettingsKind::kBool},   {kShowPoints, store::SettingsKind::kBool},
    {kShowNumbers, store::SettingsKind::kBool}, {kStep, store::SettingsKind::kText},
    {kAccuracy, store::SettingsKind::kInteger}, {kMethod, store::SettingsKind::kInteger},
    {kCompareRuns, store::SettingsKind::kBool},
};
}  // namespace settings_keys

// The options read when the window is created.
struct Options : store::ShellOptions {
  bool bigPoints = false;
  bool showPoints = true;
  bool showNumbers = false;
  bool compareRuns = false;
};
Options ReadOptions(const store::TdRegistry& registry);

// Step, Accuracy and Method into the page, as the window's show does: the
// defaults "0.1", 5 and 0 (a group header, which the list passes on); an
// accuracy outside the list reads as 5, a method outside it as -1 (none).
void ReadStoredInputs(const store::TdRegistry& registry, InputPage& page);
// Step, Method, Accuracy, in this order, as every close request writes
// them, in one write of the file (none when the store holds them all);
// ERegistryError on failure.
void WriteStoredInputs(store::TdRegistry& registry, const InputPage& page);

}  // namespace veltrane::minimizer
