// SPDX-License-Identifier: GPL-3.0-or-later
// What the windows' comparison tests read: a log whose run times are left
// out (no two runs share them), the methods of a comparison table's rows,
// and the logs of single runs of each method one after another.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "shell/compare/comparison_table.h"
#include "support/csv_table.h"

namespace veltrane::testing {

inline std::vector<std::string> WithoutTimes(std::vector<std::string> log, std::string_view timePrefix) {
  for (std::string& line : log)
    if (line.starts_with(timePrefix)) line = timePrefix;
  return log;
}

// None for no table.
inline std::vector<std::string> Methods(const compare::ComparisonTable* table) {
  std::vector<std::string> methods;
  if (table != nullptr)
    for (const compare::ComparisonRow& row : table->rows) methods.push_back(row.method);
  return methods;
}

// `runItem(item)` for each item, each returning the log of its run, joined.
inline std::vector<std::string> SingleRunLogs(std::span<const int> items,
                                              const std::function<std::vector<std::string>(int item)>& runItem) {
  std::vector<std::string> logs;
  for (const int item : items) {
    const std::vector<std::string> log = runItem(item);
    logs.insert(logs.end(), log.begin(), log.end());
  }
  return logs;
}

// A comparison table's CSV, the header first, without its last column:
// the run times.
inline std::vector<std::vector<std::string>> WithoutTimes(const CsvTable& table) {
  std::vector<std::vector<std::string>> rows{table.header};
  rows.insert(rows.end(), table.rows.begin(), table.rows.end());
  for (std::vector<std::string>& row : rows)
    if (!row.empty()) row.pop_back();
  return rows;
}

}  // namespace veltrane::testing
