// SPDX-License-Identifier: GPL-3.0-or-later
// The options of tunivar-cli's commands: the task, each with the input
// page's design-time default.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "command_line/option_table.h"
#include "looptuner/tunivar_inputs.h"
#include "shell/run/run_settings.h"

namespace veltrane::cli {

struct CliOptions {
  looptuner::InputPage page;  // the texts as typed, the step, the accuracy item and the method item
  int maxIterations = run::kInitialIterationLimit;
  std::optional<std::uint32_t> seed;        // generator state before a run; the clock without it
  std::optional<std::string> dataFile;      // --data: a "*.tvn" file the task texts, step and accuracy come from
  std::optional<std::string> exportFile;    // --export (run only): the iteration table's file
  std::optional<std::vector<int>> methods;  // --methods (compare only): the items to run, in this order
  std::optional<std::string> csvFile;       // --csv (compare, rules): the table's file
  GivenOptions given;                       // the options on the command line, which win over the data file
};

// Reads the options that follow `command` (criterion, suggest, run,
// compare or rules).
// Wrong usage gives nullopt and the reason in `error`, naming the option
// and its value.
std::optional<CliOptions> ParseOptions(std::string_view command, std::span<const std::string> args, std::string& error);

// Fills the task texts, the step and the accuracy item from `dataFile`, each
// unless its option was given. A file that cannot be read gives false and
// the reason in `error`; the texts are not checked here.
bool LoadDataFile(CliOptions& options, std::string& error);

// The options as the usage text lists them, with their defaults.
std::string OptionsUsageText();

}  // namespace veltrane::cli
