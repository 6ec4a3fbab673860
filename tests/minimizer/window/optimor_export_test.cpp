// SPDX-License-Identifier: GPL-3.0-or-later
// The iteration table exported from Optimor's window: offered only after a
// run and never during one, the last run's points and F whatever the page
// holds afterwards, nothing written on a cancel, a failed write reported.
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTimer>

#include "minimizer/optimor_run_data.h"
#include "shell/core/numtext.h"
#include "support/csv_table.h"
#include "support/export_command.h"
#include "window_fixture.h"

namespace veltrane::testing {
namespace {

class WindowExportTest : public WindowTest {
 protected:
  QStringList CsvFiles() const { return QDir(settingsDir.path()).entryList({"*.csv"}, QDir::Files); }
  std::string Export(const QString& path) { return ExportTo(*window, dialogs, path); }
};

TEST_F(WindowExportTest, OfferedOnlyAfterARunAndNotDuringOne) {
  QAction* miExport = Find<QAction>("miExport");
  EXPECT_TRUE(miExport->isVisible());
  EXPECT_FALSE(miExport->isEnabled()) << "no run yet";
  window->btnCalcClick();
  EXPECT_TRUE(miExport->isEnabled());

  bool offeredDuringTheRun = true;
  QTimer::singleShot(0, window.get(), [&] { offeredDuringTheRun = miExport->isEnabled(); });
  window->btnCalcClick();
  EXPECT_FALSE(offeredDuringTheRun);
  EXPECT_TRUE(miExport->isEnabled());

  // A run refused at its inputs changes nothing: the table is the last run's.
  const int last = window->State().currentIteration;
  SetStart(0, "abc");
  window->btnCalcClick();
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_TRUE(miExport->isEnabled());
  EXPECT_EQ(ParseCsv(Export(TempFile("after.csv"))).rows.size(), static_cast<std::size_t>(last + 1));
}

TEST_F(WindowExportTest, TheLastRunsPointsAndFWhateverThePageHoldsNow) {
  SetFormula("(x1-1)^2+4*(x2-1)^2");
  ChooseMethod(minimizer::kSteepestDescentItem);
  window->btnCalcClick();
  const std::map<int, std::string> logged = LoggedValues(Log(), "F=");
  const int last = window->State().currentIteration;
  // The page changes after the run: the table does not.
  SetFormula("x1+x2+x3");
  Find<QSpinBox>("seXCount")->setValue(3);

  const CsvTable csv = ParseCsv(Export(TempFile("descent.csv")));
  EXPECT_EQ(csv.header, (std::vector<std::string>{"k", "x1", "x2", "F"}));
  ASSERT_EQ(csv.rows.size(), static_cast<std::size_t>(last + 1));
  ASSERT_EQ(logged.size(), csv.rows.size());
  const minimizer::TrajectoryStore& store = minimizer::Trajectory();
  for (int k = 0; k <= last; ++k) {
    SCOPED_TRACE("row " + std::to_string(k));
    const std::vector<std::string>& row = csv.rows[static_cast<std::size_t>(k)];
    EXPECT_EQ(CsvNumber(row[1]), AtSeventeenDigits(store.points[k][0]));
    EXPECT_EQ(CsvNumber(row[2]), AtSeventeenDigits(store.points[k][1]));
    const std::optional<long double> value = CsvNumber(row[3]);
    ASSERT_TRUE(value);
    EXPECT_EQ(FormatFixed(*value, 6), logged.at(k));
  }
}

TEST_F(WindowExportTest, ACancelWritesNothingAndAFailedWriteIsReported) {
  window->btnCalcClick();
  Find<QAction>("miExport")->trigger();  // cancelled
  ASSERT_EQ(dialogs.fileDialogs.size(), 1u);
  EXPECT_EQ(dialogs.fileDialogs[0].request.title, QStringLiteral("Экспорт результата в файл..."));
  EXPECT_TRUE(CsvFiles().isEmpty());
  EXPECT_TRUE(dialogs.messages.empty());

  // The folder named is a plain file.
  const QString plain = TempFile("plain.csv");
  {
    QFile occupied(plain);
    ASSERT_TRUE(occupied.open(QIODevice::WriteOnly));
  }
  EXPECT_EQ(Export(plain + "/table.csv"), "");
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].icon, ui::MessageIcon::Error);
  EXPECT_TRUE(dialogs.messages[0].text.contains(QStringLiteral("table.csv"))) << dialogs.messages[0].text.toStdString();
  EXPECT_EQ(CsvFiles(), QStringList{"plain.csv"});
  EXPECT_EQ(QFileInfo(plain).size(), 0);
  // The window goes on, and the next try succeeds.
  EXPECT_FALSE(ParseCsv(Export(TempFile("table.csv"))).rows.empty());
}

}  // namespace
}  // namespace veltrane::testing
