// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/compare/comparison_table.h"

#include <algorithm>
#include <functional>

#include "shell/core/errors.h"
#include "shell/core/fpfault.h"
#include "shell/core/numtext.h"
#include "shell/store/file_io.h"

namespace veltrane::compare {
namespace {

// The iteration table's line end.
constexpr char kCsvLineEnd[] = "\r\n";
// The time column is this wide at least, so that the columns of repeated
// comparisons stand alike however long their runs took (up to 999 999 ms).
constexpr std::size_t kTimeWidth = 6;

// One cell, shared by both views: the aligned text uses the flag to choose the side for the
// blanks, while the CSV takes the text alone.
struct Field {
  std::string text;
  bool number;  // right-aligned in the text
};

using RealText = std::function<std::string(long double)>;

// A row's fields in the order of ColumnNames, its reals written by `real`.
std::vector<Field> RowFields(const ComparisonTable& table, const ComparisonRow& row, ComparisonColumns columns,
                             const RealText& real) {
  // A missing value still yields a field, with empty text, so the cells after it stay under their
  // own column names.
  const auto optionalReal = [&real](std::optional<long double> value) {
    return Field{value ? real(*value) : std::string(), true};
  };
  // The table's coordinate count decides how many fields are written, not the point's length: an
  // empty start in a table of three coordinates gives three empty fields, and surplus values are
  // dropped.
  const auto appendPoint = [&](std::vector<Field>& fields, const std::vector<long double>& point) {
    for (std::size_t j = 0; j < table.columns.coordinates.size(); ++j) {
      fields.push_back(optionalReal(j < point.size() ? std::optional(point[j]) : std::nullopt));
    }
  };
  std::vector<Field> fields = {{row.method, false}};
  if (columns == ComparisonColumns::kInputsAndOutcome) {
    appendPoint(fields, row.start);
    fields.push_back(optionalReal(row.step));
    fields.push_back(optionalReal(row.accuracy));
  }
  fields.push_back({std::string(VerdictWord(row.verdict)), false});
  fields.push_back({std::to_string(row.work.iterations), true});
  fields.push_back({std::to_string(row.work.evaluations), true});
  // The same condition as in ColumnNames; the two must change together, or the cells after this
  // one shift against the header.
  if (table.countsDerivatives) fields.push_back({std::to_string(row.work.derivatives), true});
  appendPoint(fields, row.point);
  fields.push_back(optionalReal(row.value));
  fields.push_back(optionalReal(Gap(table, row)));
  fields.push_back({std::to_string(row.milliseconds), true});
  return fields;
}

// The min keeps the unsigned subtraction from wrapping when the text is wider than the column. At
// width 6 the number "42" gets four blanks before it, and a word of two letters gets them after
// it.
void AppendPadded(std::string& line, const Field& field, std::size_t width) {
  const std::string blanks(width - std::min(width, field.text.size()), ' ');
  line += field.number ? blanks + field.text : field.text + blanks;
}

}  // namespace

// The order of the tests ranks the causes: a run that was stopped counts as stopped even if its
// method also failed, and a failure outranks a criterion that was reached.
ComparisonVerdict VerdictOf(const run::RunOutcome& outcome) {
  if (outcome.verdict == run::Verdict::kAborted) return ComparisonVerdict::kStopped;
  if (outcome.methodEnd == search::MethodEnd::kFailed) return ComparisonVerdict::kFault;
  if (outcome.verdict == run::Verdict::kCriterionReached) return ComparisonVerdict::kReached;
  return ComparisonVerdict::kNotReached;
}

std::string_view VerdictWord(ComparisonVerdict verdict) {
  switch (verdict) {
    case ComparisonVerdict::kStopped:
      return "stopped";
    case ComparisonVerdict::kFault:
      return "fault";
    case ComparisonVerdict::kReached:
      return "reached";
    // Leaves the switch for the return below it, so the function returns a word on that path too.
    case ComparisonVerdict::kNotReached:
      break;
  }
  return "not-reached";
}

ComparisonRow FinishedRun(std::string_view method, std::string_view caption, const run::RunOutcome& outcome,
                          const store::IterationTable& iterations) {
  ComparisonRow row;
  row.method = method;
  row.caption = caption;
  row.verdict = VerdictOf(outcome);
  // An outcome without work counts is shown with a default WorkCounts, not as an empty field.
  row.work = outcome.work.value_or(search::WorkCounts{});
  const std::size_t n = iterations.columns.coordinates.size();
  if (iterations.lastRow >= 0) {
    const long double* start = iterations.point(0);
    row.start.assign(start, start + n);
  }
  const long double* point = iterations.point(iterations.lastRow);
  row.point.assign(point, point + n);
  row.value = iterations.value(iterations.lastRow);
  row.milliseconds = outcome.milliseconds;
  return row;
}

// Goes through the run's own SetAccuracy and SetStep on a scratch settings object, so the row
// shows the values a run would use and no live settings change.
void SetPageInputs(ComparisonRow& row, bool readsStep, std::string_view stepText, const run::AccuracyList& accuracy,
                   int accuracyItem) {
  search::SearchSettings settings;
  run::SetAccuracy(settings, accuracy, accuracyItem);
  row.accuracy = settings.accuracy;
  // Cleared first, so a step left in the row from before cannot survive a method that reads none
  // or a text that fails to convert.
  row.step.reset();
  if (!readsStep) return;
  try {
    run::SetStep(settings, stepText);
    row.step = settings.step;
  } catch (const EConvertError&) {
    // the run refuses it; the row has no step to show
  }
}

std::optional<long double> BestValue(const ComparisonTable& table) {
  std::optional<long double> best;
  for (const ComparisonRow& row : table.rows) {
    // Rows without a value are passed over, and the result stays empty when no row has one.
    if (row.value && (!best || *row.value < *best)) best = row.value;
  }
  return best;
}

// For values 1.5, none and 1.25 the best is 1.25 and the gaps are 0.25, none and 0. The best is
// searched anew on each call, so the result follows rows added since.
std::optional<long double> Gap(const ComparisonTable& table, const ComparisonRow& row) {
  const std::optional<long double> best = BestValue(table);
  if (!row.value || !best) return std::nullopt;
  try {
    // The subtraction runs under the floating-point check, so an overflow arrives as EMathError
    // and becomes a missing gap instead of an infinity in the table.
    return FpChecked([&] { return *row.value - *best; });
  } catch (const EMathError&) {
    return std::nullopt;  // values at both ends of the range
  }
}

// Must give the same columns in the same order as RowFields, since the views pair them by position
// alone. With x1, x2, F and derivatives counted, the outcome view has ten: method, verdict,
// iterations, evaluations, gradients, x1, x2, F, gap, ms.
std::vector<std::string> ColumnNames(const ComparisonTable& table, ComparisonColumns columns) {
  std::vector<std::string> names = {"method"};
  if (columns == ComparisonColumns::kInputsAndOutcome) {
    for (const std::string& coordinate : table.columns.coordinates) names.push_back("start_" + coordinate);
    names.emplace_back("step");
    names.emplace_back("accuracy");
  }
  names.insert(names.end(), {"verdict", "iterations", "evaluations"});
  if (table.countsDerivatives) names.emplace_back("gradients");
  names.insert(names.end(), table.columns.coordinates.begin(), table.columns.coordinates.end());
  names.push_back(table.columns.value);
  names.emplace_back("gap");
  names.emplace_back("ms");
  return names;
}

// Works in two passes, because a column's width is known only once the cells of all rows are
// formatted.
std::string ComparisonText(const ComparisonTable& table) {
  const RealText fixed = [&table](long double value) { return FormatPattern(value, table.numberFormat); };
  std::vector<Field> header;
  for (const std::string& name : ColumnNames(table)) header.push_back({name, true});
  // Positions 0 and 1 are method and verdict only in the outcome view used here; with the inputs
  // included, position 1 would be a start coordinate.
  header[0].number = header[1].number = false;  // over the words
  std::vector<std::vector<Field>> lines = {header};
  for (const ComparisonRow& row : table.rows) {
    lines.push_back(RowFields(table, row, ComparisonColumns::kOutcome, fixed));
  }

  // Sized by the header and indexed by each line's cells, so no row may have more fields than the
  // header.
  std::vector<std::size_t> widths(header.size(), 0);
  // The time is the last column; starting it at the minimum lets the loop below widen it but not
  // narrow it.
  widths.back() = kTimeWidth;
  for (const std::vector<Field>& line : lines) {
    for (std::size_t i = 0; i < line.size(); ++i) widths[i] = std::max(widths[i], line[i].text.size());
  }
  std::string text;
  for (const std::vector<Field>& line : lines) {
    for (std::size_t i = 0; i < line.size(); ++i) {
      if (i > 0) text += "  ";
      AppendPadded(text, line[i], widths[i]);
    }
    text += '\n';
  }
  return text;
}

std::string EncodeComparisonTable(const ComparisonTable& table, ComparisonColumns columns) {
  // The CSV differs from the aligned text in how reals are written: this ignores the table's
  // numberFormat, so the file keeps digits that the text rounds away.
  const RealText significant = [](long double value) { return store::TableNumber(value); };
  std::string text;
  const auto appendLine = [&text](const std::vector<std::string>& fields) {
    for (std::size_t i = 0; i < fields.size(); ++i) text += (i > 0 ? "," : "") + fields[i];
    text += kCsvLineEnd;
  };
  appendLine(ColumnNames(table, columns));
  for (const ComparisonRow& row : table.rows) {
    std::vector<std::string> fields;
    // RowFields returns a fresh vector that lives until the loop ends, so its texts can be moved
    // out instead of copied.
    for (Field& field : RowFields(table, row, columns, significant)) fields.push_back(std::move(field.text));
    appendLine(fields);
  }
  return text;
}

void SaveComparisonTable(const std::filesystem::path& path, const ComparisonTable& table) {
  // The whole text is built before ReplaceFile is called, so an exception while encoding leaves
  // the file untouched.
  store::ReplaceFile(path, EncodeComparisonTable(table));
}

}  // namespace veltrane::compare
