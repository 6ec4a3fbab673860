/*
 * Moves an input page between memory and two stores: one section of an ini file, and the settings
 * registry. For the numbers and texts, reading and writing walk the same table, so keys and order
 * cannot drift apart. Saving a file takes the eight numbers from the parsed task, but step and
 * accuracy from the page; loading brings the numbers back as unchecked text.
 */
#include "looptuner/data_file.h"

#include <array>
#include <type_traits>
#include <utility>

namespace veltrane::looptuner {
namespace {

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

// Alfa widens to double so that one WriteFloat loop serves all eight keys; the conversion is
// exact.
double NumberOf(const TuningTask& task, const NumberKey& entry) {
  return entry.number ? task.*entry.number : static_cast<double>(task.Alfa);
}

// The nine texts the settings store keeps, under their keys, in the order
// they are read and written.
template <class Page>
auto StoredTexts(Page& page) {
  using Text = std::conditional_t<std::is_const_v<Page>, const std::string, std::string>;
  namespace k = settings_keys;
  // The pointers lead into the caller's page, which must outlive the array. A const page yields
  // pointers to const strings, so one table serves both directions.
  return std::array<std::pair<const char*, Text*>, 9>{{
      {k::kKobj, &page.task.Kobj},
      {k::kTobj, &page.task.Tobj},
      {k::kDelay, &page.task.Delay},
      {k::kKp, &page.task.Kp},
      {k::kTp, &page.task.Tp},
      {k::kAlfa, &page.task.Alfa},
      {k::kdT, &page.task.dT},
      {k::kStopTime, &page.task.StopTime},
      {k::kStep, &page.step},
  }};
}

constexpr int kStoredMethodDefault = kBlindSearchItem;

}  // namespace

void WriteDataFile(store::IniDocument& document, const TuningTask& task, const InputPage& page) {
  // Erasing first drops keys left in the section that this save does not write.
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
    // The current text is its own fallback, so the page passed in supplies the defaults.
    text = document.ReadString(S, entry.key, text);
  }
  page.step = document.ReadString(S, "Step", page.step);
  page.accuracy = kAccuracyList.Checked(document.ReadInteger(S, "Accuracy", page.accuracy));
  return page;
}

DataFileLoad LoadDataFile(const store::TdIniFile& file, const InputPage& page) {
  store::SectionRead read = file.ReadSection(S);
  // The page is built whatever the status, so only the status tells whether the section was read.
  return {read.status, std::move(read.reason), ReadDataFile(read.document, page)};
}

void ReadStoredInputs(const store::TdRegistry& registry, InputPage& page) {
  for (const auto& [key, text] : StoredTexts(page)) *text = registry.ReadStringDef(key, *text);
  // Unlike ReadDataFile, the fallback is the fixed default item, not the page's current one.
  page.accuracy = kAccuracyList.Checked(registry.ReadIntegerDef(settings_keys::kAccuracy, kDefaultAccuracyItem));
  const int method = registry.ReadIntegerDef(settings_keys::kMethod, kStoredMethodDefault);
  // With two methods, a stored 2 gives -1, while a missing key gives 0.
  page.method = method >= 0 && method < static_cast<int>(kMethodItems.size()) ? method : -1;
}

void WriteStoredInputs(store::TdRegistry& registry, const InputPage& page) {
  for (const auto& [key, text] : StoredTexts(page)) registry.WriteString(key, *text);
  registry.WriteInteger(settings_keys::kAccuracy, page.accuracy);
  registry.WriteInteger(settings_keys::kMethod, page.method);
}

}  // namespace veltrane::looptuner
