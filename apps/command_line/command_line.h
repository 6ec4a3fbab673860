// SPDX-License-Identifier: GPL-3.0-or-later
// What both command-line tools share: their exit statuses, the form of a
// usage error, the words of --method from a program's method table, the
// generator's seed, the host that prints a run's log line by line as the run
// makes it, and the export of the run's iterations. Their commands and
// options are read by the tables of option_table.h.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/run/run_host.h"
#include "shell/store/iteration_csv.h"

namespace veltrane::cli {

inline constexpr int kSuccess = 0;
inline constexpr int kFailure = 1;   // a fault of the computation, or a run whose criterion was not reached
inline constexpr int kBadInput = 2;  // wrong usage, or an input the program refuses

// A usage error naming the option and its value:
// "--accuracy: 'x' is not an item number from 0 to 7".
std::string OptionError(std::string_view option, std::string_view value, std::string_view expected);

// A given seed sets the generator's state; without one the clock seeds it,
// as the windows do.
void SeedGenerator(std::optional<std::uint32_t> seed);

// A word an option takes and the list item it stands for.
struct ItemWord {
  std::string word;
  int item;
};
using ItemWords = std::vector<ItemWord>;

// Where each tool's usage has always put the item numbers among the names.
enum class WordOrder { kNumbersFirst, kNamesFirst };

// The words of --method: each method's item number and its name, from a
// table of run::MethodEntry (group headers take no word).
template <class Entry, std::size_t N>
ItemWords MethodWords(const std::array<Entry, N>& list, WordOrder order) {
  ItemWords numbers;
  ItemWords names;
  for (std::size_t i = 0; i < N; ++i) {
    if (list[i].IsGroupHeader()) continue;
    const int item = static_cast<int>(i);
    numbers.push_back({std::to_string(item), item});
    names.push_back({std::string(list[i].cliName), item});
  }
  ItemWords words = order == WordOrder::kNumbersFirst ? numbers : names;
  const ItemWords& rest = order == WordOrder::kNumbersFirst ? names : numbers;
  words.insert(words.end(), rest.begin(), rest.end());
  return words;
}

// "a|b|c", as the usage text lists the words.
std::string UsageChoices(const ItemWords& words);

// The parts of "a,b,,c" between its commas: "a", "b", "", "c".
std::vector<std::string> SplitAtCommas(const std::string& text);

// `--help` or `--version` as the only argument: the usage text, or the
// program's name and version, on standard output, and status 0 (or 1 when
// standard output cannot be written). Nothing for any other arguments.
std::optional<int> HelpOrVersion(int argc, char** argv, std::string_view program, std::string_view usage);

// The message for a data file named on the command line that cannot be read.
std::string CannotReadDataFile(std::string_view path, std::string_view reason);

// `line` and a line feed.
void PrintLine(std::FILE* stream, std::string_view line);

// The exit status of a command whose result went to standard output:
// `status`, unless the output could not be written all (a full disk, a
// file-size limit), which is told on standard error and ends with 1.
int OutputWritten(int status);

// --export: the run's iteration table into the file at `path`, replaced all
// or nothing. False, with the reason on standard error, when the file
// cannot be written or there is no table (no method ran).
bool ExportTable(const std::string& path, const std::optional<store::IterationTable>& table);

// The run's host on a command line: every line goes to standard output as
// it is made, so the log is never held in memory; there are no events.
class PrintingHost : public run::RunHost {
 public:
  explicit PrintingHost(bool pointChange = false) : pointChange_(pointChange) {}
  void AppendLine(std::string_view line) override;
  void ProcessEvents() override {}
  bool PointChangeCriterion() override { return pointChange_; }

 private:
  bool pointChange_;
};

}  // namespace veltrane::cli
