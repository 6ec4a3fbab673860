// SPDX-License-Identifier: GPL-3.0-or-later
#include "options.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "command_line/command_line.h"
#include "command_line/comparison.h"
#include "looptuner/tunivar_data_file.h"

namespace veltrane::cli {
namespace {

using looptuner::TaskTexts;

// Options whose value is a field's text, copied as typed.
struct TextOption {
  std::string_view name;
  std::string TaskTexts::*field;
  UsageLine line = UsageLine::kGoesOn;
};
constexpr TextOption kTextOptions[] = {
    {"--kobj", &TaskTexts::Kobj},
    {"--tobj", &TaskTexts::Tobj},
    {"--delay", &TaskTexts::Delay},
    {"--kp", &TaskTexts::Kp},
    {"--tp", &TaskTexts::Tp, UsageLine::kEnds},
    {"--alfa", &TaskTexts::Alfa},
    {"--period", &TaskTexts::dT},
    {"--stop-time", &TaskTexts::StopTime},
};

// "[default]", as the usage shows an option's default.
std::string Bracketed(std::string_view text) { return "[" + std::string(text) + "]"; }

// The one table that criterion, suggest and run read, in the order of the
// usage text, which shows each default from a fresh CliOptions.
const OptionTable<CliOptions>& OptionsOfEveryCommand() {
  static const OptionTable<CliOptions> table = [] {
    const CliOptions defaults;
    const looptuner::InputPage& page = defaults.page;
    const ItemWords channelWords = {{"setpoint", 1}, {"disturbance", 0}};
    const std::string& defaultChannel =
        std::ranges::find(channelWords, page.task.setpointChannel ? 1 : 0, &ItemWord::item)->word;
    const std::size_t lastAccuracy = looptuner::kAccuracyItems.size() - 1;
    const std::string accuracyUsage =
        "0.." + std::to_string(lastAccuracy) + " " + Bracketed(std::to_string(page.accuracy)) + " (" +
        std::string(looptuner::kAccuracyItems.front()) + " .. " + std::string(looptuner::kAccuracyItems.back()) + ")";
    const ItemWords methodWords = MethodWords(looptuner::kMethodList, WordOrder::kNamesFirst);
    const ItemWords methodNames = MethodNameWords(looptuner::kMethodList);
    const std::string_view defaultMethod = looptuner::kMethodList[static_cast<std::size_t>(page.method)].cliName;

    OptionTable<CliOptions> options;
    for (const TextOption& text : kTextOptions) {
      options.push_back(
          {text.name, Bracketed(page.task.*text.field), AnyText(),
           [field = text.field](CliOptions& o, std::string value) { o.page.task.*field = std::move(value); },
           text.line});
    }
    options.insert(options.end(),
                   {
                       {"--channel", UsageChoices(channelWords) + " " + Bracketed(defaultChannel), OneOf(channelWords),
                        [](CliOptions& o, int item) { o.page.task.setpointChannel = item == 1; }, UsageLine::kEnds},
                       {"--step", Bracketed(page.step), AnyText(),
                        [](CliOptions& o, std::string value) { o.page.step = std::move(value); }},
                       {"--accuracy", accuracyUsage, IntegerFromTo("an item number", 0, static_cast<int>(lastAccuracy)),
                        [](CliOptions& o, int item) { o.page.accuracy = item; }},
                       {"--max-iterations", Bracketed(std::to_string(defaults.maxIterations)), AnyInteger(),
                        &CliOptions::maxIterations, UsageLine::kEnds},
                       {"--method", UsageChoices(methodWords) + " " + Bracketed(defaultMethod), OneOf(methodWords),
                        [](CliOptions& o, int item) { o.page.method = item; }},
                       {"--seed", "N (generator state; the clock without it)", GeneratorState(), &CliOptions::seed,
                        UsageLine::kEnds},
                       {"--data", "FILE.tvn (the task, step and accuracy from a data file; options beside it override)",
                        AnyText(), &CliOptions::dataFile, UsageLine::kEnds},
                       {"--export", "FILE.csv (run: the iterations as a table: k, Kp, Tp, I)", AnyText(),
                        &CliOptions::exportFile, UsageLine::kEnds},
                       {"--methods", Bracketed(MethodsChoice(methodNames)) + " (compare: the methods, in this order)",
                        ListOf(methodNames), &CliOptions::methods, UsageLine::kEnds},
                       {"--csv", "FILE.csv (compare, rules: the table also as a file)", AnyText(), &CliOptions::csvFile,
                        UsageLine::kEnds},
                   });
    return options;
  }();
  return table;
}

}  // namespace

std::optional<CliOptions> ParseOptions(std::string_view command, std::span<const std::string> args,
                                       std::string& error) {
  // Options are applied in order, so a later one overrides an earlier one;
  // what a data file gives comes in later, under them.
  CliOptions options;
  std::optional<GivenOptions> given = ReadOptions(OptionsOfEveryCommand(), args, options, error);
  if (!given) return std::nullopt;
  options.given = std::move(*given);
  if (options.exportFile && command != "run") {
    error = "--export: only run has iterations to write";
    return std::nullopt;
  }
  // rules writes its table with --csv and finds its optimum by --method.
  if (command == "rules") {
    if (options.given.contains("--methods")) {
      error = "--methods: only compare runs several methods";
      return std::nullopt;
    }
    return options;
  }
  if (command != "compare" && options.given.contains("--csv")) {
    error = "--csv: only compare and rules write a table";
    return std::nullopt;
  }
  if (const std::optional<std::string> foreign = CompareOptionError(command, options.given)) {
    error = *foreign;
    return std::nullopt;
  }
  return options;
}

bool LoadDataFile(CliOptions& options, std::string& error) {
  if (!options.dataFile) return true;
  // A file named on the command line must be there and readable. What it
  // lacks (all of it, in a file without the section) keeps the options'
  // values, as a load keeps the texts of the fields.
  const looptuner::DataFileLoad load = looptuner::LoadDataFile(store::TdIniFile(*options.dataFile), options.page);
  if (load.status == store::SectionRead::Status::kUnreadable) {
    error = CannotReadDataFile(*options.dataFile, load.reason.Text());
    return false;
  }
  auto given = [&](std::string_view name) { return options.given.contains(name); };
  for (const TextOption& option : kTextOptions) {
    if (!given(option.name)) options.page.task.*option.field = load.page.task.*option.field;
  }
  if (!given("--step")) options.page.step = load.page.step;
  if (!given("--accuracy")) options.page.accuracy = load.page.accuracy;
  return true;
}

std::string OptionsUsageText() { return OptionsUsage(OptionsOfEveryCommand()); }

}  // namespace veltrane::cli
