// SPDX-License-Identifier: GPL-3.0-or-later
// The iterations of a run as a table that a spreadsheet opens as it is: a
// CSV file in UTF-8 with a header row ("k,x1,x2,F"), one row per stored
// point, fields separated by ",", lines ended by CR LF, and every number in
// the general form with 17 significant digits and "." as the decimal point
// whatever the locale. What differs between the programs, the columns and
// where a row's numbers come from, is the caller's data.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace veltrane::store {

// The significant digits of every number of the table: enough to tell any
// two doubles apart, which is what a spreadsheet keeps.
inline constexpr int kTableDigits = 17;

struct IterationColumns {
  std::vector<std::string> coordinates;  // after "k": "x1".."xn", or "Kp", "Tp"
  std::string value;                     // the last column: "F", or "I"
};

struct IterationTable {
  IterationColumns columns;
  int lastRow = -1;  // the rows are k = 0..lastRow
  // Row k's coordinates: as many values as columns.coordinates names.
  std::function<const long double*(int row)> point;
  // Row k's value; nothing where it is undefined, which leaves the field
  // empty.
  std::function<std::optional<long double>(int row)> value;
};

// A number as the table writes it: "-1.5", "1.2345678901234567E-5", "3".
std::string TableNumber(long double value);

// The whole file: the header row, then row 0..lastRow.
std::string EncodeIterationTable(const IterationTable& table);

// Replaces the file with the table, all or nothing (ReplaceFile);
// EFileWriteError when that fails, the old file then unchanged.
void SaveIterationTable(const std::filesystem::path& path, const IterationTable& table);

}  // namespace veltrane::store
