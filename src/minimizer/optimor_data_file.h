// SPDX-License-Identifier: GPL-3.0-or-later
// What Optimor keeps of its input page in its data file ("*.opn", one
// section "Исходные данные"). The values it keeps in the settings store are
// in minimizer/optimor_stored_settings.h.
#pragma once

#include <string>
#include <string_view>

#include "minimizer/optimor_inputs.h"
#include "shell/store/ini_file.h"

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

// A method item read from a store: outside the list it selects nothing (-1).
int StoredMethodItem(int stored);

}  // namespace veltrane::minimizer
