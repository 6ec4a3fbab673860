// SPDX-License-Identifier: GPL-3.0-or-later
// Each command-line tool's manual page names, in its --method entry, every
// word the tool takes for a method, the item's number and its name from the
// program's method table, and no other word, and gives every method's name
// as the default of --methods: a method added to the table without the
// page, or left on the page, fails here.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <string_view>

#include "looptuner/tunivar_methods.h"
#include "minimizer/optimor_methods.h"
#include "support/method_words.h"

namespace veltrane::testing {
namespace {

// The bold words of the entry that begins with ".BI \-\-method", one ".B"
// request each, up to the next paragraph or section.
std::set<std::string> PageWords(const std::string& path) {
  std::ifstream page(path);
  EXPECT_TRUE(page) << path;
  std::set<std::string> words;
  bool inEntry = false;
  for (std::string line; std::getline(page, line);) {
    if (line.starts_with(".BI \\-\\-method ")) {
      inEntry = true;
    } else if (inEntry && (line.starts_with(".TP") || line.starts_with(".PP") || line.starts_with(".SH"))) {
      break;
    } else if (inEntry && line.starts_with(".B ")) {
      std::string word = line.substr(3);
      for (std::size_t dash; (dash = word.find("\\-")) != std::string::npos;) word.erase(dash, 1);  // \- is -
      words.insert(word);
    }
  }
  return words;
}

// The default of the entry that begins with `entry`: the text between the
// first "[" and the next "]", "\-" read as "-".
std::string PageDefault(const std::string& path, std::string_view entry) {
  std::ifstream page(path);
  EXPECT_TRUE(page) << path;
  bool inEntry = false;
  for (std::string line; std::getline(page, line);) {
    if (line.starts_with(entry)) {
      inEntry = true;
    } else if (inEntry && (line.starts_with(".TP") || line.starts_with(".PP") || line.starts_with(".SH"))) {
      break;
    } else if (const std::size_t open = line.find('['); inEntry && open != std::string::npos) {
      std::string text = line.substr(open + 1, line.find(']', open) - open - 1);
      for (std::size_t dash; (dash = text.find("\\-")) != std::string::npos;) text.erase(dash, 1);
      return text;
    }
  }
  return "";
}

// The methods' names separated by commas, in the table's order.
template <class List>
std::string NameList(const List& list) {
  std::string names;
  for (const auto& entry : list) {
    if (!entry.IsGroupHeader()) names += (names.empty() ? "" : ",") + std::string(entry.cliName);
  }
  return names;
}

TEST(ManPages, CompareRunsEveryMethodOfTheTableByDefault) {
  EXPECT_EQ(PageDefault(std::string(MAN_DIR) + "/optimor-cli.1", ".BI \\-\\-methods "),
            NameList(minimizer::kMethodList));
  EXPECT_EQ(PageDefault(std::string(MAN_DIR) + "/tunivar-cli.1", ".BI \\-\\-methods "),
            NameList(looptuner::kMethodList));
}

TEST(ManPages, NameEveryMethodOfTheTableAndNoOther) {
  struct Page {
    const char* file;
    std::set<std::string> words;
  };
  const Page pages[] = {
      {"optimor-cli.1", WordSet(TableWords(minimizer::kMethodList))},
      {"tunivar-cli.1", WordSet(TableWords(looptuner::kMethodList))},
  };
  for (const Page& page : pages) {
    SCOPED_TRACE(page.file);
    EXPECT_EQ(PageWords(std::string(MAN_DIR) + "/" + page.file), page.words);
  }
}

}  // namespace
}  // namespace veltrane::testing
