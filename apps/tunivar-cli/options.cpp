#include "options.h"

#include <charconv>
#include <string_view>

#include "shell/core/numtext.h"

namespace veltrane::cli {
namespace {

// Options whose value is a field's text, copied as typed.
struct TextOption {
  std::string_view name;
  std::string looptuner::TaskTexts::*field;
};
constexpr TextOption kTextOptions[] = {
    {"--kobj", &looptuner::TaskTexts::Kobj},   {"--tobj", &looptuner::TaskTexts::Tobj},
    {"--delay", &looptuner::TaskTexts::Delay}, {"--kp", &looptuner::TaskTexts::Kp},
    {"--tp", &looptuner::TaskTexts::Tp},       {"--alfa", &looptuner::TaskTexts::Alfa},
    {"--period", &looptuner::TaskTexts::dT},   {"--stop-time", &looptuner::TaskTexts::StopTime},
};

std::optional<std::uint32_t> ParseSeed(std::string_view text) {
  std::uint32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

// One option and its value; false with `error` set on wrong usage.
bool ApplyOption(std::string_view name, const std::string& value, CliOptions& options, std::string& error) {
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
  // Options are applied in order, so a later one overrides an earlier one
  // (and will override what a data file gives).
  for (std::size_t i = 1; i < args.size(); i += 2) {
    if (i + 1 >= args.size()) {
      error = "option '" + args[i] + "' needs a value";
      return std::nullopt;
    }
    if (!ApplyOption(args[i], args[i + 1], options, error)) return std::nullopt;
  }
  return options;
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
         "exit status: run 0 criterion reached, 1 not reached; criterion/suggest 0, 1 on a fault;\n"
         "  2 bad input or wrong usage\n";
}

}  // namespace veltrane::cli
