// SPDX-License-Identifier: GPL-3.0-or-later
// What Tunivar keeps of its input page in the settings store: its keys
// beside the shell's, and the inputs read on the window's first show and
// written on its close.
#pragma once

#include "looptuner/tunivar_inputs.h"
#include "shell/store/registry.h"

namespace veltrane::looptuner {

namespace settings_keys {
inline constexpr char kKobj[] = "Kobj";  // the texts of the input fields
inline constexpr char kTobj[] = "Tobj";
inline constexpr char kDelay[] = "Delay";
inline constexpr char kKp[] = "Kp";
inline constexpr char kTp[] = "Tp";
inline constexpr char kAlfa[] = "Alfa";
inline constexpr char kdT[] = "dT";
inline constexpr char kStopTime[] = "StopTime";
inline constexpr char kStep[] = "Step";
inline constexpr char kAccuracy[] = "Accuracy";        // int, default 2
inline constexpr char kMethod[] = "Method";            // int, default 0
inline constexpr char kCompareRuns[] = "CompareRuns";  // bool, default false: the check item of the comparison
using namespace store::shell_settings;                 // AutoScale, AutoSave, Priority (read as ShellOptions)

// Every key above but the shell's (kShellKeys) with its kind: a key Tunivar
// adds is listed here too.
inline constexpr store::SettingsKey kProgramKeys[] = {
    {kKobj, store::SettingsKind::kText},      {kTobj, store::SettingsKind::kText},
    {kDelay, store::SettingsKind::kText},     {kKp, store::SettingsKind::kText},
    {kTp, store::SettingsKind::kText},        {kAlfa, store::SettingsKind::kText},
    {kdT, store::SettingsKind::kText},        {kStopTime, store::SettingsKind::kText},
    {kStep, store::SettingsKind::kText},      {kAccuracy, store::SettingsKind::kInteger},
    {kMethod, store::SettingsKind::kInteger}, {kCompareRuns, store::SettingsKind::kBool},
};
}  // namespace settings_keys

// The nine texts into the page, each with the page's text as its default,
// then Accuracy (default 2; outside 0..7 it reads as 2) and Method (default
// 0; outside 0..1 it reads as -1, no selection), as the window's first show
// does. The channel is not stored.
void ReadStoredInputs(const store::TdRegistry& registry, InputPage& page);
// The nine texts, then Accuracy and Method, as every close request writes
// them, in one write of the file (none when the store holds them all);
// ERegistryError on failure.
void WriteStoredInputs(store::TdRegistry& registry, const InputPage& page);

}  // namespace veltrane::looptuner
