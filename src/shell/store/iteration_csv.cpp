// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/store/iteration_csv.h"

#include "shell/core/numtext.h"
#include "shell/store/file_io.h"

namespace veltrane::store {
namespace {

// RFC 4180's line end, which every spreadsheet reads.
constexpr char kLineEnd[] = "\r\n";

}  // namespace

// Builds the whole CSV text in memory before ReplaceFile is called, so an exception from a row
// callback leaves the old file as it was.
std::string TableNumber(long double value) { return FormatSignificant(value, kTableDigits); }

std::string EncodeIterationTable(const IterationTable& table) {
  std::string text = "k";
  for (const std::string& name : table.columns.coordinates) text += "," + name;
  text += "," + table.columns.value + kLineEnd;
  const std::size_t n = table.columns.coordinates.size();
  // The bound is inclusive: lastRow 0 writes one row, and the initial -1 leaves the header alone.
  for (int k = 0; k <= table.lastRow; ++k) {
    text += std::to_string(k);
    const long double* point = table.point(k);
    for (std::size_t j = 0; j < n; ++j) {
      text += ',';
      AppendSignificant(text, point[j], kTableDigits);
    }
    // The comma comes before the test, so a row without a value still has as many fields as the
    // header: "3,1,2,".
    text += ',';
    if (const std::optional<long double> value = table.value(k)) AppendSignificant(text, *value, kTableDigits);
    text += kLineEnd;
  }
  return text;
}

void SaveIterationTable(const std::filesystem::path& path, const IterationTable& table) {
  ReplaceFile(path, EncodeIterationTable(table));
}

}  // namespace veltrane::store
