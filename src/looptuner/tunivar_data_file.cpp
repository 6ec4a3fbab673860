// SPDX-License-Identifier: GPL-3.0-or-later
#include "looptuner/tunivar_data_file.h"

#include <array>
#include <utility>

namespace veltrane::looptuner {
namespace {

// Moves the input page to and from one INI section, with a single key table driving both
// directions. They are not symmetric: writing takes the eight numbers from the converted task,
// while reading puts raw text back on the page. A save therefore needs a task already filled from
// the page, and a load leaves conversion to a later step.
constexpr std::string_view S = kDataSection;

// The eight numbers in file order: key, task field, page text.
struct NumberKey {
  const char* key;
  double TuningTask::*number;  // nullptr: Alfa, an integer
  std::string TaskTexts::*text;
};
constexpr std::array<NumberKey, 8> kNumberKeys = {{
    {"Kobj", &TuningTask::Kobj, &TaskTexts::Kobj},
    {"Tobj", &TuningTask::Tobj, &TaskTexts::Tobj},
    {"Delay", &TuningTask::Delay, &TaskTexts::Delay},
    {"Kp", &TuningTask::Kp, &TaskTexts::Kp},
    {"Tp", &TuningTask::Tp, &TaskTexts::Tp},
    {"Alfa", nullptr, &TaskTexts::Alfa},
    {"dT", &TuningTask::dT, &TaskTexts::dT},
    {"StopTime", &TuningTask::StopTime, &TaskTexts::StopTime},
}};

double NumberOf(const TuningTask& task, const NumberKey& entry) {
  // The null member pointer is what selects Alfa, whose int doesn't fit the table's double pointer
  // type.
  return entry.number ? task.*entry.number : static_cast<double>(task.Alfa);
}

}  // namespace

void WriteDataFile(store::IniDocument& document, const TuningTask& task, const InputPage& page) {
  document.EraseSection(S);
  for (const NumberKey& entry : kNumberKeys) document.WriteFloat(S, entry.key, NumberOf(task, entry));
  document.WriteString(S, "Step", page.step);
  document.WriteInteger(S, "Accuracy", page.accuracy);
}

void SaveDataFile(const store::TdIniFile& file, const TuningTask& task, const InputPage& page) {
  store::IniDocument document = file.Edit();
  WriteDataFile(document, task, page);
  file.Commit(document);
}

InputPage ReadDataFile(const store::IniDocument& document, InputPage page) {
  for (const NumberKey& entry : kNumberKeys) {
    std::string& text = page.task.*entry.text;
    // The page's current text is both the default and, through the reference, the destination.
    text = document.ReadString(S, entry.key, text);
  }
  page.step = document.ReadString(S, "Step", page.step);
  page.accuracy = kAccuracyList.Checked(document.ReadInteger(S, "Accuracy", page.accuracy));
  return page;
}

DataFileLoad LoadDataFile(const store::TdIniFile& file, const InputPage& page) {
  store::SectionRead read = file.ReadSection(S);
  // Braced members are initialised left to right and the move takes only `reason`, so `document`
  // is still intact for ReadDataFile, which runs whatever the status.
  return {read.status, std::move(read.reason), ReadDataFile(read.document, page)};
}

}  // namespace veltrane::looptuner
