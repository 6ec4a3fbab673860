// SPDX-License-Identifier: GPL-3.0-or-later
// A comparison table's text as a reader takes it in: words in columns.
#pragma once

#include <sstream>
#include <string>
#include <vector>

namespace veltrane::testing {

// The blank-separated words of a line.
inline std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream in(line);
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// "method verdict" of each row below the header line.
inline std::vector<std::string> MethodsAndVerdicts(const std::string& text) {
  std::vector<std::string> rows;
  std::istringstream in(text);
  std::string line;
  std::getline(in, line);
  while (std::getline(in, line)) {
    const std::vector<std::string> words = Words(line);
    rows.push_back(words.size() >= 2 ? words[0] + " " + words[1] : line);
  }
  return rows;
}

}  // namespace veltrane::testing
