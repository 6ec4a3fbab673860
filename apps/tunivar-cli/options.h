// The command line of tunivar-cli: one command and the task options, each
// with the input page's design-time default.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "looptuner/input_page.h"
#include "shell/run/run_settings.h"

namespace veltrane::cli {

struct CliOptions {
  std::string command;        // criterion, suggest or run
  looptuner::InputPage page;  // the texts as typed, the step, the accuracy item and the method item
  int maxIterations = run::kInitialIterationLimit;
  std::optional<std::uint32_t> seed;         // generator state before a run; the clock without it
  std::optional<std::string> dataFile;       // --data: a "*.tvn" file the task texts, step and accuracy come from
  std::optional<std::string> exportFile;     // --export (run only): the iteration table's file
  std::set<std::string, std::less<>> given;  // the options on the command line, which win over the data file
};

// Parses argv after the program name. Wrong usage gives nullopt and the
// reason in `error`, naming the option and its value.
std::optional<CliOptions> ParseCommandLine(const std::vector<std::string>& args, std::string& error);

// Fills the task texts, the step and the accuracy item from `dataFile`, each
// unless its option was given. A file that cannot be read gives false and
// the reason in `error`; the texts are not checked here.
bool LoadDataFile(CliOptions& options, std::string& error);

// The usage text, for standard error.
const std::string& UsageText();

}  // namespace veltrane::cli
