// SPDX-License-Identifier: GPL-3.0-or-later
#include "minimizer/minimization_run.h"

#include <algorithm>

#include "shell/core/errors.h"
#include "shell/core/numtext.h"

namespace veltrane::minimizer {
namespace {

// Turns the input page into one run: the start point and the step are parsed first, and a text
// that fails ends the call with a message; otherwise the header lines and the chosen method go to
// RunSequence as one plan. The clamped row count bounds the parsing, the header and the plan
// alike, so a variableCount of 0 still gives one row. The parsed point goes straight into
// points[0] of the run's store.
int RowCount(const InputPage& page) { return std::clamp(page.variableCount, 1, kMaxVariables); }

// A row the page lacks reads as an empty cell.
const std::string& StartText(const InputPage& page, int row) {
  static const std::string missing;
  return row < static_cast<int>(page.startValues.size()) ? page.startValues[static_cast<std::size_t>(row)] : missing;
}

}  // namespace

std::optional<std::string> ReadInitialPoint(const InputPage& page, PointVector& start) {
  for (int row = 0; row < RowCount(page); ++row) {
    const std::optional<long double> value = TryParseFloat(StartText(page, row));
    if (!value) return "Ошибка! Вы ввели недопустимое значение переменной \"x" + std::to_string(row + 1) + "\"";
    start[static_cast<std::size_t>(row)] = *value;
  }
  // Entries of start beyond the last row keep whatever they held before.
  return std::nullopt;
}

std::vector<std::string> HeaderLines(const InputPage& page) {
  std::vector<std::string> lines;
  lines.emplace_back(run::ItemText(kMethodItems, page.method));
  lines.push_back("Уравнение: F(x)=" + page.formula);
  for (int i = 1; i <= RowCount(page); ++i) lines.push_back("x" + std::to_string(i) + "=" + StartText(page, i - 1));
  lines.push_back("Шаг поиска: " + page.step);
  lines.push_back("Точность: " + std::string(run::ItemText(kAccuracyItems, page.accuracy)));
  lines.emplace_back();
  return lines;
}

std::optional<search::MethodEnd> RunMethod(int item, RunContext& context) {
  const MethodEntry* entry = run::EntryAt(kMethodList, item);
  if (entry == nullptr || entry->IsGroupHeader()) return std::nullopt;  // a group header or no selection: nothing runs
  return entry->run(context);
}

RunResult RunMinimization(const RunData& run, const InputPage& page, run::RunHost& host) {
  RunResult result;
  // 1. The start point and the step are read before anything else changes.
  result.inputError = ReadInitialPoint(page, run.store.points[0]);
  // outcome still has its initial value on this path, so a caller must look at inputError first.
  if (result.inputError) return result;
  try {
    // When the step is refused, points[0] already holds the new start point.
    run::SetStep(run.settings, page.step);
  } catch (const EConvertError& error) {
    result.inputError = error.what();
    return result;
  }
  // 2. The sequence, with the method of the page's item.
  RunContext context{run.function, run.function2, run.differentiator, run.settings, run.state, run.store, host};
  const std::vector<std::string> header = HeaderLines(page);
  // The lambda holds page and context by reference, so the plan must not be used after this call
  // returns.
  const run::RunPlan plan{header, RowCount(page), [&] { return RunMethod(page.method, context); }};
  result.outcome = run::RunSequence(plan, kRunTexts, run.settings, run.state, host);
  return result;
}

}  // namespace veltrane::minimizer
