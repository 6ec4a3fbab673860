// SPDX-License-Identifier: GPL-3.0-or-later
// optimor-cli: the formula engine and the search methods without a window.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "command_line/command_line.h"
#include "command_line/option_table.h"
#include "commands.h"
#include "shell/core/file_size_signal.h"

namespace veltrane::cli {
namespace {

using CommandRun = int (*)(const std::vector<std::string>& args);

// Picks the command named by the first argument and hands it the words after it. The same table
// produces the usage text, so an entry added here is both found and listed.
constexpr Command<CommandRun> kCommands[] = {
    {"diff", "FORMULA VARIABLE", "the simplified derivative", DiffCommand},
    {"eval", "FORMULA [V1 ... V8]", "the value at x1..x8 (missing ones 0)", EvalCommand},
    {"run", "[options]", "one search; prints the result log", RunCommand},
    {"compare", "[options]", "each method on the same inputs; a table", CompareCommand},
};
// The longest left part, that of eval, takes 38 characters with its indent, which leaves four
// blanks before the summary.
constexpr std::size_t kSummaryColumn = 42;  // where the usage's commands are told what they do

const std::string& UsageText() {
  // Built once and kept, so views of it stay valid until the program ends.
  static const std::string usage =
      CommandsUsage("optimor-cli", kCommands, kSummaryColumn) + "run and compare options:\n" + RunOptionsUsage();
  return usage;
}

}  // namespace

int Usage(std::string_view error) { return UsageError("optimor-cli", error, UsageText()); }

}  // namespace veltrane::cli

int main(int argc, char** argv) {
  // Comes before any output, since OutputWritten can report a file-size limit only if the process
  // survives reaching it.
  veltrane::IgnoreFileSizeSignal();
  using namespace veltrane::cli;
  if (const std::optional<int> status = HelpOrVersion(argc, argv, "optimor-cli", UsageText())) return *status;
  // Guards the read of argv[1] below.
  if (argc < 2) return Usage();
  const auto* command = FindCommand(kCommands, argv[1]);
  if (command == nullptr) return Usage();
  // With no words after the command the range is empty, and the command decides what that means.
  return command->run(std::vector<std::string>(argv + 2, argv + argc));
}
