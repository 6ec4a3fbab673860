// What Tunivar keeps of its input page: the data file ("*.tvn", one section
// "Вхідні дані") and its values in the settings store.
#pragma once

#include <string>
#include <string_view>

#include "looptuner/input_page.h"
#include "looptuner/tuning.h"
#include "shell/store/ini_file.h"
#include "shell/store/registry.h"

namespace veltrane::looptuner {

// --- Data file ---------------------------------------------------------------

inline constexpr std::string_view kDataSection = "Вхідні дані";

// The section replaced: EraseSection, then the task's Kobj, Tobj, Delay, Kp,
// Tp, Alfa, dT, StopTime in the general number form (so 1.230 is written
// 1.23 and Alfa 3 as 3), the page's Step as typed and its Accuracy item. One
// file replacement; EFileWriteError when it fails, the old file then
// unchanged.
void SaveDataFile(const store::TdIniFile& file, const TuningTask& task, const InputPage& page);
void WriteDataFile(store::IniDocument& document, const TuningTask& task, const InputPage& page);

// The section read into `page`'s texts: a missing or empty key keeps the
// page's text, the one its control shows (so a load changes only what the
// file holds); Accuracy likewise keeps the page's item, and one outside
// 0..7 becomes 2. The texts are not checked here; the channel and the method
// (which the file does not hold) stay.
InputPage ReadDataFile(const store::IniDocument& document, InputPage page);

struct DataFileLoad {
  store::SectionRead::Status status;  // whether the file could be read and has the section
  store::FileFault reason;            // why it could not be read
  InputPage page;                     // ReadDataFile of what was read
};
DataFileLoad LoadDataFile(const store::TdIniFile& file, const InputPage& page);

// --- Settings ----------------------------------------------------------------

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
inline constexpr char kAccuracy[] = "Accuracy";  // int, default 2
inline constexpr char kMethod[] = "Method";      // int, default 0
using namespace store::shell_settings;           // AutoScale, AutoSave, Priority (read as ShellOptions)

// Every key above but the shell's (kShellKeys) with its kind: a key Tunivar
// adds is listed here too.
inline constexpr store::SettingsKey kProgramKeys[] = {
    {kKobj, store::SettingsKind::kText},      {kTobj, store::SettingsKind::kText},
    {kDelay, store::SettingsKind::kText},     {kKp, store::SettingsKind::kText},
    {kTp, store::SettingsKind::kText},        {kAlfa, store::SettingsKind::kText},
    {kdT, store::SettingsKind::kText},        {kStopTime, store::SettingsKind::kText},
    {kStep, store::SettingsKind::kText},      {kAccuracy, store::SettingsKind::kInteger},
    {kMethod, store::SettingsKind::kInteger},
};
}  // namespace settings_keys

// The nine texts into the page, each with the page's text as its default,
// then Accuracy (default 2; outside 0..7 it reads as 2) and Method (default
// 0; outside 0..1 it reads as -1, no selection), as the window's first show
// does. The channel is not stored.
void ReadStoredInputs(const store::TdRegistry& registry, InputPage& page);
// The nine texts, then Accuracy and Method, as every close request writes
// them; ERegistryError on failure.
void WriteStoredInputs(store::TdRegistry& registry, const InputPage& page);

}  // namespace veltrane::looptuner
