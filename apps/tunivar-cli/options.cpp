#include "options.h"

#include <string_view>

#include "command_line/command_line.h"
#include "looptuner/data_file.h"
#include "shell/core/numtext.h"

namespace veltrane::cli {
namespace {

using looptuner::TaskTexts;

// Options whose value is a field's text, copied as typed.
struct TextOption {
  std::string_view name;
  std::string TaskTexts::*field;
};
constexpr TextOption kTextOptions[] = {
    {"--kobj", &TaskTexts::Kobj},   {"--tobj", &TaskTexts::Tobj},
    {"--delay", &TaskTexts::Delay}, {"--kp", &TaskTexts::Kp},
    {"--tp", &TaskTexts::Tp},       {"--alfa", &TaskTexts::Alfa},
    {"--period", &TaskTexts::dT},   {"--stop-time", &TaskTexts::StopTime},
};

// The words --method takes: the methods' names, then the items' numbers.
ItemWords MethodOptionWords() { return MethodWords(looptuner::kMethodList, WordOrder::kNamesFirst); }

// One option and its value; false with `error` set on wrong usage.
bool ApplyOption(std::string_view name, const std::string& value, CliOptions& options, std::string& error) {
  options.given.insert(std::string(name));
  looptuner::InputPage& page = options.page;
  for (const TextOption& option : kTextOptions) {
    if (name == option.name) {
      page.task.*option.field = value;
      return true;
    }
  }
  if (name == "--step") {
    page.step = value;
  } else if (name == "--channel") {
    if (value != "setpoint" && value != "disturbance") {
      error = OptionError(name, value, "setpoint or disturbance");
      return false;
    }
    page.task.setpointChannel = value == "setpoint";
  } else if (name == "--method") {
    const ItemWords words = MethodOptionWords();
    const std::optional<int> item = ItemOfWord(words, value);
    if (!item) {
      error = OptionError(name, value, ExpectedChoices(words));
      return false;
    }
    page.method = *item;
  } else if (name == "--accuracy") {
    const std::optional<int> item = IntegerIn(value, 0, static_cast<int>(looptuner::kAccuracyItems.size()) - 1);
    if (!item) {
      error =
          OptionError(name, value, "an item number from 0 to " + std::to_string(looptuner::kAccuracyItems.size() - 1));
      return false;
    }
    page.accuracy = *item;
  } else if (name == "--max-iterations") {
    const std::optional<std::int32_t> limit = TryParseInteger(value);
    if (!limit) {
      error = OptionError(name, value, "an integer");
      return false;
    }
    options.maxIterations = *limit;
  } else if (name == "--data") {
    options.dataFile = value;
  } else if (name == "--export") {
    options.exportFile = value;
  } else if (name == "--seed") {
    options.seed = ParseSeed(value);
    if (!options.seed) {
      error = OptionError(name, value, kSeedExpected);
      return false;
    }
  } else {
    error = std::string(name) + ": unknown option";
    return false;
  }
  return true;
}

}  // namespace

std::optional<CliOptions> ParseCommandLine(const std::vector<std::string>& args, std::string& error) {
  if (args.empty()) {
    error = "no command";
    return std::nullopt;
  }
  CliOptions options;
  options.command = args[0];
  if (options.command != "criterion" && options.command != "suggest" && options.command != "run") {
    error = options.command + ": unknown command";
    return std::nullopt;
  }
  // Options are applied in order, so a later one overrides an earlier one;
  // what a data file gives comes in later, under them.
  for (std::size_t i = 1; i < args.size(); i += 2) {
    if (i + 1 >= args.size()) {
      error = args[i] + ": no value";
      return std::nullopt;
    }
    if (!ApplyOption(args[i], args[i + 1], options, error)) return std::nullopt;
  }
  if (options.exportFile && options.command != "run") {
    error = "--export: only run has iterations to write";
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

const std::string& UsageText() {
  // The method the input page starts with.
  const std::string_view defaultMethod =
      looptuner::kMethodList[static_cast<std::size_t>(looptuner::InputPage().method)].cliName;
  static const std::string usage =
      "usage:\n"
      "  tunivar-cli criterion [options]   the quality criterion I of the task's Kp, Tp\n"
      "  tunivar-cli suggest [options]     Kp and Tp of the engineering rule, one per line\n"
      "  tunivar-cli run [options]         one search; prints the result log\n"
      "  tunivar-cli --help | --version    this text, or the version\n"
      "options (defaults in brackets; numbers are texts as typed):\n"
      "  --kobj [1.23]  --tobj [145]  --delay [15]  --kp [5.5]  --tp [100]\n"
      "  --alfa [3]  --period [0.5]  --stop-time [300]  --channel setpoint|disturbance [setpoint]\n"
      "  --step [10]  --accuracy 0..7 [2] (1.0E-1 .. 1.0E-8)  --max-iterations [10000]\n"
      "  --method " +
      UsageChoices(MethodOptionWords()) + " [" + std::string(defaultMethod) +
      "]  --seed N (generator state; the clock without it)\n"
      "  --data FILE.tvn (the task, step and accuracy from a data file; options beside it override)\n"
      "  --export FILE.csv (run: the iterations as a table: k, Kp, Tp, I)\n"
      "exit status: run 0 criterion reached, 1 not reached; criterion/suggest 0, 1 on a fault;\n"
      "  2 bad input or wrong usage\n";
  return usage;
}

}  // namespace veltrane::cli
