/*
 * Moves Optimor's input page between OptimorData and one section of an IniDocument, and its
 * options and last inputs between plain structs and the registry. Saving edits a document in
 * memory and commits it once; loading starts from the caller's current data and replaces its
 * fields from the document. Stored list indexes pass through the same two range rules whichever
 * source they come from, so callers get an index within the list or, for the method, -1.
 */
#include "shell/store/optimor_store.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "shell/store/cp1251.h"

namespace veltrane::store {
namespace {

constexpr std::string_view S = kOptimorSection;

// The index counts from 0 and the keys from 1: index 0 gives "x1".
std::string VariableKey(int index) { return "x" + std::to_string(index + 1); }

}  // namespace

int OptimorMethodIndex(int stored) { return stored >= 0 && stored < kOptimorMethodItems ? stored : -1; }

// With 12 items, 11 is kept, while 12 and -1 both give item 5.
int OptimorAccuracyIndex(int stored) {
  return stored >= 0 && stored < kOptimorAccuracyItems ? stored : kOptimorDefaultAccuracy;
}

void WriteOptimorData(IniDocument& document, const OptimorData& data) {
  const std::string formula1251 = cp1251::FromUtf8(data.formula);
  // Points into formula1251, which must therefore stay alive and unchanged until WriteBinary has
  // run.
  const auto* formulaBytes = reinterpret_cast<const std::uint8_t*>(formula1251.data());
  // Clears keys that this save will not write again: going from five variables to three would
  // otherwise leave the old x4 and x5 behind.
  document.EraseSection(S);
  document.WriteString(S, "F(x)", data.formula);
  document.WriteBinary(S, "Func", {formulaBytes, formula1251.size()});
  document.WriteInteger(S, "Method", data.method);
  document.WriteInteger(S, "XCount", data.variableCount);
  for (int i = 0; i < data.variableCount; ++i) {
    // startValues may be shorter than variableCount; the index is checked before use, and texts
    // beyond the count are not written.
    const bool typed = static_cast<std::size_t>(i) < data.startValues.size();
    document.WriteString(S, VariableKey(i), typed ? data.startValues[static_cast<std::size_t>(i)] : "0");
  }
  document.WriteString(S, "Step", data.step);
  document.WriteInteger(S, "Accuracy", data.accuracy);
  document.WriteInteger(S, "AccType", data.pointChange ? 2 : 1);
}

void SaveOptimorData(const TdIniFile& file, const OptimorData& data) {
  IniDocument document = file.Edit();
  WriteOptimorData(document, data);
  file.Commit(document);
}

OptimorData ReadOptimorData(const IniDocument& document, const OptimorData& current) {
  OptimorData data = current;
  // Clamped before it sizes the vector and bounds the loop: a stored -3 becomes 1 and a stored 20
  // becomes 8.
  data.variableCount = std::clamp(document.ReadInteger(S, "XCount", 2), 1, kOptimorMaxVariables);
  data.startValues.assign(static_cast<std::size_t>(data.variableCount), "0");
  for (int i = 0; i < data.variableCount; ++i) {
    data.startValues[static_cast<std::size_t>(i)] = document.ReadString(S, VariableKey(i), "0");
  }
  // The current index stands in only for a value that cannot be read. A stored 9 is read and then
  // rejected, giving -1, not the current index.
  data.method = OptimorMethodIndex(document.ReadInteger(S, "Method", current.method));

  std::array<std::uint8_t, kOptimorFormulaBuffer> buffer{};
  if (document.ReadBinary(S, "Func", buffer)) {
    // The buffer starts zeroed, so a shorter formula ends at the first unused byte. One that fills
    // all 1024 bytes has no zero; find then returns the end and the whole buffer is taken.
    const auto end = std::find(buffer.begin(), buffer.end(), std::uint8_t{0});
    data.formula = cp1251::ToUtf8(std::string(buffer.begin(), end));
  } else {
    data.formula.clear();
  }
  data.step = document.ReadString(S, "Step", "0.1");
  data.pointChange = document.ReadInteger(S, "AccType", 1) == 2;
  data.accuracy = OptimorAccuracyIndex(document.ReadInteger(S, "Accuracy", current.accuracy));
  return data;
}

OptimorData LoadOptimorData(const TdIniFile& file, const OptimorData& current) {
  return ReadOptimorData(file.Load(), current);
}

OptimorOptions ReadOptimorOptions(const TdRegistry& registry) {
  using namespace optimor_settings;
  const OptimorOptions defaults;
  OptimorOptions options;
  // Assigns only the inherited part through a base reference; the three fields of OptimorOptions
  // itself follow below.
  static_cast<ShellOptions&>(options) = ReadShellOptions(registry);
  options.bigPoints = registry.ReadBoolDef(kBigPoints, defaults.bigPoints);
  options.showPoints = registry.ReadBoolDef(kShowPoints, defaults.showPoints);
  options.showNumbers = registry.ReadBoolDef(kShowNumbers, defaults.showNumbers);
  return options;
}

OptimorInputs ReadOptimorInputs(const TdRegistry& registry) {
  using namespace optimor_settings;
  const OptimorInputs defaults;
  OptimorInputs inputs;
  inputs.step = registry.ReadStringDef(kStep, defaults.step);
  inputs.accuracy = OptimorAccuracyIndex(registry.ReadIntegerDef(kAccuracy, defaults.accuracy));
  // A missing Method gives item 0, while a stored 7 gives -1, so the two cases stay distinct.
  inputs.method = OptimorMethodIndex(registry.ReadIntegerDef(kMethod, defaults.method));
  return inputs;
}

void WriteOptimorInputs(TdRegistry& registry, const OptimorInputs& inputs) {
  using namespace optimor_settings;
  registry.WriteString(kStep, inputs.step);
  registry.WriteInteger(kMethod, inputs.method);
  registry.WriteInteger(kAccuracy, inputs.accuracy);
}

}  // namespace veltrane::store
