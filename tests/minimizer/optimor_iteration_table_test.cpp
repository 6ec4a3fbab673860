// SPDX-License-Identifier: GPL-3.0-or-later
// Real runs of each method through the iteration table and back: the CSV
// read as a spreadsheet reads it holds every stored point to 17 digits, and
// the F the run logged, also where the run failed.
#include "minimizer/optimor_iteration_table.h"

#include <gtest/gtest.h>

#include "minimizer/minimization_run.h"
#include "minimizer_fixture.h"
#include "shell/core/numtext.h"
#include "support/csv_table.h"

namespace veltrane::minimizer::testing {
namespace {

using veltrane::testing::AtSeventeenDigits;
using veltrane::testing::CsvNumber;
using veltrane::testing::LoggedValues;
using veltrane::testing::ParseCsv;

struct RunCase {
  const char* name;
  int method;
  const char* formula;
  std::vector<std::string> start;
  const char* step;
  bool fails;  // the method ends with an error line
};

void PrintTo(const RunCase& c, std::ostream* out) { *out << c.name; }

class IterationTableRoundTrip : public MinimizerTest, public ::testing::WithParamInterface<RunCase> {};

TEST_P(IterationTableRoundTrip, TheFileHoldsTheStoredPointsAndTheLoggedValues) {
  const RunCase& c = GetParam();
  InputPage page;
  page.method = c.method;
  page.formula = c.formula;
  page.variableCount = static_cast<int>(c.start.size());
  page.startValues = c.start;
  page.step = c.step;
  SetObjective(c.formula, page.variableCount);
  // What an earlier run left in the values must not show.
  store->values.fill(12345);
  run::WindowlessHost runHost(host);
  const RunResult result =
      RunMinimization({function, function2, differentiator, settings, state, *store}, page, runHost);
  ASSERT_FALSE(result.inputError);
  ASSERT_EQ(result.outcome.methodEnd == search::MethodEnd::kFailed, c.fails);
  const int last = state.currentIteration;
  ASSERT_GT(last, 2);

  const store::IterationTable table = OptimorIterationTable(*store, {function.Formula(), function.Variables(), last});
  const auto csv = ParseCsv(store::EncodeIterationTable(table));

  std::vector<std::string> header{"k"};
  for (int j = 1; j <= page.variableCount; ++j) header.push_back("x" + std::to_string(j));
  header.push_back("F");
  EXPECT_EQ(csv.header, header);
  ASSERT_EQ(csv.rows.size(), static_cast<std::size_t>(last + 1));
  const std::map<int, std::string> logged = LoggedValues(host.lines, "F=");
  const int decimals = PatternDecimals(settings.numberFormat);
  const bool zeroOrder = c.method == kBlindSearchItem || c.method == kSimplexItem;
  for (int k = 0; k <= last; ++k) {
    const std::vector<std::string>& row = csv.rows[static_cast<std::size_t>(k)];
    SCOPED_TRACE("row " + std::to_string(k));
    EXPECT_EQ(row[0], std::to_string(k));
    for (int j = 0; j < page.variableCount; ++j)
      EXPECT_EQ(CsvNumber(row[static_cast<std::size_t>(j + 1)]), AtSeventeenDigits(store->points[k][j]));
    const std::optional<long double> value = CsvNumber(row.back());
    if (c.fails && k == last) {
      // The point the failure left: F faults there, and its field is empty.
      EXPECT_FALSE(value);
      continue;
    }
    ASSERT_TRUE(value);
    if (zeroOrder) {
      EXPECT_EQ(*value, AtSeventeenDigits(store->values[k]));
    }
    if (logged.contains(k)) {
      EXPECT_EQ(FormatFixed(*value, decimals), logged.at(k));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    EachMethod, IterationTableRoundTrip,
    ::testing::Values(
        RunCase{"SimplestGradient", kSimplestGradientItem, "(x1-1)^2+4*(x2-1)^2", {"0", "0"}, "0.1", false},
        RunCase{"SteepestDescent", kSteepestDescentItem, "(x1-1)^2+4*(x2-1)^2", {"-1.5", "2"}, "0.1", false},
        RunCase{"BlindSearch", kBlindSearchItem, "100*(x2-x1^2)^2+(1-x1)^2", {"-1.2", "1"}, "0.5", false},
        RunCase{"SimplexThreeVariables", kSimplexItem, "(x1-1)^2+(x2+2)^2+(x3-0.5)^2", {"0", "0", "0"}, "0.3", false},
        // ln of a negative x1 at the fifth point: the F of its line faults.
        RunCase{"GradientFailing", kSimplestGradientItem, "ln(x1)+x2^2", {"1", "1"}, "0.2", true},
        // A reflection to a negative x1: the trial's F faults, and the
        // store keeps no value for it.
        RunCase{"SimplexFailing", kSimplexItem, "sqrt(x1)+(x2-3)^2", {"0.6", "0"}, "0.25", true}),
    [](const ::testing::TestParamInfo<RunCase>& caseInfo) { return std::string(caseInfo.param.name); });

TEST(OptimorIterationTable, AFormulaThatNoLongerParsesLeavesEveryValueEmpty) {
  auto store = std::make_unique<TrajectoryStore>();
  store->points[1] = {2, 3};
  const store::IterationTable table = OptimorIterationTable(*store, {"x1+(", VariableNames(2), 1});
  EXPECT_EQ(store::EncodeIterationTable(table), "k,x1,x2,F\r\n0,0,0,\r\n1,2,3,\r\n");
}

}  // namespace
}  // namespace veltrane::minimizer::testing
