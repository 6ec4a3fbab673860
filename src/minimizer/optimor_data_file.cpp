// SPDX-License-Identifier: GPL-3.0-or-later
#include "minimizer/optimor_data_file.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "shell/store/cp1251.h"

namespace veltrane::minimizer {
namespace {

// Carries the input page to and from one section of an INI document: saving edits the document in
// memory and commits it once, loading lays the section over the current page. The formula is
// written twice, as text and as Windows-1251 bytes, and only the bytes are read back. XCount,
// Method and Accuracy are brought into range on reading, since they size the start values or
// select list items.
constexpr std::string_view S = kDataSection;

std::string VariableKey(int index) { return "x" + std::to_string(index + 1); }

}  // namespace

int StoredMethodItem(int stored) { return stored >= 0 && stored < static_cast<int>(kMethodItems.size()) ? stored : -1; }

void WriteDataFile(store::IniDocument& document, const InputPage& page) {
  const std::string formula1251 = store::cp1251::FromUtf8(page.formula);
  // Points into formula1251, which therefore has to live until WriteBinary returns.
  const auto* formulaBytes = reinterpret_cast<const std::uint8_t*>(formula1251.data());
  // Without this, saving two variables over a section that had five would leave the old x3..x5
  // behind.
  document.EraseSection(S);
  document.WriteString(S, "F(x)", page.formula);
  document.WriteBinary(S, "Func", {formulaBytes, formula1251.size()});
  document.WriteInteger(S, "Method", page.method);
  document.WriteInteger(S, "XCount", page.variableCount);
  for (int i = 0; i < page.variableCount; ++i) {
    const bool typed = static_cast<std::size_t>(i) < page.startValues.size();
    document.WriteString(S, VariableKey(i), typed ? page.startValues[static_cast<std::size_t>(i)] : kStartValue);
  }
  document.WriteString(S, "Step", page.step);
  document.WriteInteger(S, "Accuracy", page.accuracy);
  document.WriteInteger(S, "AccType", page.pointChange ? 2 : 1);
}

void SaveDataFile(const store::TdIniFile& file, const InputPage& page) {
  store::IniDocument document = file.Edit();
  WriteDataFile(document, page);
  file.Commit(document);
}

InputPage ReadDataFile(const store::IniDocument& document, const InputPage& current) {
  const InputPage defaults;
  InputPage page = current;
  page.variableCount = std::clamp(document.ReadInteger(S, "XCount", defaults.variableCount), 1, kMaxVariables);
  // Sized to the clamped count first, so the indexing in the loop stays within the vector.
  page.startValues.assign(static_cast<std::size_t>(page.variableCount), std::string(kStartValue));
  for (int i = 0; i < page.variableCount; ++i) {
    page.startValues[static_cast<std::size_t>(i)] = document.ReadString(S, VariableKey(i), kStartValue);
  }
  page.method = StoredMethodItem(document.ReadInteger(S, "Method", current.method));

  // The zero fill ends a shorter formula; if all 1024 bytes are used, find returns end() and the
  // whole buffer is taken.
  std::array<std::uint8_t, kFormulaBuffer> buffer{};
  if (document.ReadBinary(S, "Func", buffer)) {
    const auto end = std::find(buffer.begin(), buffer.end(), std::uint8_t{0});
    page.formula = store::cp1251::ToUtf8(std::string(buffer.begin(), end));
  } else {
    // page began as a copy of current, whose formula would otherwise remain beside the loaded
    // values.
    page.formula.clear();
  }
  page.step = document.ReadString(S, "Step", defaults.step);
  page.pointChange = document.ReadInteger(S, "AccType", 1) == 2;
  page.accuracy = kAccuracyList.Checked(document.ReadInteger(S, "Accuracy", current.accuracy));
  return page;
}

DataFileLoad LoadDataFile(const store::TdIniFile& file, const InputPage& current) {
  store::SectionRead read = file.ReadSection(S);
  // Only reason is moved from, so read.document is still intact here. The page is filled in
  // whatever the status, which the caller has to check.
  return {read.status, std::move(read.reason), ReadDataFile(read.document, current)};
}

}  // namespace veltrane::minimizer
