// SPDX-License-Identifier: GPL-3.0-or-later
#include "command_line/option_table.h"

#include <charconv>
#include <cstdio>

#include "shell/core/numtext.h"

namespace veltrane::cli {
namespace {

// "a, b or c".
std::string ExpectedChoices(const ItemWords& words) {
  // Builds the readers that option tables use to turn an argument into a value, and lays out usage
  // text. A reader pairs a parsing function with the words for what it expects, so a refusal is
  // just an empty optional and the caller words the error. ListOf builds on OneOf, which keeps
  // single words and lists to the same vocabulary.
  std::string text;
  for (std::size_t i = 0; i < words.size(); ++i) {
    // With three words, i = 1 puts ", " and i = 2, the last, puts " or ": "a, b or c".
    if (i > 0) text += i + 1 == words.size() ? " or " : ", ";
    text += words[i].word;
  }
  return text;
}

}  // namespace

ValueReader<std::string> AnyText() {
  return {[](const std::string& text) { return std::optional<std::string>(text); }, ""};
}

ValueReader<std::int32_t> AnyInteger() {
  return {[](const std::string& text) { return TryParseInteger(text); }, "an integer"};
}

ValueReader<int> IntegerFromTo(std::string_view what, int lowest, int highest) {
  return {[lowest, highest](const std::string& text) -> std::optional<int> {
            const std::optional<std::int32_t> value = TryParseInteger(text);
            if (!value || *value < lowest || *value > highest) return std::nullopt;
            return *value;
          },
          std::string(what) + " from " + std::to_string(lowest) + " to " + std::to_string(highest)};
}

ValueReader<int> OneOf(const ItemWords& words) {
  // The words are captured by copy because the reader may outlive the list it was made from.
  return {[words](const std::string& text) -> std::optional<int> {
            for (const ItemWord& word : words) {
              if (word.word == text) return word.item;
            }
            return std::nullopt;
          },
          ExpectedChoices(words)};
}

ValueReader<std::vector<int>> ListOf(const ItemWords& words) {
  const ValueReader<int> one = OneOf(words);
  return {[read = one.read](const std::string& text) -> std::optional<std::vector<int>> {
            std::vector<int> items;
            // One unknown part refuses the whole list. An empty part, as in "a,,b", is looked up
            // like any other, and repeated words stay repeated.
            for (const std::string& part : SplitAtCommas(text)) {
              const std::optional<int> item = read(part);
              if (!item) return std::nullopt;
              items.push_back(*item);
            }
            return items;
          },
          "a list of " + one.expected + ", separated by commas"};
}

ValueReader<std::uint32_t> GeneratorState() {
  return {[](const std::string& text) -> std::optional<std::uint32_t> {
            std::uint32_t value = 0;
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
            // from_chars stops at the first character that is no digit, so the end check refuses
            // "12x"; 4294967296 fails as out of range. A sign or a leading blank is refused too.
            if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
            return value;
          },
          "a generator state from 0 to 4294967295"};
}

std::string UsageSummaryLine(std::string_view left, std::string_view summary, std::size_t summaryColumn) {
  std::string line = "  " + std::string(left);
  // At least one blank always separates the two: with column 42, a left part of 45 characters
  // grows to 46 and its summary starts late.
  line.resize(std::max(summaryColumn, line.size() + 1), ' ');
  return line + std::string(summary) + '\n';
}

int UsageError(std::string_view program, std::string_view error, std::string_view usage) {
  if (!error.empty()) {
    PrintLine(stderr, std::string(program) + ": " + std::string(error));
  }
  std::fwrite(usage.data(), 1, usage.size(), stderr);
  return kBadInput;
}

}  // namespace veltrane::cli
