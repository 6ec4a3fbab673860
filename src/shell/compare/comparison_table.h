// SPDX-License-Identifier: GPL-3.0-or-later
// Several methods run on the same inputs, side by side, so that a student
// sees which one reaches the minimum, in how many iterations and at what
// cost: for each run of a series its method, how it ended, the work it did,
// where it ended and the objective there, how far that lies above the best
// of the series, and its time.
//
// The rows are data, which a window may sort and show as it likes; the
// aligned text and the CSV file are two views of them. What differs between
// the programs (the names of the coordinates and of the objective, whether
// their methods evaluate derivatives) is the caller's data.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "shell/run/run_sequence.h"
#include "shell/run/run_settings.h"
#include "shell/search/work_counts.h"
#include "shell/store/iteration_csv.h"

namespace veltrane::compare {

// How a run of a series ended, from what the run knows, in this order: a
// stop request, an error the method logged, its criterion, and otherwise
// the iteration limit (or a method that ended before its first iteration).
enum class ComparisonVerdict { kStopped, kFault, kReached, kNotReached };

ComparisonVerdict VerdictOf(const run::RunOutcome& outcome);

// The verdict as the table's text and CSV write it: "stopped", "fault",
// "reached", "not-reached".
std::string_view VerdictWord(ComparisonVerdict verdict);

struct ComparisonRow {
  std::string method;   // the command line's name of the method: "simplex"
  std::string caption;  // its item in the method box, for a window
  ComparisonVerdict verdict = ComparisonVerdict::kNotReached;
  search::WorkCounts work;
  std::vector<long double> point;    // the final point, one value per coordinate column
  std::optional<long double> value;  // the objective there; none where it is undefined
  std::uint32_t milliseconds = 0;    // the run time of the log's time line
  // What the run started from, as its maker knows it: the start point (one
  // value per coordinate column; empty when unknown), the first step (none
  // for a method that reads no step), the accuracy of the stop criterion.
  std::vector<long double> start{};
  std::optional<long double> step{};
  std::optional<long double> accuracy{};
};

// The row of a finished run: the method's names, the verdict, work and time
// of its outcome, the start point from the first row of its iteration table
// and the final point and value from its last row, as the export writes
// those rows.
ComparisonRow FinishedRun(std::string_view method, std::string_view caption, const run::RunOutcome& outcome,
                          const store::IterationTable& iterations);

// The row's step and accuracy from the input page's texts, as a run reads
// them: the step only for a method that `readsStep`, none for a text that
// is no number; the accuracy of `accuracyItem` in `accuracy`.
void SetPageInputs(ComparisonRow& row, bool readsStep, std::string_view stepText, const run::AccuracyList& accuracy,
                   int accuracyItem);

// The row of a finished run of `entry` (an entry of a program's method
// table): FinishedRun with its names, then the step and accuracy of the
// page's texts as that method reads them.
template <class Entry>
ComparisonRow RowOfRun(const Entry& entry, const run::RunOutcome& outcome, const store::IterationTable& iterations,
                       std::string_view stepText, const run::AccuracyList& accuracy, int accuracyItem) {
  ComparisonRow row = FinishedRun(entry.cliName, entry.caption, outcome, iterations);
  SetPageInputs(row, entry.needs.step, stepText, accuracy, accuracyItem);
  return row;
}

struct ComparisonTable {
  store::IterationColumns columns;  // the coordinates and the objective: "x1", "x2" and "F"
  bool countsDerivatives = false;   // a column "gradients" for the derivative evaluations
  std::string numberFormat;         // the fixed form of the text's reals, the log's: "0.000000"
  std::vector<ComparisonRow> rows;  // in the order the methods ran
};

// A table without rows for a program's columns: a column for derivative
// evaluations when a method of its list needs the gradient, whichever
// methods a series runs, and the reals in the format of `accuracyItem`.
template <class Entry, std::size_t N>
ComparisonTable EmptyTable(store::IterationColumns columns, const std::array<Entry, N>& methods,
                           const run::AccuracyList& accuracy, int accuracyItem) {
  bool derivatives = false;
  for (const Entry& entry : methods) derivatives = derivatives || entry.needs.gradient;
  const std::string_view format = accuracy.formats[static_cast<std::size_t>(accuracy.Checked(accuracyItem))];
  return {std::move(columns), derivatives, std::string(format), {}};
}

// The smallest value of the rows that have one.
std::optional<long double> BestValue(const ComparisonTable& table);

// The row's distance to the best value: its value less BestValue, 0 for the
// best row. None for a row without a value, and for a difference beyond the
// extended range.
std::optional<long double> Gap(const ComparisonTable& table, const ComparisonRow& row);

// Which columns a view writes: the outcome of each run (the command line's
// text and CSV), or before it also what the run started from (a window's
// export of its table).
enum class ComparisonColumns { kOutcome, kInputsAndOutcome };

// The columns in the order the views write them: method, then with the
// inputs "start_" and each coordinate, step, accuracy; then verdict,
// iterations, evaluations, gradients (when counted), the coordinates, the
// objective, gap, ms.
std::vector<std::string> ColumnNames(const ComparisonTable& table,
                                     ComparisonColumns columns = ComparisonColumns::kOutcome);

// Aligned text, "\n" after each line: the column names, then a line per
// row. Columns are two blanks apart, the words left-aligned, the numbers
// right-aligned, the reals in the table's number format; a missing value
// leaves its field blank.
std::string ComparisonText(const ComparisonTable& table);

// The table as CSV, with the rules of the iteration table (UTF-8, ","
// between fields, CR LF after each line, the reals with 17 significant
// digits and "." as the decimal point): the column names, then a line per
// row; a missing value leaves its field empty.
std::string EncodeComparisonTable(const ComparisonTable& table,
                                  ComparisonColumns columns = ComparisonColumns::kOutcome);

// Replaces the file with EncodeComparisonTable, all or nothing
// (ReplaceFile); EFileWriteError when that fails, the old file unchanged.
void SaveComparisonTable(const std::filesystem::path& path, const ComparisonTable& table);

}  // namespace veltrane::compare
