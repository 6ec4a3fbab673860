// SPDX-License-Identifier: GPL-3.0-or-later
// The comparison table: the verdicts from a run's outcome, the row of a
// finished run, the gap to the best value, and the table as aligned text
// and as CSV.
#include "shell/compare/comparison_table.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "shell/core/errors.h"
#include "shell/core/fpfault.h"
#include "shell/store/file_io.h"

namespace veltrane::compare {
namespace {

using search::MethodEnd;
using search::WorkCounts;

// Four runs of a series, one of each verdict; the fault left no value.
ComparisonTable Series() {
  // The `true` asks for the gradients column, "0.000" is the number format of the text view, and
  // the rows follow below.
  ComparisonTable table{{{"x1", "x2"}, "F"}, true, "0.000", {}};
  // The initialisers are positional: method, caption, verdict, the counts of iterations,
  // evaluations and gradients, the final point, its value, milliseconds. The expected texts below
  // depend on these numbers: 1e30 forces the general form, 1e-12 is the best value that every gap
  // is measured from, and 1234567 sets the width of the ms column.
  table.rows = {
      {"gradient", "Простейший", ComparisonVerdict::kFault, {12, 13, 26}, {1e30L, -2}, std::nullopt, 3},
      {"steepest", "Наискорейший", ComparisonVerdict::kReached, {15, 16, 1234}, {1, 1}, 1e-12L, 12},
      {"blind", "Слепой", ComparisonVerdict::kNotReached, {10000, 20001, 0}, {0.9L, 0.8125L}, 0.0125L, 1234567},
      {"simplex", "Симплекс", ComparisonVerdict::kStopped, {7, 20, 0}, {-1.5L, 2.25L}, 6.25L, 0},
  };
  return table;
}

// Pins the precedence: an aborted run is stopped even if its method failed, and a failure
// otherwise makes a fault. An outcome with no method end at all still gets a verdict, not-reached.
TEST(ComparisonTable, VerdictsComeFromWhatTheRunKnows) {
  struct Case {
    run::Verdict verdict;
    std::optional<MethodEnd> end;
    ComparisonVerdict expected;
    const char* word;
  };
  const Case cases[] = {
      {run::Verdict::kAborted, MethodEnd::kByIterationChecks, ComparisonVerdict::kStopped, "stopped"},
      {run::Verdict::kAborted, MethodEnd::kFailed, ComparisonVerdict::kStopped, "stopped"},  // as the log says
      {run::Verdict::kNotReached, MethodEnd::kFailed, ComparisonVerdict::kFault, "fault"},
      {run::Verdict::kCriterionReached, MethodEnd::kByIterationChecks, ComparisonVerdict::kReached, "reached"},
      {run::Verdict::kNotReached, MethodEnd::kByIterationChecks, ComparisonVerdict::kNotReached, "not-reached"},
      {run::Verdict::kNotReached, MethodEnd::kBeforeIterations, ComparisonVerdict::kNotReached, "not-reached"},
      {run::Verdict::kNotReached, std::nullopt, ComparisonVerdict::kNotReached, "not-reached"},
  };
  for (const Case& c : cases) {
    run::RunOutcome outcome;
    outcome.verdict = c.verdict;
    outcome.methodEnd = c.end;
    EXPECT_EQ(VerdictOf(outcome), c.expected) << c.word;
    EXPECT_EQ(VerdictWord(c.expected), c.word);
  }
}

TEST(ComparisonTable, AFinishedRunEndsWhereItsIterationTableEnds) {
  const std::vector<std::vector<long double>> points = {{0, 0}, {1, 2}, {3, 4}};
  const std::vector<std::optional<long double>> values = {5, 6, std::nullopt};
  // The 2 is the index of the last row, not the number of rows, so the table covers k = 0 to 2.
  // Its callbacks refer to the vectors above, which must outlive it.
  const store::IterationTable iterations{
      {{"Kp", "Tp"}, "I"}, 2, [&](int k) { return points[k].data(); }, [&](int k) { return values[k]; }};
  run::RunOutcome outcome;
  outcome.verdict = run::Verdict::kNotReached;
  outcome.methodEnd = MethodEnd::kFailed;
  outcome.work = WorkCounts{2, 9, 0};
  outcome.milliseconds = 41;
  const ComparisonRow row = FinishedRun("blind", "Метод сліпого пошуку", outcome, iterations);
  EXPECT_EQ(row.method, "blind");
  EXPECT_EQ(row.caption, "Метод сліпого пошуку");
  // The outcome says not reached, but the failed method end turns it into a fault.
  EXPECT_EQ(row.verdict, ComparisonVerdict::kFault);
  EXPECT_EQ(row.work, (WorkCounts{2, 9, 0}));
  EXPECT_EQ(row.point, (std::vector<long double>{3, 4}));
  EXPECT_EQ(row.value, std::nullopt) << "undefined at the point the fault left";
  EXPECT_EQ(row.milliseconds, 41u);

  EXPECT_EQ(row.start, (std::vector<long double>{0, 0})) << "the first row";

  outcome.work.reset();  // no method ran
  // Without counts in the outcome the row falls back to default ones.
  EXPECT_EQ(FinishedRun("blind", "", outcome, iterations).work, WorkCounts{});
}

// The best value is the smallest one present; a row without a value neither takes part in the
// choice nor gets a gap.
TEST(ComparisonTable, TheGapIsTheDistanceToTheBestValueOfTheTable) {
  const ComparisonTable table = Series();
  EXPECT_EQ(BestValue(table), 1e-12L);
  EXPECT_EQ(Gap(table, table.rows[0]), std::nullopt) << "no value, no gap";
  EXPECT_EQ(Gap(table, table.rows[1]), 0.0L);
  EXPECT_EQ(Gap(table, table.rows[3]), 6.25L - 1e-12L);

  // Values at both ends of the range: the difference is beyond it.
  ComparisonTable extremes = table;
  const long double huge = std::numeric_limits<long double>::max();
  // The gap would be twice the largest long double, which overflows, so it is reported as absent.
  // The best row's own gap stays 0.
  extremes.rows[1].value = -huge;
  extremes.rows[3].value = huge;
  // Cleared first, so that a flag found after the two calls can only come from them.
  ClearFpFaults();
  EXPECT_EQ(Gap(extremes, extremes.rows[3]), std::nullopt);
  EXPECT_EQ(Gap(extremes, extremes.rows[1]), 0.0L);
  EXPECT_EQ(PendingFpFaults(), 0) << "no flag is left behind";

  ComparisonTable noValues = table;
  for (ComparisonRow& row : noValues.rows) row.value.reset();
  EXPECT_EQ(BestValue(noValues), std::nullopt);
  EXPECT_EQ(Gap(noValues, noValues.rows[1]), std::nullopt);
}

// Method and verdict are aligned to the left, the numbers to the right, with two spaces between
// columns. A missing value leaves both F and gap blank but keeps their width, so ms stays in its
// column.
TEST(ComparisonTable, TextAlignsTheColumnsWithTheRunsNumberFormat) {
  // F from 1E18 on in the general form, as the log writes it; 0.0125 rounds
  // half away from zero, its gap 0.012499999999 down.
  EXPECT_EQ(ComparisonText(Series()),
            "method    verdict      iterations  evaluations  gradients      x1      x2      F    gap       ms\n"
            "gradient  fault                12           13         26    1E30  -2.000                      3\n"
            "steepest  reached              15           16       1234   1.000   1.000  0.000  0.000       12\n"
            "blind     not-reached       10000        20001          0   0.900   0.813  0.013  0.012  1234567\n"
            "simplex   stopped               7           20          0  -1.500   2.250  6.250  6.250        0\n");
}

// The CSV ignores the table's number format and writes the values in full: 1e-12 is 1E-12 here but
// 0.000 in the text, and the gap of the blind search is 0.0125 - 1e-12 = 0.012499999999. Lines end
// in CR LF, and missing values are empty fields.
TEST(ComparisonTable, CsvFollowsTheIterationTablesRules) {
  const std::string expected =
      "method,verdict,iterations,evaluations,gradients,x1,x2,F,gap,ms\r\n"
      "gradient,fault,12,13,26,1E30,-2,,,3\r\n"
      "steepest,reached,15,16,1234,1,1,1E-12,0,12\r\n"
      "blind,not-reached,10000,20001,0,0.9,0.8125,0.0125,0.012499999999,1234567\r\n"
      "simplex,stopped,7,20,0,-1.5,2.25,6.25,6.249999999999,0\r\n";
  EXPECT_EQ(EncodeComparisonTable(Series()), expected);
}

TEST(ComparisonTable, ThePageInputsComeFromItsTextsAsARunReadsThem) {
  constexpr std::string_view kItems[] = {"1.0E-1", "1.0E-2", "1.0E-3"};
  constexpr std::string_view kFormats[] = {"0.0", "0.00", "0.000"};
  // The 1 is the default item, so an item outside the list, such as 7 below, gives 1.0E-2.
  const run::AccuracyList accuracy{kItems, kFormats, 1};
  struct Case {
    bool readsStep;
    const char* text;
    int item;
    std::optional<long double> step;
    long double accuracy;
  };
  const Case cases[] = {
      {true, "0.25", 2, 0.25L, 1e-3L},
      {false, "0.25", 0, std::nullopt, 1e-1L},  // a method that chooses its own step
      {true, "abc", 1, std::nullopt, 1e-2L},    // no number: the run refuses it
      {true, "1", 7, 1.0L, 1e-2L},              // outside the list: the default item
  };
  for (const Case& c : cases) {
    ComparisonRow row;
    // A value left from before, which shows that a step that is not read or not a number is
    // cleared rather than kept.
    row.step = 5;
    SetPageInputs(row, c.readsStep, c.text, accuracy, c.item);
    EXPECT_EQ(row.step, c.step) << c.text;
    ASSERT_TRUE(row.accuracy);
    // Neighbouring doubles near 0.1 are about 1.4e-17 apart, so there this margin accepts only the
    // same double.
    EXPECT_NEAR(static_cast<double>(*row.accuracy), static_cast<double>(c.accuracy), 1e-18) << c.item;
  }
}

TEST(ComparisonTable, TheInputsStayOutOfTheOutcomeViewsAndLeadTheWindowsCsv) {
  // The rows differ in what they know: the first has every input, the second no step, the last two
  // none.
  ComparisonTable table = Series();
  table.rows[0].start = {0.5L, -1};
  table.rows[0].step = 0.1L;
  table.rows[0].accuracy = 0.001L;
  table.rows[1].start = {0.5L, -1};
  table.rows[1].accuracy = 0.001L;
  // Both views leave the inputs out unless the caller asks for them, so filling them in must not
  // change a character.
  EXPECT_EQ(ComparisonText(table), ComparisonText(Series()));
  EXPECT_EQ(EncodeComparisonTable(table), EncodeComparisonTable(Series()));
  const std::string csv = EncodeComparisonTable(table, ComparisonColumns::kInputsAndOutcome);
  // Four empty inputs put five commas after "blind": a row without a start still gives one empty
  // field per variable, which keeps the later columns under their headings.
  EXPECT_TRUE(csv.starts_with(
      "method,start_x1,start_x2,step,accuracy,verdict,iterations,evaluations,gradients,x1,x2,F,gap,ms\r\n"
      "gradient,0.5,-1,0.1,0.001,fault,12,13,26,1E30,-2,,,3\r\n"
      "steepest,0.5,-1,,0.001,reached,15,16,1234,1,1,1E-12,0,12\r\n"
      "blind,,,,,not-reached,"))
      << csv;
}

TEST(ComparisonTable, WithoutDerivativesTheColumnIsLeftOut) {
  // The `false` drops the gradients column from both views, though the row still carries a count
  // of 0 for it.
  ComparisonTable table{{{"Kp", "Tp"}, "I"}, false, "0.000", {}};
  table.rows.push_back({"simplex", "", ComparisonVerdict::kReached, {2, 8, 0}, {4.25L, 146.5L}, 190000, 5});
  EXPECT_EQ(EncodeComparisonTable(table),
            "method,verdict,iterations,evaluations,Kp,Tp,I,gap,ms\r\n"
            "simplex,reached,2,8,4.25,146.5,190000,0,5\r\n");
  // The only row is also the best, so its gap is 0. The ms column is six characters wide although
  // its longest text is two, so its width does not follow from its contents alone.
  EXPECT_EQ(ComparisonText(table),
            "method   verdict  iterations  evaluations     Kp       Tp           I    gap      ms\n"
            "simplex  reached           2            8  4.250  146.500  190000.000  0.000       5\n");
}

TEST(ComparisonTable, TheFileIsTheCsvOrAnErrorThatKeepsTheOldOne) {
  std::string pattern = (std::filesystem::temp_directory_path() / "veltrane-compare-XXXXXX").string();
  // mkdtemp replaces the X's in place, so the folder's path can be taken from `pattern` only after
  // this call.
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  const std::filesystem::path folder = pattern;
  // A directory under the target's name makes the save fail without relying on permissions.
  std::filesystem::create_directory(folder / "taken");
  const std::filesystem::path path = folder / "series.csv";
  SaveComparisonTable(path, Series());
  // Binary mode, so that the CR LF line ends are compared as they were written.
  std::ifstream in(path, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), EncodeComparisonTable(Series()));
  EXPECT_THROW(SaveComparisonTable(folder / "taken", Series()), store::EFileWriteError);
  EXPECT_TRUE(std::filesystem::is_directory(folder / "taken"));
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace veltrane::compare
