#include "options.h"

#include <charconv>
#include <string_view>

#include "shell/core/numtext.h"
#include "shell/store/file_io.h"
#include "shell/store/ini_document.h"
#include "shell/store/tunivar_store.h"

namespace veltrane::cli {
namespace {

using looptuner::TaskTexts;
using store::TunivarDataTexts;

// Options whose value is a field's text, copied as typed, and the data
// file's text for that field.
struct TextOption {
  std::string_view name;
  std::string TaskTexts::*field;
  std::string TunivarDataTexts::*loaded;
};
constexpr TextOption kTextOptions[] = {
    {"--kobj", &TaskTexts::Kobj, &TunivarDataTexts::Kobj},
    {"--tobj", &TaskTexts::Tobj, &TunivarDataTexts::Tobj},
    {"--delay", &TaskTexts::Delay, &TunivarDataTexts::Delay},
    {"--kp", &TaskTexts::Kp, &TunivarDataTexts::Kp},
    {"--tp", &TaskTexts::Tp, &TunivarDataTexts::Tp},
    {"--alfa", &TaskTexts::Alfa, &TunivarDataTexts::Alfa},
    {"--period", &TaskTexts::dT, &TunivarDataTexts::dT},
    {"--stop-time", &TaskTexts::StopTime, &TunivarDataTexts::StopTime},
};

std::optional<std::uint32_t> ParseSeed(std::string_view text) {
  std::uint32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

// One option and its value; false with `error` set on wrong usage.
bool ApplyOption(std::string_view name, const std::string& value, CliOptions& options, std::string& error) {
  options.given.insert(std::string(name));
  for (const TextOption& option : kTextOptions) {
    if (name == option.name) {
      options.inputs.task.*option.field = value;
      return true;
    }
  }
  if (name == "--step") {
    options.inputs.step = value;
  } else if (name == "--channel") {
    if (value != "setpoint" && value != "disturbance") {
      error = "--channel takes setpoint or disturbance, not '" + value + "'";
      return false;
    }
    options.inputs.task.setpointChannel = value == "setpoint";
  } else if (name == "--method") {
    if (value == "blind" || value == "0") {
      options.inputs.method = 0;
    } else if (value == "simplex" || value == "1") {
      options.inputs.method = 1;
    } else {
      error = "--method takes blind, simplex, 0 or 1, not '" + value + "'";
      return false;
    }
  } else if (name == "--accuracy") {
    const std::optional<std::int32_t> item = TryParseInteger(value);
    if (!item || *item < 0 || *item >= static_cast<int>(looptuner::kAccuracyItems.size())) {
      error = "--accuracy takes an item index from 0 to 7, not '" + value + "'";
      return false;
    }
    options.accuracyItem = *item;
  } else if (name == "--max-iterations") {
    const std::optional<std::int32_t> limit = TryParseInteger(value);
    if (!limit) {
      error = "--max-iterations takes an integer, not '" + value + "'";
      return false;
    }
    options.maxIterations = *limit;
  } else if (name == "--data") {
    options.dataFile = value;
  } else if (name == "--seed") {
    options.seed = ParseSeed(value);
    if (!options.seed) {
      error = "--seed takes an integer from 0 to 4294967295, not '" + value + "'";
      return false;
    }
  } else {
    error = "unknown option '" + std::string(name) + "'";
    return false;
  }
  return true;
}

// What a key missing from the data file falls back to. The window falls back
// to its task record, which is still zero right after the start; a command
// line has no earlier state, so its options' documented defaults stand in.
store::TunivarTaskNumbers DefaultTaskNumbers() {
  looptuner::TuningTask task;
  looptuner::ReadTask(TaskTexts{}, task);
  return {task.Kobj, task.Tobj, task.Delay, task.Kp, task.Tp, task.Alfa, task.dT, task.StopTime};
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
    error = "unknown command '" + options.command + "'";
    return std::nullopt;
  }
  // Options are applied in order, so a later one overrides an earlier one;
  // what a data file gives comes in later, under them.
  for (std::size_t i = 1; i < args.size(); i += 2) {
    if (i + 1 >= args.size()) {
      error = "option '" + args[i] + "' needs a value";
      return std::nullopt;
    }
    if (!ApplyOption(args[i], args[i + 1], options, error)) return std::nullopt;
  }
  return options;
}

bool LoadDataFile(CliOptions& options, std::string& error) {
  if (!options.dataFile) return true;
  // The loader of the store reads a missing file as all defaults; a file
  // named on the command line must be there.
  const store::FileRead file = store::ReadWholeFile(*options.dataFile);
  if (file.status != store::FileRead::Status::kRead) {
    error = "Cannot read data file \"" + *options.dataFile + "\". " + file.reason;
    return false;
  }
  const TunivarDataTexts loaded =
      store::ReadTunivarData(store::IniDocument(file.bytes), DefaultTaskNumbers(), looptuner::kDefaultAccuracyItem);
  auto given = [&](std::string_view name) { return options.given.contains(name); };
  for (const TextOption& option : kTextOptions) {
    if (!given(option.name)) options.inputs.task.*option.field = loaded.*option.loaded;
  }
  if (!given("--step")) options.inputs.step = loaded.step;
  if (!given("--accuracy")) options.accuracyItem = loaded.accuracy;
  return true;
}

const char* UsageText() {
  return "usage:\n"
         "  tunivar-cli criterion [options]   the quality criterion I of the task's Kp, Tp\n"
         "  tunivar-cli suggest [options]     Kp and Tp of the engineering rule, one per line\n"
         "  tunivar-cli run [options]         one search; prints the result log\n"
         "options (defaults in brackets; numbers are texts as typed):\n"
         "  --kobj [1.23]  --tobj [145]  --delay [15]  --kp [5.5]  --tp [100]\n"
         "  --alfa [3]  --period [0.5]  --stop-time [300]  --channel setpoint|disturbance [setpoint]\n"
         "  --step [10]  --accuracy 0..7 [2] (1.0E-1 .. 1.0E-8)  --max-iterations [10000]\n"
         "  --method blind|simplex|0|1 [blind]  --seed N (generator state; the clock without it)\n"
         "  --data FILE.tvn (the task, step and accuracy from a data file; options beside it override)\n"
         "exit status: run 0 criterion reached, 1 not reached; criterion/suggest 0, 1 on a fault;\n"
         "  2 bad input or wrong usage\n";
}

}  // namespace veltrane::cli
