// SPDX-License-Identifier: GPL-3.0-or-later
// The settings table: its rows, the best of each column, its text and CSV.
#include "looptuner/setting_comparison.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "process_task.h"
#include "support/comma_locale.h"
#include "support/csv_table.h"

namespace veltrane::looptuner {
namespace {

using testing::DefaultTask;  // the input page's defaults

// Gives the row ids in table order, so a single comparison checks which rows there are and how
// they are ordered.
std::vector<std::string> Ids(const SettingsComparison& table) {
  std::vector<std::string> ids;
  for (const SettingRow& row : table.rows) ids.push_back(row.id);
  return ids;
}

TEST(SettingComparison, RowsAreTheStartTheOptimumAndEveryRuleEachMeasuredOnTheTask) {
  const TuningTask task = DefaultTask();
  const SettingsComparison without = CompareSettings(task, std::nullopt);
  EXPECT_EQ(Ids(without),
            (std::vector<std::string>{"start", "engineering", "zn", "chr", "cohen-coon", "simc", "amigo"}));
  // The optimum goes in right after the start and shifts the rules down by one, so seven rows
  // become eight. Its numbers come from this argument: the task's own KpOpt is 1.8, yet row 1 must
  // show 4.2.
  const SettingsComparison with = CompareSettings(task, ControllerSetting{4.2, 147});
  ASSERT_EQ(Ids(with).size(), 8u);
  EXPECT_EQ(with.rows[1].id, "optimum");
  EXPECT_EQ(with.rows[1].setting->Kp, 4.2);
  for (const SettingRow& row : with.rows) {
    SCOPED_TRACE(row.id);
    // On the default task each rule yields a setting; the assertion also guards the dereferences
    // below.
    ASSERT_TRUE(row.setting);
    // Measuring again with the same inputs must give the same bits, so the comparisons are exact.
    // The literals 1.23, 145 and 15 are the default task's gain, time constant and delay, and must
    // change with it.
    const ResponseFigures figures = MeasureStepResponse(task, *row.setting);
    EXPECT_EQ(row.figures.criterion.value, figures.criterion.value);
    EXPECT_EQ(row.margins.ms.value, MeasureLoopMargins(1.23, 145, 15, *row.setting).ms.value);
  }
  EXPECT_EQ(with.rows[0].setting->Kp, 5.5);
  EXPECT_EQ(with.rows[0].setting->Tp, 100);
}

// Sets only the three figures that the ranking test varies. The others keep their defaults, which
// is why no row there has a final or rise figure to rank.
SettingRow Row(std::string id, Figure criterion, Figure gain, Figure phase) {
  SettingRow row;
  row.id = id;
  row.setting = ControllerSetting{1, 1};
  row.figures.criterion = criterion;
  row.margins.gain = gain;
  row.margins.phase = phase;
  return row;
}

TEST(SettingComparison, BestIsTheSmallestOrLargestNumberAndAnInfiniteMarginWins) {
  // The value beside a kind that is no number is 0 on purpose. Ranked by value alone, the
  // diverging row b would win the smallest criterion with 0 against 3, and the infinite margin of
  // row c would lose to 9.
  const Figure unstable{Figure::Kind::kUnstable, 0}, infinite{Figure::Kind::kInfinite, 0};
  const Figure diverges{Figure::Kind::kDiverges, 0};
  SettingsComparison table;
  table.rows = {Row("a", Figure::Number(5), Figure::Number(2), Figure::Number(40)),
                Row("b", diverges, unstable, unstable),  // no number at all
                Row("c", Figure::Number(3), infinite, Figure::Number(60)),
                Row("d", Figure::Number(3), Figure::Number(9), Figure::Number(60))};
  EXPECT_EQ(table.Best(SettingColumn::kI), 2);     // the first of two equal
  EXPECT_EQ(table.Best(SettingColumn::kGain), 2);  // ∞ above 9
  EXPECT_EQ(table.Best(SettingColumn::kPhase), 2);
  // Each row has a Kp here, so the empty result comes from the column and not from missing data.
  EXPECT_EQ(table.Best(SettingColumn::kKp), std::nullopt);     // ranks nothing
  EXPECT_EQ(table.Best(SettingColumn::kFinal), std::nullopt);  // no row has one
  EXPECT_EQ(table.Best(SettingColumn::kRise), std::nullopt);

  // On the default task: the start is the worst I of the optimum's
  // neighbourhood, and the optimum found by a search beats the rules in I.
  const SettingsComparison compared = CompareSettings(DefaultTask(), ControllerSetting{4.248169, 147.046704});
  EXPECT_EQ(compared.Best(SettingColumn::kI), 1);
}

TEST(SettingComparison, CsvHasTheHeaderTheRowNamesAndNumbersThatReadBack) {
  TuningTask task = DefaultTask();
  const SettingsComparison table = CompareSettings(task, ControllerSetting{4.2, 147});
  // A comma locale writes no comma into a number.
  const bool comma = veltrane::testing::UseCommaLocale();
  const std::string csv = ComparisonCsv(table);
  // Must come before the fields are read back: strtod follows the locale's decimal separator and
  // would stop at the point of "5.5" under a comma locale.
  veltrane::testing::UseCLocale();
  EXPECT_EQ(csv, ComparisonCsv(table)) << "comma locale: " << comma;
  const veltrane::testing::CsvTable parsed = veltrane::testing::ParseCsv(csv);
  EXPECT_EQ(parsed.header,
            (std::vector<std::string>{"setting", "Kp", "Tp", "I", "rise", "overshoot", "peak", "peak_time", "settling",
                                      "final", "IAE", "ISE", "ITAE", "GM", "PM", "Ms"}));
  ASSERT_EQ(parsed.rows.size(), table.rows.size());
  for (std::size_t r = 0; r < table.rows.size(); ++r) {
    SCOPED_TRACE(table.rows[r].id);
    ASSERT_EQ(parsed.rows[r].size(), 16u);
    EXPECT_EQ(parsed.rows[r][0], table.rows[r].id);
    // Field 0 is the row id, so column c is in field c + 1: 15 columns and the id make 16 fields.
    // The order of kAllSettingColumns has to match the header.
    for (std::size_t c = 0; c < std::size(kAllSettingColumns); ++c) {
      const Figure cell = CellOf(table.rows[r], kAllSettingColumns[c]);
      const std::string& field = parsed.rows[r][c + 1];
      // An empty field has to be skipped, as strtod would read it as 0.
      if (!cell.IsNumber()) {
        EXPECT_EQ(field, "") << ColumnCsvName(kAllSettingColumns[c]);
        continue;
      }
      // The cell is narrowed to double because strtod returns one. Equality then needs enough
      // digits written to restore the exact double.
      EXPECT_EQ(std::strtod(field.c_str(), nullptr), static_cast<double>(cell.value)) << field;
    }
  }
  EXPECT_NE(csv.find("\r\n"), std::string::npos);

  // A gain margin beyond the double range is still a number.
  SettingsComparison tiny;
  tiny.rows = {Row("a", Figure::Number(1), Figure::Number(6.4e309L), Figure::Number(90))};
  // Passing through double would turn this value into infinity. The commas on both sides show that
  // the number fills its whole field.
  EXPECT_NE(ComparisonCsv(tiny).find(",6.4E309,"), std::string::npos) << ComparisonCsv(tiny);

  // The disturbance channel has no rise and no overshoot.
  task.Z = 0;
  task.V = 1;
  const veltrane::testing::CsvTable disturbance =
      veltrane::testing::ParseCsv(ComparisonCsv(CompareSettings(task, std::nullopt)));
  // By the header above, fields 4, 5 and 6 are rise, overshoot and peak; the peak still exists on
  // this channel.
  for (const std::vector<std::string>& row : disturbance.rows) {
    EXPECT_EQ(row[4], "");
    EXPECT_EQ(row[5], "");
    EXPECT_NE(row[6], "");
  }
}

TEST(SettingComparison, TextShowsCaptionsMarksAndWhyARuleHasNoRow) {
  TuningTask task = DefaultTask();
  const std::string text = ComparisonText(CompareSettings(task, std::nullopt));
  // Searching backwards from position 0 can only match there, so this checks that the text begins
  // with the caption.
  EXPECT_EQ(text.rfind("Налаштування", 0), 0u);
  for (const char* caption : {"Час наростання", "Перерегулювання, %", "Запас за амплітудою", "Запас за фазою, °"}) {
    EXPECT_NE(text.find(caption), std::string::npos) << caption;
  }
  EXPECT_NE(text.find("Ziegler–Nichols"), std::string::npos);
  EXPECT_NE(text.find('*'), std::string::npos);
  EXPECT_NE(text.find("не досягнуто"), std::string::npos);  // AMIGO's slow setting
  EXPECT_NE(text.find(ComparisonNote()), std::string::npos);

  // Without a delay every rule refuses, and says so on its line.
  task.Delay = 0;
  const SettingsComparison undelayed = CompareSettings(task, std::nullopt);
  EXPECT_TRUE(undelayed.rows[0].setting);
  // Starts at 1 because no optimum was passed: row 0 is the typed setting, which needs no rule,
  // and the rest are rules.
  for (std::size_t r = 1; r < undelayed.rows.size(); ++r) EXPECT_FALSE(undelayed.rows[r].setting);
  const std::string refused = ComparisonText(undelayed);
  EXPECT_NE(refused.find("Правило SIMC потребує K > 0, T > 0 і τ > 0, а задано K = 1.23, T = 145, τ = 0."),
            std::string::npos)
      << refused;
  // Without a delay, a PI controller on a first-order lag never reaches a phase of -180° with
  // these positive numbers, so no gain increase makes the loop unstable.
  EXPECT_NE(refused.find("∞"), std::string::npos);  // the start's gain margin
}

TEST(SettingComparison, FigureTexts) {
  struct Case {
    Figure figure;
    const char* text;
  };
  // Numbers keep four significant digits, with a trailing zero where needed (-0.0135 gives
  // -0.01350), but a longer whole part is not cut: 655380.3 gives 655380, not 655400. Zero stays a
  // bare 0. The other kinds also carry the value 0, so their text must come from the kind.
  const Case cases[] = {
      {Figure::Number(21.9722), "21.97"},
      {Figure::Number(0.00123456), "0.001235"},
      {Figure::Number(655380.3), "655380"},
      {Figure::Number(4.61e6), "4.61E6"},
      {Figure::Number(0), "0"},
      {Figure::Number(-0.0135), "-0.01350"},
      {{Figure::Kind::kNotReached, 0}, "не досягнуто"},
      {{Figure::Kind::kDiverges, 0}, "розходиться"},
      {{Figure::Kind::kUnstable, 0}, "нестійкий"},
      {{Figure::Kind::kInfinite, 0}, "∞"},
      {{Figure::Kind::kEmpty, 0}, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(FigureText(c.figure), c.text);
}

}  // namespace
}  // namespace veltrane::looptuner
