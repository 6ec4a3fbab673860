// SPDX-License-Identifier: GPL-3.0-or-later
// What Tunivar keeps of its input page in its data file ("*.tvn", one
// section "Вхідні дані"). The values it keeps in the settings store are in
// looptuner/tunivar_stored_settings.h.
#pragma once

#include <string>
#include <string_view>

#include "looptuner/tuning.h"
#include "looptuner/tunivar_inputs.h"
#include "shell/store/ini_file.h"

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

}  // namespace veltrane::looptuner
