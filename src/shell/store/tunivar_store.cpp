/*
 * Moves Tunivar's task between memory and two places: a section of a data file and the registry.
 * Two tables of member pointers drive the loops, so a field is read and written under the same
 * key. The data file takes numbers but gives back texts, with the caller's current task filling in
 * for missing keys; the registry holds the input fields as texts in both directions.
 */
#include "shell/store/tunivar_store.h"

#include <array>

#include "shell/core/numtext.h"

namespace veltrane::store {
namespace {

constexpr std::string_view S = kTunivarSection;

// The eight numbers in file order: key, task field, text field.
struct NumberKey {
  const char* key;
  double TunivarTaskNumbers::*number;  // nullptr: Alfa, an integer
  std::string TunivarDataTexts::*text;
};
// Reading and writing both walk this table, so a new number needs one row here and a larger array
// size. Alfa has no double member to point to, hence its null pointer, which code using the table
// must test before applying it.
constexpr std::array<NumberKey, 8> kNumberKeys = {{
    {"Kobj", &TunivarTaskNumbers::Kobj, &TunivarDataTexts::Kobj},
    {"Tobj", &TunivarTaskNumbers::Tobj, &TunivarDataTexts::Tobj},
    {"Delay", &TunivarTaskNumbers::Delay, &TunivarDataTexts::Delay},
    {"Kp", &TunivarTaskNumbers::Kp, &TunivarDataTexts::Kp},
    {"Tp", &TunivarTaskNumbers::Tp, &TunivarDataTexts::Tp},
    {"Alfa", nullptr, &TunivarDataTexts::Alfa},
    {"dT", &TunivarTaskNumbers::dT, &TunivarDataTexts::dT},
    {"StopTime", &TunivarTaskNumbers::StopTime, &TunivarDataTexts::StopTime},
}};

// Lets Alfa go through the same WriteFloat loop as the doubles, by widening it to double.
double NumberOf(const TunivarTaskNumbers& task, const NumberKey& entry) {
  return entry.number ? task.*entry.number : static_cast<double>(task.Alfa);
}

// The nine texts of the registry, in the order they are read and written.
constexpr std::array<std::pair<const char*, std::string TunivarInputs::*>, 9> kInputTexts = {{
    {tunivar_settings::kKobj, &TunivarInputs::Kobj},
    {tunivar_settings::kTobj, &TunivarInputs::Tobj},
    {tunivar_settings::kDelay, &TunivarInputs::Delay},
    {tunivar_settings::kKp, &TunivarInputs::Kp},
    {tunivar_settings::kTp, &TunivarInputs::Tp},
    {tunivar_settings::kAlfa, &TunivarInputs::Alfa},
    {tunivar_settings::kdT, &TunivarInputs::dT},
    {tunivar_settings::kStopTime, &TunivarInputs::StopTime},
    {tunivar_settings::kStep, &TunivarInputs::step},
}};

// Items 0 and 1 are valid; ReadTunivarInputs turns any other stored index into -1.
constexpr int kTunivarMethodItems = 2;

}  // namespace

int TunivarAccuracyIndex(int stored) {
  return stored >= 0 && stored < kTunivarAccuracyItems ? stored : kTunivarDefaultAccuracy;
}

void WriteTunivarData(IniDocument& document, const TunivarTaskNumbers& task, std::string_view step, int accuracy) {
  // Drops whatever else the section held, so only the ten keys written below remain in it.
  document.EraseSection(S);
  for (const NumberKey& entry : kNumberKeys) document.WriteFloat(S, entry.key, NumberOf(task, entry));
  document.WriteString(S, "Step", step);
  document.WriteInteger(S, "Accuracy", accuracy);
}

void SaveTunivarData(const TdIniFile& file, const TunivarTaskNumbers& task, std::string_view step, int accuracy) {
  // All edits are made on this one copy, so the file is replaced once and never holds half of a
  // task.
  IniDocument document = file.Edit();
  WriteTunivarData(document, task, step, accuracy);
  file.Commit(document);
}

TunivarDataTexts ReadTunivarData(const IniDocument& document, const TunivarTaskNumbers& current, int currentAccuracy) {
  TunivarDataTexts texts;
  for (const NumberKey& entry : kNumberKeys) {
    // The fallback must be text, because the result is text: doubles go through FormatGeneral and
    // the integer Alfa through to_string. It is built even when the key exists.
    const std::string fallback = entry.number ? FormatGeneral(current.*entry.number) : std::to_string(current.Alfa);
    texts.*entry.text = document.ReadString(S, entry.key, fallback);
  }
  // The current task carries no step, so a missing one gives this fixed text.
  texts.step = document.ReadString(S, "Step", "0.1");
  texts.accuracy = TunivarAccuracyIndex(document.ReadInteger(S, "Accuracy", currentAccuracy));
  return texts;
}

TunivarDataTexts LoadTunivarData(const TdIniFile& file, const TunivarTaskNumbers& current, int currentAccuracy) {
  return ReadTunivarData(file.Load(), current, currentAccuracy);
}

TunivarInputs ReadTunivarInputs(const TdRegistry& registry, const TunivarInputs& current) {
  TunivarInputs inputs = current;
  for (const auto& [name, text] : kInputTexts) inputs.*text = registry.ReadStringDef(name, current.*text);
  // Unlike the texts above, accuracy and method do not fall back to `current`: a missing accuracy
  // gives the default item and a missing method gives item 0.
  inputs.accuracy = TunivarAccuracyIndex(registry.ReadIntegerDef(tunivar_settings::kAccuracy, kTunivarDefaultAccuracy));
  const int method = registry.ReadIntegerDef(tunivar_settings::kMethod, 0);
  inputs.method = method >= 0 && method < kTunivarMethodItems ? method : -1;
  return inputs;
}

void WriteTunivarInputs(TdRegistry& registry, const TunivarInputs& inputs) {
  // Each write reaches the disk on its own, unlike the data file's single commit. If one raises
  // ERegistryError, the values before it are already stored and those after it keep their old
  // content.
  for (const auto& [name, text] : kInputTexts) registry.WriteString(name, inputs.*text);
  registry.WriteInteger(tunivar_settings::kAccuracy, inputs.accuracy);
  registry.WriteInteger(tunivar_settings::kMethod, inputs.method);
}

}  // namespace veltrane::store
