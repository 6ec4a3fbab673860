// SPDX-License-Identifier: GPL-3.0-or-later
// run: one search without a window; prints the result log as the result
// page shows it (UTF-8), line by line as the run makes it, so reference logs
// can be made and checked. compare: every method (or those of --methods) on
// the same inputs, each run as run runs it; prints the comparison table.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "command_line/command_line.h"
#include "command_line/comparison.h"
#include "command_line/option_table.h"
#include "commands.h"
#include "formula/formula_differentiator.h"
#include "formula/formula_evaluator.h"
#include "minimizer/minimization_run.h"
#include "minimizer/optimor_data_file.h"
#include "minimizer/optimor_iteration_table.h"
#include "minimizer/optimor_method_comparison.h"
#include "shell/core/numtext.h"

namespace veltrane::cli {
namespace {

using namespace veltrane::minimizer;

// The inputs of one run, each with the program's default.
struct RunOptions {
  InputPage page;
  int maxIterations = run::kInitialIterationLimit;
  std::optional<std::uint32_t> seed;        // without it the clock seeds the generator
  std::optional<std::string> exportFile;    // --export: the iteration table's file
  std::optional<std::string> startList;     // --x as typed, split when the number of variables is known
  std::optional<std::string> dataFile;      // --data
  std::optional<std::vector<int>> methods;  // --methods (compare): the items to run, in this order
  std::optional<std::string> csvFile;       // --csv (compare): the comparison table's file
};

// The options of run and compare, in the order of the usage text.
const OptionTable<RunOptions>& RunOptionTable() {
  static const ItemWords methodWords = MethodOptionWords();
  static const ItemWords methodNames = MethodNameWords(kMethodList);
  static const ItemWords criterionWords = {{"delta", 0}, {"epsilon", 1}};
  static const OptionTable<RunOptions> table = {
      {"--formula", "TEXT", AnyText(), [](RunOptions& o, std::string text) { o.page.formula = std::move(text); }},
      {"--variables", "N", IntegerFromTo("a number of variables", 1, kMaxVariables),
       [](RunOptions& o, int n) { o.page.variableCount = n; }},
      {"--x", "V1,V2,...", AnyText(), &RunOptions::startList},
      {"--method", UsageChoices(methodWords), OneOf(methodWords), [](RunOptions& o, int item) { o.page.method = item; },
       UsageLine::kEnds},
      {"--step", "TEXT", AnyText(), [](RunOptions& o, std::string text) { o.page.step = std::move(text); }},
      {"--accuracy", "I", IntegerFromTo("an item number", 0, static_cast<int>(kAccuracyItems.size()) - 1),
       [](RunOptions& o, int item) { o.page.accuracy = item; }},
      {"--criterion", UsageChoices(criterionWords), OneOf(criterionWords),
       [](RunOptions& o, int item) { o.page.pointChange = item == 1; }},
      {"--max-iterations", "N", IntegerFromTo("an iteration limit", 1, search::kLargestIterationLimit),
       &RunOptions::maxIterations},
      {"--seed", "N", GeneratorState(), &RunOptions::seed, UsageLine::kEnds},
      {"--data", "FILE.opn  the inputs from a data file; options beside it override", AnyText(), &RunOptions::dataFile,
       UsageLine::kEnds},
      {"--export", "FILE.csv  run: the iterations as a table: k, x1..xn, F", AnyText(), &RunOptions::exportFile,
       UsageLine::kEnds},
      {"--methods", MethodsChoice(methodNames) + "  compare: these methods, in this order; all without it",
       ListOf(methodNames), &RunOptions::methods, UsageLine::kEnds},
      {"--csv", "FILE.csv  compare: the table also as a file: method, verdict, iterations, ..., gap, ms", AnyText(),
       &RunOptions::csvFile, UsageLine::kEnds},
  };
  return table;
}

// The method list after a change of its item: a group header passes the
// selection on to the method below it, as the window's list does.
int SelectableMethod(int item) {
  const MethodEntry* entry = run::EntryAt(kMethodList, item);
  return entry != nullptr && entry->IsGroupHeader() ? item + 1 : item;
}

// The inputs a data file holds replace those of `options` whose option was
// not given. The file's missing keys fall back to the defaults (the current
// choice for the method and the accuracy), as the window's load command
// does.
void TakeFromDataFile(const InputPage& loaded, const GivenOptions& given, InputPage& page) {
  const auto keep = [&given](const char* name) { return given.contains(name); };
  if (!keep("--formula")) page.formula = loaded.formula;
  if (!keep("--variables")) page.variableCount = loaded.variableCount;
  if (!keep("--x")) page.startValues = loaded.startValues;
  if (!keep("--method")) page.method = SelectableMethod(loaded.method);
  if (!keep("--step")) page.step = loaded.step;
  if (!keep("--accuracy")) page.accuracy = loaded.accuracy;
  if (!keep("--criterion")) page.pointChange = loaded.pointChange;
}

// Every option of `command` (run or compare), "--name value" each. Wrong
// usage or a data file that cannot be read gives nothing and the reason in
// `error`; `usage` tells whether the usage text should follow it. An option
// beside --data wins over the file wherever it stands.
std::optional<RunOptions> ParseRunOptions(std::string_view command, const std::vector<std::string>& args,
                                          std::string& error, bool& usage) {
  RunOptions options;
  InputPage& page = options.page;
  usage = true;
  const std::optional<GivenOptions> given = ReadOptions(RunOptionTable(), args, options, error);
  if (!given) return std::nullopt;
  if (const std::optional<std::string> foreign = CompareOptionError(command, *given)) {
    error = *foreign;
    return std::nullopt;
  }
  if (options.dataFile) {
    // A file named on the command line must be there and readable; one
    // without the section reads as the load command reads it.
    const DataFileLoad load = LoadDataFile(store::TdIniFile(*options.dataFile), InputPage{});
    if (load.status == store::SectionRead::Status::kUnreadable) {
      error = CannotReadDataFile(*options.dataFile, load.reason.Text());
      usage = false;
      return std::nullopt;
    }
    TakeFromDataFile(load.page, *given, page);
  }
  // The start values fill the grid of the chosen size; the rest stay "0".
  if (options.startList) {
    page.startValues = SplitAtCommas(*options.startList);
    if (static_cast<int>(page.startValues.size()) > page.variableCount) {
      error = "--x: '" + *options.startList + "' has more values than the " + std::to_string(page.variableCount) +
              " variables";
      return std::nullopt;
    }
  }
  page.startValues.resize(static_cast<std::size_t>(page.variableCount), std::string(kStartValue));
  return options;
}

int ReportInputError(const std::string& message) {
  PrintLine(stderr, message);
  return kBadInput;
}

}  // namespace

ItemWords MethodOptionWords() { return MethodWords(kMethodList, WordOrder::kNumbersFirst); }

std::string RunOptionsUsage() { return OptionsUsage(RunOptionTable()); }

int RunCommand(const std::vector<std::string>& args) {
  std::string error;
  bool usage = false;
  const std::optional<RunOptions> options = ParseRunOptions("run", args, error, usage);
  if (!options) return usage ? Usage(error) : ReportInputError(error);

  SeedGenerator(options->seed);
  StandaloneRun single(options->page, options->maxIterations);
  PrintingHost host(options->page.pointChange);
  const RunResult result = single.Run(host);
  if (result.inputError) return ReportInputError(*result.inputError);
  int status = result.outcome.verdict == run::Verdict::kCriterionReached ? kSuccess : kFailure;
  if (options->exportFile) {
    std::optional<store::IterationTable> table;
    if (result.outcome.methodEnd) table = single.Iterations();
    if (!ExportTable(*options->exportFile, table)) status = kFailure;
  }
  return OutputWritten(status);
}

int CompareCommand(const std::vector<std::string>& args) {
  std::string error;
  bool usage = false;
  const std::optional<RunOptions> options = ParseRunOptions("compare", args, error, usage);
  if (!options) return usage ? Usage(error) : ReportInputError(error);

  const std::vector<int> items = options->methods.value_or(EveryItem(MethodNameWords(kMethodList)));
  QuietHost host(options->page.pointChange);
  const MethodSeries series = CompareMethods(
      options->page, items, options->maxIterations, [&] { SeedGenerator(options->seed); }, host);
  if (series.inputError) return ReportInputError(*series.inputError);
  return ReportComparison(series.table, options->csvFile);
}

}  // namespace veltrane::cli
