// SPDX-License-Identifier: GPL-3.0-or-later
#include "command_line/comparison.h"

#include <algorithm>
#include <cstdio>

#include "shell/core/errors.h"

namespace veltrane::cli {
namespace {

// Decides which options belong to compare and how a comparison ends. CompareOptionError checks the
// given options against one table that serves both directions, and ReportComparison prints the
// table, saves the optional CSV file and settles the exit status.
struct ForeignOption {
  std::string_view option;
  bool compareOnly;  // compare's own option, else one compare refuses
  std::string_view message;
};
constexpr ForeignOption kForeignOptions[] = {
    {"--methods", true, "only compare runs several methods"},
    {"--csv", true, "only compare writes a comparison table"},
    {"--method", false, "compare takes its methods from --methods"},
    {"--export", false, "only run has iterations to write"},
};

}  // namespace

std::vector<int> EveryItem(const ItemWords& methodNames) {
  std::vector<int> items;
  for (const ItemWord& word : methodNames) items.push_back(word.item);
  return items;
}

std::string MethodsChoice(const ItemWords& methodNames) {
  std::string text;
  for (const ItemWord& word : methodNames) text += (text.empty() ? "" : ",") + word.word;
  return text;
}

std::optional<std::string> CompareOptionError(std::string_view command, const GivenOptions& given) {
  const bool compare = command == "compare";
  for (const ForeignOption& foreign : kForeignOptions) {
    // The two flags differ exactly when the option is at the wrong command: --csv with run is true
    // against false, --method with compare false against true. The first match in table order is
    // the one reported.
    if (foreign.compareOnly != compare && given.contains(foreign.option)) {
      return std::string(foreign.option) + ": " + std::string(foreign.message);
    }
  }
  return std::nullopt;
}

int ReportComparison(const compare::ComparisonTable& table, const std::optional<std::string>& csvFile) {
  const std::string text = compare::ComparisonText(table);
  std::fwrite(text.data(), 1, text.size(), stdout);
  // A table without rows counts as reached, since all_of holds for an empty range.
  const bool allReached = std::ranges::all_of(table.rows, [](const compare::ComparisonRow& row) {
    return row.verdict == compare::ComparisonVerdict::kReached;
  });
  int status = allReached ? kSuccess : kFailure;
  if (csvFile) {
    try {
      // The text is already printed, so a file that cannot be saved costs the status but not the
      // result. From here on the status can only get worse.
      compare::SaveComparisonTable(*csvFile, table);
    } catch (const EAppError& error) {
      PrintLine(stderr, error.what());
      status = kFailure;
    }
  }
  return OutputWritten(status);
}

}  // namespace veltrane::cli
