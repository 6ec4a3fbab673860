// What Optimor keeps of its input page: the data file ("*.opn", one section
// "Исходные данные") and its values in the settings store.
#pragma once

#include <string>
#include <string_view>

#include "minimizer/input_page.h"
#include "shell/store/ini_file.h"
#include "shell/store/registry.h"

namespace veltrane::minimizer {

// --- Data file ---------------------------------------------------------------

inline constexpr std::string_view kDataSection = "Исходные данные";
// Func is decoded into a buffer of this many bytes; a longer formula is lost.
inline constexpr int kFormulaBuffer = 1024;

// The section replaced by the page: EraseSection, then F(x), Func, Method,
// XCount, x1..xn (n = variableCount; a missing text is written as "0"), Step,
// Accuracy, AccType. The formula goes to Windows-1251, a character it lacks
// as "?". Other sections and comments stay. One file replacement for all of
// it; EFileWriteError when it fails, the old file then unchanged.
void SaveDataFile(const store::TdIniFile& file, const InputPage& page);
void WriteDataFile(store::IniDocument& document, const InputPage& page);

// The section read over `current`, as the load command does: XCount
// (default 2, kept within 1..8), x1..xn (default "0"), Method (default the
// current item; outside 0..5 no selection, -1), Func (empty when missing,
// damaged or above 1 024 bytes; up to its first zero byte), Step (default
// "0.1"), AccType (2: point change, anything else: gradient norm), Accuracy
// (default the current item; outside 0..11 item 5). F(x) is never read. A
// document without the section reads as all defaults.
InputPage ReadDataFile(const store::IniDocument& document, const InputPage& current);

struct DataFileLoad {
  store::SectionRead::Status status;  // whether the file could be read and has the section
  store::FileFault reason;            // why it could not be read
  InputPage page;                     // ReadDataFile of what was read (all defaults when nothing was)
};
DataFileLoad LoadDataFile(const store::TdIniFile& file, const InputPage& current);

// --- Settings ----------------------------------------------------------------

namespace settings_keys {
using namespace store::shell_settings;                 // AutoScale, AutoSave, Priority
inline constexpr char kBigPoints[] = "BigPoints";      // bool, default false
inline constexpr char kShowPoints[] = "ShowPoints";    // bool, default true
inline constexpr char kShowNumbers[] = "ShowNumbers";  // bool, default false
inline constexpr char kStep[] = "Step";                // text, default "0.1"
inline constexpr char kAccuracy[] = "Accuracy";        // int, default 5
inline constexpr char kMethod[] = "Method";            // int, default 0

// Every key above but the shell's (kShellKeys) with its kind: a key Optimor
// adds is listed here too.
inline constexpr store::SettingsKey kProgramKeys[] = {
    {kBigPoints, store::SettingsKind::kBool},   {kShowPoints, store::SettingsKind::kBool},
    {kShowNumbers, store::SettingsKind::kBool}, {kStep, store::SettingsKind::kText},
    {kAccuracy, store::SettingsKind::kInteger}, {kMethod, store::SettingsKind::kInteger},
};
}  // namespace settings_keys

// The options read when the window is created.
struct Options : store::ShellOptions {
  bool bigPoints = false;
  bool showPoints = true;
  bool showNumbers = false;
};
Options ReadOptions(const store::TdRegistry& registry);

// Step, Accuracy and Method into the page, as the window's show does: the
// defaults "0.1", 5 and 0 (a group header, which the list passes on); an
// accuracy outside the list reads as 5, a method outside it as -1 (none).
void ReadStoredInputs(const store::TdRegistry& registry, InputPage& page);
// Step, Method, Accuracy, in this order, as every close request writes
// them; ERegistryError on failure.
void WriteStoredInputs(store::TdRegistry& registry, const InputPage& page);

// A method item read from a store: outside the list it selects nothing (-1).
int StoredMethodItem(int stored);

}  // namespace veltrane::minimizer
