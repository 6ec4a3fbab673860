// SPDX-License-Identifier: GPL-3.0-or-later
// Optimor's series of runs: each run's log is that of the single run of the
// same inputs, its row says how it ended, and a fault ends only its own row.
#include "minimizer/optimor_method_comparison.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/core/numtext.h"
#include "shell/core/rng.h"
#include "support/series_log.h"

namespace veltrane::minimizer {
namespace {

using compare::ComparisonVerdict;
using veltrane::testing::SeriesLog;

constexpr std::uint32_t kSeed = 20240607;

InputPage Valley() {
  InputPage page;
  page.formula = "100*(x2-x1^2)^2+(1-x1)^2";
  page.startValues = {"-1.2", "1"};
  page.step = "0.001";
  return page;
}

// The single run of `page` with `item`, from the series' generator state.
std::vector<std::string> SingleRunLog(InputPage page, int item, int maxIterations, bool pointChange) {
  page.method = item;
  Random::SetState(kSeed);
  StandaloneRun single(page, maxIterations);
  SeriesLog log(pointChange);
  EXPECT_FALSE(single.Run(log).inputError);
  EXPECT_EQ(log.runs.size(), 1u);
  return log.runs.empty() ? std::vector<std::string>() : log.runs[0];
}

TEST(MethodComparison, EachRunLogsWhatItsSingleRunLogs) {
  // Every method twice and the blind search between the others: the halved
  // step, the generator, phi' and the store of one run must not reach the next.
  const std::vector<int> items = {kBlindSearchItem,      kSteepestDescentItem, kBlindSearchItem, kSimplexItem,
                                  kSimplestGradientItem, kSteepestDescentItem, kSimplexItem,     kSimplestGradientItem};
  for (const bool pointChange : {false, true}) {
    SCOPED_TRACE(pointChange ? "point change criterion" : "gradient criterion");
    InputPage page = Valley();
    page.pointChange = pointChange;
    SeriesLog log(pointChange);
    const MethodSeries series = CompareMethods(
        page, items, 2000, [] { Random::SetState(kSeed); }, log);
    ASSERT_FALSE(series.inputError);
    ASSERT_EQ(log.runs.size(), items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(log.runs[i], SingleRunLog(page, items[i], 2000, pointChange));
    }
  }
}

TEST(MethodComparison, RowsSayHowEachRunEndedAndWhereInTheOrderGiven) {
  // The gradient method's fixed step throws it out of the valley: an
  // overflow, which is its row's verdict, and the series goes on.
  InputPage page = Valley();
  page.step = "0.1";
  const std::vector<int> items = {kSimplexItem, kSimplestGradientItem, kBlindSearchItem};
  SeriesLog log;
  const MethodSeries series = CompareMethods(
      page, items, 10000, [] { Random::SetState(kSeed); }, log);
  ASSERT_FALSE(series.inputError);
  const compare::ComparisonTable& table = series.table;
  EXPECT_EQ(table.columns.coordinates, (std::vector<std::string>{"x1", "x2"}));
  EXPECT_EQ(table.columns.value, "F");
  EXPECT_TRUE(table.countsDerivatives);
  EXPECT_EQ(table.numberFormat, "0.000000");
  ASSERT_EQ(table.rows.size(), 3u);
  EXPECT_EQ(table.rows[0].method, "simplex");
  EXPECT_EQ(table.rows[0].caption, "Симплексный метод оптимизации");
  EXPECT_EQ(table.rows[1].method, "gradient");
  EXPECT_EQ(table.rows[1].verdict, ComparisonVerdict::kFault);
  EXPECT_EQ(log.runs[1][log.runs[1].size() - 5], "ОШИБКА! Floating point overflow");
  EXPECT_EQ(table.rows[2].method, "blind");
  EXPECT_EQ(table.rows[2].verdict, ComparisonVerdict::kReached);
  for (std::size_t i = 0; i < table.rows.size(); ++i) {
    SCOPED_TRACE(table.rows[i].method);
    const compare::ComparisonRow& row = table.rows[i];
    EXPECT_GT(row.work.evaluations, row.work.iterations);
    EXPECT_EQ(row.work.derivatives > 0, row.method == "gradient");
    // What it started from, as the page gave it.
    EXPECT_EQ(row.start, (std::vector<long double>{-1.2L, 1}));
    EXPECT_EQ(row.step, 0.1L);
    ASSERT_TRUE(row.accuracy);
    EXPECT_NEAR(static_cast<double>(*row.accuracy), 1e-6, 1e-20);
    if (row.verdict == ComparisonVerdict::kFault) continue;
    // The final point and F are those of the last line of its log.
    const std::string& last = log.runs[i][log.runs[i].size() - 5];
    ASSERT_TRUE(last.starts_with("k=" + std::to_string(row.work.iterations) + ":")) << last;
    EXPECT_NE(last.find("X=(" + FormatPattern(row.point[0], "0.000000") + ", " +
                        FormatPattern(row.point[1], "0.000000") + ")"),
              std::string::npos)
        << last;
    ASSERT_TRUE(row.value);
    EXPECT_TRUE(last.ends_with("F=" + FormatPattern(*row.value, "0.000000"))) << last;
  }
}

TEST(MethodComparison, AnInputErrorEndsTheSeriesWithItsMessage) {
  struct Case {
    const char* name;
    void (*spoil)(InputPage&);
    const char* message;
  };
  const Case cases[] = {
      {"formula", [](InputPage& p) { p.formula = "x1+"; }, "Ошибка в формуле!"},
      {"start value", [](InputPage& p) { p.startValues[1] = "a"; },
       "Ошибка! Вы ввели недопустимое значение переменной \"x2\""},
      {"step", [](InputPage& p) { p.step = "0,1"; }, "'0,1' is not a valid floating point value"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InputPage page = Valley();
    c.spoil(page);
    SeriesLog log;
    const std::vector<int> items = {kSteepestDescentItem, kSimplexItem};
    const MethodSeries series = CompareMethods(page, items, 100, {}, log);
    EXPECT_EQ(series.inputError, c.message);
    EXPECT_TRUE(series.table.rows.empty());
    EXPECT_TRUE(log.runs.empty()) << "no run started";
  }
}

}  // namespace
}  // namespace veltrane::minimizer
