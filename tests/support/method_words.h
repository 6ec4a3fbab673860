// SPDX-License-Identifier: GPL-3.0-or-later
// The words --method takes, as a program's method table gives them and as a
// tool's usage text lists them, so that a test can hold the tool and its
// manual page against the table.
#pragma once

#include <cstddef>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace veltrane::testing {

// A word and the caption of the method it runs.
struct MethodWord {
  std::string word;
  std::string_view caption;
};

// Each method's item number and its name; group headers take none.
template <class List>
std::vector<MethodWord> TableWords(const List& list) {
  std::vector<MethodWord> words;
  for (std::size_t item = 0; item < list.size(); ++item) {
    if (list[item].IsGroupHeader()) continue;
    words.push_back({std::to_string(item), list[item].caption});
    words.push_back({std::string(list[item].cliName), list[item].caption});
  }
  return words;
}

inline std::set<std::string> WordSet(const std::vector<MethodWord>& words) {
  std::set<std::string> set;
  for (const MethodWord& word : words) set.insert(word.word);
  return set;
}

// The words after the usage's "--method ", up to a blank, split at "|".
inline std::set<std::string> UsageWords(const std::string& usage) {
  std::set<std::string> words;
  const std::size_t at = usage.find("--method ");
  if (at == std::string::npos) return words;
  const std::size_t from = at + std::string_view("--method ").size();
  const std::string choices = usage.substr(from, usage.find_first_of(" \n", from) - from);
  for (std::size_t start = 0, bar;; start = bar + 1) {
    bar = choices.find('|', start);
    words.insert(choices.substr(start, bar - start));
    if (bar == std::string::npos) return words;
  }
}

}  // namespace veltrane::testing
