// SPDX-License-Identifier: GPL-3.0-or-later
// Real runs of both methods through the iteration table and back: the CSV
// read as a spreadsheet reads it holds every stored setting and criterion to
// 17 digits and the I the run logged; a failed run's last row holds the
// criterion of its setting, never what an earlier run left in the store.
#include "looptuner/tunivar_iteration_table.h"

#include <gtest/gtest.h>

#include <memory>

#include "looptuner/toolbox.h"
#include "looptuner/tuning_run.h"
#include "shell/core/numtext.h"
#include "shell/core/rng.h"
#include "support/csv_table.h"

namespace veltrane::looptuner {
namespace {

using testing::AtSeventeenDigits;
using testing::CsvNumber;
using testing::LoggedValues;
using testing::ParseCsv;

struct RunCase {
  const char* name;
  int method;  // 0 blind search, 1 simplex
  const char* step;
  bool fails;   // the method ends with an error line
  int lastRow;  // currentIteration after the run; -1: more than a few
};

void PrintTo(const RunCase& c, std::ostream* out) { *out << c.name; }

class TunivarRoundTrip : public ::testing::TestWithParam<RunCase> {};

TEST_P(TunivarRoundTrip, TheFileHoldsTheStoredSettingsAndTheirCriterion) {
  const RunCase& c = GetParam();
  Random::SetState(20240101);
  TuningTask task;
  SearchSettings settings = TunivarSearchSettings();
  RunState state;
  auto store = std::make_unique<TrajectoryStore>();
  // What an earlier run left in the values must not show.
  for (int k = 0; k < 100; ++k) store->View().values[k] = 12345;
  InputPage page;
  page.method = c.method;
  page.step = c.step;
  search::BufferHost log;
  run::WindowlessHost host(log);
  const run::RunOutcome outcome = RunTuning({task, settings, state, *store}, page, host);
  ASSERT_EQ(outcome.methodEnd == search::MethodEnd::kFailed, c.fails);
  const int last = state.currentIteration;
  if (c.lastRow >= 0) {
    ASSERT_EQ(last, c.lastRow);
  }
  if (c.lastRow < 0) {
    ASSERT_GT(last, 5);
  }

  const auto csv = ParseCsv(store::EncodeIterationTable(TunivarIterationTable(*store, {task, last, c.fails})));
  EXPECT_EQ(csv.header, (std::vector<std::string>{"k", "Kp", "Tp", "I"}));
  ASSERT_EQ(csv.rows.size(), static_cast<std::size_t>(last + 1));
  const std::map<int, std::string> logged = LoggedValues(log.lines, "I=");
  for (int k = 0; k <= last; ++k) {
    const std::vector<std::string>& row = csv.rows[static_cast<std::size_t>(k)];
    SCOPED_TRACE("row " + std::to_string(k));
    EXPECT_EQ(row[0], std::to_string(k));
    EXPECT_EQ(CsvNumber(row[1]), AtSeventeenDigits(store->Kp(k)));
    EXPECT_EQ(CsvNumber(row[2]), AtSeventeenDigits(store->Tp(k)));
    const std::optional<long double> value = CsvNumber(row[3]);
    ASSERT_TRUE(value);
    if (c.fails && k == last) {
      const long double expected =
          QualityCriterion(task.Kobj, task.Tobj, task.Delay, static_cast<double>(store->Kp(k)),
                           static_cast<double>(store->Tp(k)), task.StopTime, task.Z, task.V, {task.dT, task.Alfa});
      EXPECT_EQ(*value, AtSeventeenDigits(expected));
    } else {
      EXPECT_EQ(*value, AtSeventeenDigits(store->Value(k)));
    }
    if (logged.contains(k)) {
      EXPECT_EQ(FormatPattern(*value, settings.numberFormat), logged.at(k));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(BothMethods, TunivarRoundTrip,
                         ::testing::Values(RunCase{"BlindSearch", 0, "1", false, -1},
                                           RunCase{"Simplex", 1, "1", false, -1},
                                           // The first trial overflows; the start was logged.
                                           RunCase{"BlindSearchFailing", 0, "1e150", true, 0},
                                           // A vertex of the start simplex overflows before the
                                           // start's criterion is stored.
                                           RunCase{"SimplexFailing", 1, "1e300", true, 0}),
                         [](const ::testing::TestParamInfo<RunCase>& caseInfo) {
                           return std::string(caseInfo.param.name);
                         });

TEST(TunivarIterationTable, ASettingWhoseCriterionFaultsGetsAnEmptyField) {
  auto store = std::make_unique<TrajectoryStore>();
  store->SetPoint(0, 5.5, 100);
  store->SetPoint(1, 5.5, 0);  // Tp = 0 divides by zero
  store->View().values[0] = 7;
  TuningTask task;
  ReadTask(TaskTexts{}, task);  // the input page's defaults
  EXPECT_EQ(store::EncodeIterationTable(TunivarIterationTable(*store, {task, 1, true})),
            "k,Kp,Tp,I\r\n0,5.5,100,7\r\n1,5.5,0,\r\n");
}

}  // namespace
}  // namespace veltrane::looptuner
