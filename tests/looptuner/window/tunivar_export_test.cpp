// SPDX-License-Identifier: GPL-3.0-or-later
// The iteration table exported from Tunivar's window: offered only after a
// run and never during one, the last run's settings and criterion, a failed
// run's setting without a criterion, nothing written on a cancel.
#include <QDir>
#include <QFile>

#include "looptuner/tuning.h"
#include "shell/core/numtext.h"
#include "support/csv_table.h"
#include "support/export_command.h"
#include "tunivar_fixture.h"

namespace veltrane::testing {
namespace {

TEST_F(TunivarWindowTest, TheExportOffersTheLastRunsSettingsAndTheirCriterion) {
  QAction* miExport = Find<QAction>("miExport");
  EXPECT_TRUE(miExport->isVisible());
  EXPECT_FALSE(miExport->isEnabled()) << "no run yet";
  Run(7);
  ASSERT_TRUE(miExport->isEnabled());
  miExport->trigger();  // cancelled
  ASSERT_EQ(dialogs.fileDialogs.size(), 1u);
  EXPECT_EQ(dialogs.fileDialogs[0].request.title, QStringLiteral("Експорт результату у файл..."));
  EXPECT_TRUE(QDir(settingsDir.path()).entryList({"*.csv"}).isEmpty());

  const std::map<int, std::string> logged = LoggedValues(Log(), "I=");
  const int last = window->State().currentIteration;
  const CsvTable csv = ParseCsv(ExportTo(*window, dialogs, TempFile("run.csv")));
  EXPECT_EQ(csv.header, (std::vector<std::string>{"k", "Kp", "Tp", "I"}));
  ASSERT_EQ(csv.rows.size(), static_cast<std::size_t>(last + 1));
  ASSERT_EQ(logged.size(), csv.rows.size());
  const looptuner::TrajectoryStore& store = looptuner::ProcessTrajectory();
  for (int k = 0; k <= last; ++k) {
    SCOPED_TRACE("row " + std::to_string(k));
    const std::vector<std::string>& row = csv.rows[static_cast<std::size_t>(k)];
    EXPECT_EQ(CsvNumber(row[1]), AtSeventeenDigits(store.Kp(k)));
    EXPECT_EQ(CsvNumber(row[2]), AtSeventeenDigits(store.Tp(k)));
    EXPECT_EQ(CsvNumber(row[3]), AtSeventeenDigits(store.Value(k)));
    EXPECT_EQ(FormatPattern(*CsvNumber(row[3]), "0.000"), logged.at(k));
  }
}

TEST_F(LongRunTest, TheExportIsNotOfferedDuringARun) {
  DuringTheRun([] {});  // a first run, stopped
  ASSERT_TRUE(Find<QAction>("miExport")->isEnabled());
  bool offered = true;
  DuringTheRun([&] { offered = Find<QAction>("miExport")->isEnabled() || Find<QMenu>("miFile")->isEnabled(); });
  EXPECT_FALSE(offered);
  EXPECT_TRUE(Find<QAction>("miExport")->isEnabled()) << "the stopped run's table";
}

TEST_F(TunivarWindowTest, AFailedRunsSettingIsExportedWithoutACriterion) {
  Type("edTp", "0");  // the criterion divides by zero at the start
  Run(1);
  ASSERT_TRUE(Find<QAction>("miExport")->isEnabled());
  const std::string table = "k,Kp,Tp,I\r\n0,5.5,0,\r\n";
  EXPECT_EQ(ExportTo(*window, dialogs, TempFile("failed.csv")), table);
  // The task edited afterwards: still the failed run's table.
  Type("edTp", "100");
  EXPECT_EQ(ExportTo(*window, dialogs, TempFile("again.csv")), table);
}

}  // namespace
}  // namespace veltrane::testing
