// SPDX-License-Identifier: GPL-3.0-or-later
// What compare is in both command-line tools: the methods it runs and the
// words that name them, the options that belong to it and not to the other
// commands (and back), the host of its runs, and its end: the table on
// standard output, the CSV file, the exit status.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "command_line/command_line.h"
#include "command_line/option_table.h"
#include "shell/compare/comparison_table.h"
#include "shell/run/run_host.h"

namespace veltrane::cli {

// The words of --methods: the methods' names, in the table's order.
template <class Entry, std::size_t N>
ItemWords MethodNameWords(const std::array<Entry, N>& list) {
  ItemWords words;
  for (std::size_t i = 0; i < N; ++i) {
    if (!list[i].IsGroupHeader()) words.push_back({std::string(list[i].cliName), static_cast<int>(i)});
  }
  return words;
}

// The items compare runs without --methods: every method of the table.
std::vector<int> EveryItem(const ItemWords& methodNames);

// "gradient,steepest,blind,simplex", as the usage shows --methods.
std::string MethodsChoice(const ItemWords& methodNames);

// The options that compare adds, and those of run it refuses: given to the
// wrong command, "--methods: only compare runs several methods",
// "--csv: only compare writes a comparison table", "--method: compare takes
// its methods from --methods", "--export: only run has iterations to write".
std::optional<std::string> CompareOptionError(std::string_view command, const GivenOptions& given);

// compare's runs print nothing as they go: their logs are those of single
// runs, which run prints.
class QuietHost : public run::RunHost {
 public:
  explicit QuietHost(bool pointChange) : pointChange_(pointChange) {}
  void AppendLine(std::string_view) override {}
  void ProcessEvents() override {}
  bool PointChangeCriterion() override { return pointChange_; }

 private:
  bool pointChange_;
};

// compare's end: the table as aligned text on standard output, then, with
// --csv, as CSV in that file, replaced all or nothing. The status: 0 when
// every method reached its criterion, 1 when one did not, when the file
// cannot be written (the reason on standard error) or standard output
// cannot.
int ReportComparison(const compare::ComparisonTable& table, const std::optional<std::string>& csvFile);

}  // namespace veltrane::cli
