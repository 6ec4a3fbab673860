// SPDX-License-Identifier: GPL-3.0-or-later
// The iteration table's CSV read back as a spreadsheet reads it, the value
// a 17-digit text of a stored number stands for, both worked out apart from
// the writer, and the values a run's log shows. The tests run in the C
// locale.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace veltrane::testing {

struct CsvTable {
  std::vector<std::string> header;
  std::vector<std::vector<std::string>> rows;
};

inline std::vector<std::string> CsvFields(std::string_view line) {
  std::vector<std::string> fields;
  for (;;) {
    const std::size_t comma = line.find(',');
    fields.emplace_back(line.substr(0, comma));
    if (comma == std::string_view::npos) return fields;
    line.remove_prefix(comma + 1);
  }
}

// Every line ends with CR LF; a line without one, or a field count other
// than the header's, fails the test.
inline CsvTable ParseCsv(std::string_view bytes) {
  CsvTable table;
  bool first = true;
  while (!bytes.empty()) {
    const std::size_t end = bytes.find("\r\n");
    if (end == std::string_view::npos) {
      ADD_FAILURE() << "a line without CR LF: " << bytes;
      break;
    }
    std::vector<std::string> fields = CsvFields(bytes.substr(0, end));
    bytes.remove_prefix(end + 2);
    if (first) {
      table.header = std::move(fields);
      first = false;
    } else {
      EXPECT_EQ(fields.size(), table.header.size()) << "row " << table.rows.size();
      table.rows.push_back(std::move(fields));
    }
  }
  return table;
}

// A field as a number; nothing for an empty field. Anything else that is
// not wholly a number fails the test.
inline std::optional<long double> CsvNumber(const std::string& field) {
  if (field.empty()) return std::nullopt;
  char* end = nullptr;
  const long double value = std::strtold(field.c_str(), &end);
  EXPECT_EQ(*end, '\0') << "not a number: " << field;
  return value;
}

// The stored value rounded to 17 significant digits, as a number.
inline long double AtSeventeenDigits(long double stored) {
  char text[64];
  std::snprintf(text, sizeof text, "%.16Le", stored);
  return std::strtold(text, nullptr);
}

// The value of each iteration line of a log ("k=3: ...;   F=0.500000"), by
// k: the text after the last `label` ("F=", "I=").
inline std::map<int, std::string> LoggedValues(const std::vector<std::string>& lines, std::string_view label) {
  std::map<int, std::string> values;
  for (const std::string& line : lines) {
    if (line.starts_with("k=")) values[std::stoi(line.substr(2))] = line.substr(line.rfind(label) + label.size());
  }
  return values;
}

}  // namespace veltrane::testing
