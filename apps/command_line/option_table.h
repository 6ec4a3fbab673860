// SPDX-License-Identifier: GPL-3.0-or-later
// The commands of a tool and the options of each as tables: an entry names
// an option, reads its value into the command's options and gives its words
// in the usage text, so that the reading, its messages and the usage come
// from the same place.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <ranges>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "command_line/command_line.h"

namespace veltrane::cli {

// How an option reads the text of its value: the value, or nothing for a
// text that is not `expected`, which the usage error then names.
template <class T>
struct ValueReader {
  std::function<std::optional<T>(const std::string& text)> read;
  std::string expected;  // "an integer"; empty for a reader that takes every text
};

// Every text, as typed.
ValueReader<std::string> AnyText();
// A decimal integer of 32 bits: "an integer".
ValueReader<std::int32_t> AnyInteger();
// A decimal integer from `lowest` to `highest`: "<what> from 0 to 7".
ValueReader<int> IntegerFromTo(std::string_view what, int lowest, int highest);
// The item of one of `words`: "a, b or c".
ValueReader<int> OneOf(const ItemWords& words);
// The items of one or more of `words` separated by commas, in their order:
// "a list of a, b or c, separated by commas".
ValueReader<std::vector<int>> ListOf(const ItemWords& words);
// --seed: a generator state, a decimal integer from 0 to 4294967295.
ValueReader<std::uint32_t> GeneratorState();

// Whether the usage text starts a new line after an option.
enum class UsageLine { kGoesOn, kEnds };

// One "--name value" option. Every option of both tools takes a value: the
// command line is read in pairs, so the word after a name is its value,
// whatever it looks like.
template <class Options>
struct Option {
  // `store` puts a value the reader took into the options: a member
  // pointer, or a callable(Options&, T).
  template <class T, class Store>
  Option(std::string_view optionName, std::string usageWords, ValueReader<T> reader, Store store,
         UsageLine line = UsageLine::kGoesOn)
      : name(optionName),
        usage(std::move(usageWords)),
        expected(reader.expected),
        read([parse = std::move(reader.read), store](const std::string& text, Options& options) {
          std::optional<T> value = parse(text);
          if (!value) return false;
          if constexpr (std::is_member_object_pointer_v<Store>) {
            options.*store = std::move(*value);
          } else {
            store(options, std::move(*value));
          }
          return true;
        }),
        endsUsageLine(line == UsageLine::kEnds) {}

  std::string_view name;  // "--seed"
  std::string usage;      // the words after the name in the usage text: "N (generator state; ...)"
  std::string expected;   // what a refused value is not, for OptionError
  std::function<bool(const std::string& text, Options& options)> read;  // false: the value is refused
  bool endsUsageLine;
};

template <class Options>
using OptionTable = std::vector<Option<Options>>;

// The names of the options a command line gave.
using GivenOptions = std::set<std::string, std::less<>>;

// Reads `args`, "--name value" each, into `options` from left to right, so
// a later option overrides an earlier one. The first pair that is wrong
// usage gives nothing and its message in `error`; each pair is checked in
// this order:
//   1. a name with no word after it: "--seed: no value", known or not;
//   2. a name the table lacks: "--colour: unknown option";
//   3. a value the option refuses: OptionError(name, value, expected).
template <class Options>
std::optional<GivenOptions> ReadOptions(const OptionTable<Options>& table, std::span<const std::string> args,
                                        Options& options, std::string& error) {
  GivenOptions given;
  for (std::size_t i = 0; i < args.size(); i += 2) {
    const std::string& name = args[i];
    if (i + 1 == args.size()) {
      error = name + ": no value";
      return std::nullopt;
    }
    const std::string& value = args[i + 1];
    const auto option = std::ranges::find(table, std::string_view(name), &Option<Options>::name);
    if (option == table.end()) {
      error = name + ": unknown option";
      return std::nullopt;
    }
    if (!option->read(value, options)) {
      error = OptionError(name, value, option->expected);
      return std::nullopt;
    }
    given.insert(name);
  }
  return given;
}

// The table's part of the usage text: "  --name words" for each option, in
// the table's order, and a line feed after each that ends a line.
template <class Options>
std::string OptionsUsage(const OptionTable<Options>& table) {
  std::string text;
  for (const Option<Options>& option : table) {
    text += "  " + std::string(option.name) + " " + option.usage;
    if (option.endsUsageLine) text += '\n';
  }
  return text;
}

// A command of a tool and what runs it.
template <class Run>
struct Command {
  std::string_view name;       // "diff"
  std::string_view arguments;  // the words after it in the usage: "FORMULA VARIABLE"
  std::string_view summary;    // "the simplified derivative"
  Run run;
};

// The command of `commands` called `name`, or nullptr.
template <class Commands>
auto FindCommand(const Commands& commands, std::string_view name) -> decltype(&*std::ranges::begin(commands)) {
  const auto command = std::ranges::find(commands, name, &std::ranges::range_value_t<Commands>::name);
  return command == std::ranges::end(commands) ? nullptr : &*command;
}

// "  <left>", padded with blanks so that `summary` starts at `summaryColumn`, and a line feed.
std::string UsageSummaryLine(std::string_view left, std::string_view summary, std::size_t summaryColumn);

// The head of the usage text: "usage:", a line for each command,
// "  PROGRAM NAME ARGUMENTS" and its summary at `summaryColumn`, and the line
// of --help and --version.
template <class Commands>
std::string CommandsUsage(std::string_view program, const Commands& commands, std::size_t summaryColumn) {
  std::string text = "usage:\n";
  for (const auto& command : commands) {
    const std::string left =
        std::string(program) + " " + std::string(command.name) + " " + std::string(command.arguments);
    text += UsageSummaryLine(left, command.summary, summaryColumn);
  }
  return text +
         UsageSummaryLine(std::string(program) + " --help | --version", "this text, or the version", summaryColumn);
}

// Wrong usage: "PROGRAM: ERROR" (when there is an error) and the usage
// text, on standard error; returns kBadInput.
int UsageError(std::string_view program, std::string_view error, std::string_view usage);

}  // namespace veltrane::cli
