// SPDX-License-Identifier: GPL-3.0-or-later
// tunivar-cli: Tunivar's loop model, engineering rule and searches without
// a window.
#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "command_line/command_line.h"
#include "command_line/comparison.h"
#include "command_line/option_table.h"
#include "looptuner/setting_comparison.h"
#include "looptuner/toolbox.h"
#include "looptuner/tuning.h"
#include "looptuner/tuning_run.h"
#include "looptuner/tunivar_iteration_table.h"
#include "looptuner/tunivar_method_comparison.h"
#include "options.h"
#include "shell/core/errors.h"
#include "shell/core/file_size_signal.h"
#include "shell/core/numtext.h"
#include "shell/store/file_io.h"

namespace veltrane::cli {
namespace {

// The task as the input page would hand it over; false (message printed)
// for a field that is not a number.
bool ReadTaskOrReport(const CliOptions& options, looptuner::TuningTask& task) {
  try {
    // Reading stops at the first error thrown, so `task` may be used only after a true result.
    looptuner::ReadTask(options.page.task, task);
    return true;
  } catch (const EAppError& error) {
    PrintLine(stderr, error.what());
    return false;
  }
}

// Runs `compute`, which prints its result; a fault of the computation is
// printed and exits with 1, and so does a result that could not be written.
template <class Compute>
int ReportingFaults(Compute&& compute) {
  try {
    compute();
    return OutputWritten(kSuccess);
  } catch (const EAppError& error) {
    PrintLine(stderr, error.what());
    return kFailure;
  }
}

looptuner::SearchSettings Settings(const CliOptions& options) {
  return run::PageSettings(looptuner::TunivarSearchSettings(), looptuner::kAccuracyList, options.page.accuracy,
                           options.maxIterations);
}

// Evaluates the criterion once at the given Kp and Tp, without a search. A field that cannot be
// read ends with 2 before the computation starts, while a fault inside it ends with 1.
int CriterionCommand(const CliOptions& options) {
  looptuner::TuningTask task;
  if (!ReadTaskOrReport(options, task)) return kBadInput;
  return ReportingFaults([&] {
    const long double I = looptuner::QualityCriterion(task.Kobj, task.Tobj, task.Delay, task.Kp, task.Tp, task.StopTime,
                                                      task.Z, task.V, looptuner::LoopSettings{task.dT, task.Alfa});
    PrintLine(stdout, FormatGeneral(I));
  });
}

int SuggestCommand(const CliOptions& options) {
  looptuner::TuningTask task;
  if (!ReadTaskOrReport(options, task)) return kBadInput;
  const looptuner::SearchSettings settings = Settings(options);
  return ReportingFaults([&] {
    // Both texts are ready before either is printed, so a fault here leaves standard output empty
    // rather than holding Kp alone.
    const looptuner::SettingTexts texts = looptuner::SuggestSettingTexts(task, settings);
    PrintLine(stdout, texts.Kp);
    PrintLine(stdout, texts.Tp);
  });
}

int RunCommand(const CliOptions& options) {
  SeedGenerator(options.seed);
  looptuner::StandaloneTuning single(options.page, options.maxIterations);
  PrintingHost host;
  try {
    const run::RunOutcome outcome = single.Run(host);
    int status = outcome.verdict == run::Verdict::kCriterionReached ? kSuccess : kFailure;
    if (options.exportFile) {
      std::optional<store::IterationTable> table;
      if (outcome.methodEnd) table = single.Iterations(outcome);
      if (!ExportTable(*options.exportFile, table)) status = kFailure;
    }
    return OutputWritten(status);
  } catch (const EAppError& error) {
    // Only the input is read before the first line; the methods log their own errors.
    PrintLine(stderr, error.what());
    return kBadInput;
  }
}

int CompareCommand(const CliOptions& options) {
  const std::vector<int> items = options.methods.value_or(EveryItem(MethodNameWords(looptuner::kMethodList)));
  QuietHost host(false);
  try {
    const compare::ComparisonTable table = looptuner::CompareMethods(
        options.page, items, options.maxIterations, [&] { SeedGenerator(options.seed); }, host);
    return ReportComparison(table, options.csvFile);
  } catch (const EAppError& error) {
    // The first run reads the input before its first line, as run does.
    PrintLine(stderr, error.what());
    return kBadInput;
  }
}

// rules: the settings table for the task's start setting and the rules,
// and with --method the optimum of that search, found quietly.
int RulesCommand(const CliOptions& options) {
  looptuner::TuningTask task;
  if (!ReadTaskOrReport(options, task)) return kBadInput;
  int status = kSuccess;
  std::optional<looptuner::ControllerSetting> optimum;
  if (options.given.contains("--method")) {
    SeedGenerator(options.seed);
    looptuner::StandaloneTuning single(options.page, options.maxIterations);
    QuietHost host(false);
    try {
      const run::RunOutcome outcome = single.Run(host);
      if (outcome.methodEnd == search::MethodEnd::kByIterationChecks) {
        optimum = looptuner::ControllerSetting{single.Task().KpOpt, single.Task().TpOpt};
      } else {
        PrintLine(stderr, "tunivar-cli: the search ended without a setting; the table has no optimum row");
        status = kFailure;
      }
    } catch (const EAppError& error) {
      PrintLine(stderr, error.what());
      return kBadInput;
    }
  }
  looptuner::SettingsComparison table;
  try {
    // A task whose loop cannot be simulated at all (a period of 0, a Tp of
    // 0, too many steps) is the input's fault.
    table = looptuner::CompareSettings(task, optimum);
  } catch (const EAppError& error) {
    PrintLine(stderr, error.what());
    return kBadInput;
  }
  const std::string text = looptuner::ComparisonText(table);
  std::fwrite(text.data(), 1, text.size(), stdout);
  if (options.csvFile) {
    try {
      store::ReplaceFile(*options.csvFile, looptuner::ComparisonCsv(table));
    } catch (const EAppError& error) {
      PrintLine(stderr, error.what());
      status = kFailure;
    }
  }
  return OutputWritten(status);
}

using CommandRun = int (*)(const CliOptions& options);

constexpr Command<CommandRun> kCommands[] = {
    {"criterion", "[options]", "the quality criterion I of the task's Kp, Tp", CriterionCommand},
    {"suggest", "[options]", "Kp and Tp of the engineering rule, one per line", SuggestCommand},
    {"run", "[options]", "one search; prints the result log", RunCommand},
    {"compare", "[options]", "each method on the same task; a table", CompareCommand},
    {"rules", "[options]", "the start, the tuning rules (and --method's optimum) compared", RulesCommand},
};
constexpr std::size_t kSummaryColumn = 36;  // where the usage's commands are told what they do

const std::string& UsageText() {
  static const std::string usage =
      CommandsUsage("tunivar-cli", kCommands, kSummaryColumn) +
      "options (defaults in brackets; numbers are texts as typed):\n" + OptionsUsageText() +
      "exit status: run 0 criterion reached, 1 not reached; compare 0 every method reached it, 1 not;\n"
      "  criterion/suggest 0, 1 on a fault; rules 0 printed, 1 no optimum found or the CSV not written;\n"
      "  2 bad input or wrong usage\n";
  return usage;
}

int Usage(std::string_view error) { return UsageError("tunivar-cli", error, UsageText()); }

}  // namespace
}  // namespace veltrane::cli

int main(int argc, char** argv) {
  veltrane::IgnoreFileSizeSignal();
  using namespace veltrane::cli;
  if (const std::optional<int> status = HelpOrVersion(argc, argv, "tunivar-cli", UsageText())) return *status;
  if (argc < 2) return Usage("no command");
  const std::string name = argv[1];
  const auto* command = FindCommand(kCommands, name);
  if (command == nullptr) return Usage(name + ": unknown command");
  std::string error;
  std::optional<CliOptions> options = ParseOptions(name, std::vector<std::string>(argv + 2, argv + argc), error);
  if (!options) return Usage(error);
  if (!LoadDataFile(*options, error)) {
    PrintLine(stderr, "tunivar-cli: " + error);
    return kBadInput;
  }
  return command->run(*options);
}
