// SPDX-License-Identifier: GPL-3.0-or-later
// The comparison page as the user meets it in a window after a series: the
// last page, its rows the kept runs' with what each started from; the
// export writes the page's table while it shows and the iteration table
// again when it does not; the page goes with the comparison.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QAction>
#include <QCoreApplication>
#include <QString>
#include <QTabWidget>
#include <QTableView>
#include <QWidget>
#include <string>

#include "shell/compare/comparison_table.h"
#include "support/csv_table.h"
#include "support/export_command.h"
#include "support/scripted_dialogs.h"

namespace veltrane::testing {

// `table` is the window's comparison after a series from `start`, which
// every row started from; `iterationHeader` the iteration table's header.
inline void ExpectThePageFollowsTheComparison(QWidget& window, ScriptedDialogs& dialogs,
                                              const compare::ComparisonTable& table,
                                              const std::vector<long double>& start, const QString& folder,
                                              const std::vector<std::string>& iterationHeader) {
  auto* pages = window.findChild<QTabWidget*>(QStringLiteral("PageControl"));
  auto* page = window.findChild<QWidget*>(QStringLiteral("tsComparison"));
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(pages->indexOf(page), pages->count() - 1) << "after the plot pages";
  EXPECT_NE(pages->currentWidget(), page) << "a series does not turn to the table";
  auto* view = page->findChild<QTableView*>(QStringLiteral("sgComparison"));
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->model()->rowCount(), static_cast<int>(table.rows.size()));
  for (const compare::ComparisonRow& row : table.rows) {
    EXPECT_EQ(row.start, start) << row.method;
    EXPECT_TRUE(row.accuracy.has_value()) << row.method;
  }

  // While the page shows, the export writes its table, the inputs first.
  pages->setCurrentWidget(page);
  QCoreApplication::processEvents();
  const CsvTable shown = ParseCsv(ExportTo(window, dialogs, folder + QStringLiteral("/comparison.csv")));
  ASSERT_GE(shown.header.size(), 2u);
  EXPECT_EQ(shown.header[0], "method");
  EXPECT_EQ(shown.header[1].rfind("start_", 0), 0u) << shown.header[1];
  EXPECT_EQ(shown.rows.size(), table.rows.size());
  // Elsewhere it is the iteration table's export again.
  pages->setCurrentIndex(0);
  QCoreApplication::processEvents();
  EXPECT_EQ(ParseCsv(ExportTo(window, dialogs, folder + QStringLiteral("/iterations.csv"))).header, iterationHeader);

  // Cleared, the page goes.
  window.findChild<QAction*>(QStringLiteral("miClearComparison"))->trigger();
  EXPECT_EQ(pages->indexOf(page), -1);
}

}  // namespace veltrane::testing
