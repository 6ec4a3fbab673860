// SPDX-License-Identifier: GPL-3.0-or-later
// The marked table page: the cells and the best ones marked, a short row's
// last cell spanning the rest, Ctrl+C copying the program's text over a
// shortcut of the window's own, a double click and Enter handing a row on,
// and a message in the table's place.
#include "shell/frame/marked_table_page.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMainWindow>
#include <QTableWidget>
#include <QTest>
#include <vector>

namespace veltrane::frame {
namespace {

MarkedTable Sample() {
  MarkedTable table;
  table.headers = {"name", "a", "b"};
  table.rows = {{{"one", "1", "2"}, {false, true, false}},
                {{"two", "3", "4"}, {false, false, true}},
                {{"three", "no setting: K = 0"}, {}}};
  table.text = "the table as text\n";
  return table;
}

class MarkedTablePageTest : public ::testing::Test {
 protected:
  MarkedTablePageTest() {
    page = new MarkedTablePage("pnlTable", {.note = "what the figures mean", .copy = "Copy"});
    window.setCentralWidget(page);
    page->rowActivated = [this](int row) { activated.push_back(row); };
    // A shortcut of the window's own that a copy must not reach.
    auto* other = new QAction(&window);
    other->setShortcut(QKeySequence::Copy);
    QObject::connect(other, &QAction::triggered, [this] { ++windowCopies; });
    window.addAction(other);
    window.resize(600, 300);
    window.show();
    (void)QTest::qWaitForWindowExposed(&window);
    QApplication::setActiveWindow(&window);
    page->ShowTable(Sample());
  }
  QTableWidget* View() const { return page->View(); }

  QMainWindow window;
  MarkedTablePage* page = nullptr;
  std::vector<int> activated;
  int windowCopies = 0;
};

TEST_F(MarkedTablePageTest, TheCellsTheBestMarkedAndAShortRowSpanning) {
  EXPECT_EQ(page->Note()->text(), QStringLiteral("what the figures mean"));
  ASSERT_EQ(View()->rowCount(), 3);
  ASSERT_EQ(View()->columnCount(), 3);
  EXPECT_EQ(View()->horizontalHeaderItem(1)->text(), QStringLiteral("a"));
  EXPECT_EQ(View()->item(1, 2)->text(), QStringLiteral("4"));
  const struct {
    int row, column;
    bool best;
  } marks[] = {{0, 1, true}, {0, 2, false}, {1, 1, false}, {1, 2, true}, {0, 0, false}};
  for (const auto& m : marks) {
    SCOPED_TRACE(m.row * 10 + m.column);
    EXPECT_EQ(View()->item(m.row, m.column)->font().bold(), m.best);
  }
  EXPECT_EQ(View()->columnSpan(2, 1), 2);
  EXPECT_EQ(View()->item(2, 1)->text(), QStringLiteral("no setting: K = 0"));
  EXPECT_EQ(View()->columnSpan(0, 1), 1);
  // A new table without the short row: no span is left over, the current
  // cell stays.
  View()->setCurrentCell(1, 2);
  MarkedTable shorter = Sample();
  shorter.rows.pop_back();
  shorter.rows.push_back({{"four", "5", "6"}, {}});
  page->ShowTable(shorter);
  EXPECT_EQ(View()->columnSpan(2, 1), 1);
  EXPECT_EQ(View()->item(2, 2)->text(), QStringLiteral("6"));
  EXPECT_EQ(View()->currentRow(), 1);
  EXPECT_EQ(View()->currentColumn(), 2);
}

TEST_F(MarkedTablePageTest, CtrlCCopiesTheProgramsTextNotTheCellNorTheWindowsShortcut) {
  QApplication::clipboard()->clear();
  View()->setFocus();
  View()->setCurrentCell(1, 1);
  QTest::keyClick(View(), Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("the table as text\n"));
  EXPECT_EQ(windowCopies, 0);
}

TEST_F(MarkedTablePageTest, ADoubleClickOrEnterHandsTheRowOn) {
  const QPoint cell = View()->visualItemRect(View()->item(1, 1)).center();
  QTest::mousePress(View()->viewport(), Qt::LeftButton, {}, cell);
  QTest::mouseRelease(View()->viewport(), Qt::LeftButton, {}, cell);
  QTest::mouseDClick(View()->viewport(), Qt::LeftButton, {}, cell);
  View()->setFocus();
  View()->setCurrentCell(2, 0);
  QTest::keyClick(View(), Qt::Key_Return);
  EXPECT_EQ(activated, (std::vector<int>{1, 2}));
}

TEST_F(MarkedTablePageTest, AMessageTakesTheTablesPlaceAndCopiesNothing) {
  page->ShowMessage("cannot: 'x' is not a number");
  EXPECT_TRUE(page->ShowsMessage());
  EXPECT_TRUE(View()->isHidden());
  EXPECT_EQ(page->Message()->text(), QStringLiteral("cannot: 'x' is not a number"));
  QApplication::clipboard()->setText("kept");
  page->CopyTable();
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("kept"));
  page->ShowTable(Sample());
  EXPECT_FALSE(page->ShowsMessage());
  EXPECT_FALSE(View()->isHidden());
}

}  // namespace
}  // namespace veltrane::frame
