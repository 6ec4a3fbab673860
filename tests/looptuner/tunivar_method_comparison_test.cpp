// SPDX-License-Identifier: GPL-3.0-or-later
// Tunivar's series of runs: each run's log is that of the single run of the
// same task, its row says how it ended, and a fault ends only its own row.
#include "looptuner/tunivar_method_comparison.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/core/errors.h"
#include "shell/core/rng.h"
#include "support/series_log.h"

namespace veltrane::looptuner {
namespace {

using compare::ComparisonVerdict;
using veltrane::testing::SeriesLog;

constexpr std::uint32_t kSeed = 12345;

std::vector<std::string> SingleRunLog(InputPage page, int item) {
  page.method = item;
  Random::SetState(kSeed);
  StandaloneTuning single(page, 10000);
  SeriesLog log;
  single.Run(log);
  EXPECT_EQ(log.runs.size(), 1u);
  return log.runs.empty() ? std::vector<std::string>() : log.runs[0];
}

TEST(TuningComparison, EachRunLogsWhatItsSingleRunLogs) {
  // The blind search halves the step it shares with the next run's settings.
  const std::vector<int> items = {kBlindSearchItem, kSimplexItem, kBlindSearchItem, kSimplexItem};
  const InputPage page;
  SeriesLog log;
  const compare::ComparisonTable table = CompareMethods(
      page, items, 10000, [] { Random::SetState(kSeed); }, log);
  ASSERT_EQ(log.runs.size(), items.size());
  for (std::size_t i = 0; i < items.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(log.runs[i], SingleRunLog(page, items[i]));
  }
  ASSERT_EQ(table.rows.size(), items.size());
  EXPECT_EQ(table.rows[0].method, "blind");
  EXPECT_EQ(table.rows[0].caption, "Метод сліпого пошуку");
  EXPECT_EQ(table.rows[1].method, "simplex");
  EXPECT_EQ(table.columns.coordinates, (std::vector<std::string>{"Kp", "Tp"}));
  EXPECT_EQ(table.columns.value, "I");
  EXPECT_FALSE(table.countsDerivatives);
  EXPECT_EQ(table.numberFormat, "0.000");
  for (const compare::ComparisonRow& row : table.rows) {
    EXPECT_EQ(row.verdict, ComparisonVerdict::kReached);
    EXPECT_EQ(row.work.derivatives, 0);
    EXPECT_EQ(row.start.size(), 2u);
    EXPECT_EQ(row.step, 10.0L);
    ASSERT_TRUE(row.accuracy);
    EXPECT_NEAR(static_cast<double>(*row.accuracy), 1e-3, 1e-18);
  }
}

TEST(TuningComparison, AFaultIsItsRowsVerdictAndTheSeriesGoesOn) {
  // From Kp = -5 with step 14 the blind search tries an unstable setting,
  // whose long simulation overflows; the simplex's settings stay stable.
  InputPage page;
  page.task.Kp = "-5";
  page.step = "14";
  page.task.StopTime = "20000";
  SeriesLog log;
  const std::vector<int> items = {kBlindSearchItem, kSimplexItem};
  const compare::ComparisonTable table = CompareMethods(
      page, items, 100, [] { Random::SetState(kSeed); }, log);
  ASSERT_EQ(table.rows.size(), 2u);
  EXPECT_EQ(table.rows[0].verdict, ComparisonVerdict::kFault);
  EXPECT_EQ(log.runs[0][log.runs[0].size() - 5], "ПОМИЛКА! Floating point overflow");
  EXPECT_TRUE(table.rows[0].value) << "the last setting, evaluated afresh";
  EXPECT_EQ(table.rows[1].verdict, ComparisonVerdict::kNotReached);
  EXPECT_EQ(table.rows[1].work.iterations, 100);
}

TEST(TuningComparison, ATextThatIsNotANumberIsRaisedBeforeAnyRun) {
  InputPage page;
  page.task.Tobj = "1,5";
  SeriesLog log;
  const std::vector<int> items = {kSimplexItem};
  EXPECT_THROW(CompareMethods(page, items, 10000, {}, log), EConvertError);
  EXPECT_TRUE(log.runs.empty());
}

}  // namespace
}  // namespace veltrane::looptuner
