// SPDX-License-Identifier: GPL-3.0-or-later
// The comparison page: its cells in the program's words, the sort by each
// column, the copy as text, the keyboard, the export through the run menus,
// and the page coming and going in the window's frame.
#include "shell/frame/comparison_page.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QHeaderView>
#include <QLocale>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <string>
#include <vector>

#include "looptuner/window/tunivar_kit.h"
#include "minimizer/window/optimor_file_errors.h"
#include "minimizer/window/optimor_kit.h"
#include "shell/frame/run_menus.h"
#include "shell/frame/window_frame.h"
#include "shell/ui/file_errors.h"
#include "shell/ui/log_view.h"
#include "support/comparison_sample.h"
#include "support/scripted_dialogs.h"
#include "support/test_files.h"

namespace veltrane::frame {
namespace {

using veltrane::testing::ComparisonSample;

// The tests below address columns by their index here: 0 is the method, 2 the step, 4 the verdict,
// 5 the iterations, 8 is x1 and 10 is F. Moving or adding a column means changing those numbers as
// well.
const QStringList kHeader = {"Метод",        "Начальная точка",        "Шаг", "Точность", "Итог", "Итерации",
                             "Вычисления F", "Вычисления производных", "x1",  "x2",       "F",    "Отличие от лучшего",
                             "Время, мс"};
// The sample's rows in the order they ran.
const QStringList kRows[] = {
    {"Простейший градиентный метод", "0.500; -1.000", "0.100", "0.001", "ошибка", "12", "13", "26", "1E30", "-2.000",
     "", "", "3"},
    {"Метод наискорейшего спуска", "0.500; -1.000", "", "0.001", "критерий достигнут", "15", "16", "1234", "1.000",
     "1.000", "0.000", "0.000", "12"},
    {"Метод слепого поиска", "0.500; -1.000", "0.100", "0.001", "критерий не достигнут", "10000", "20001", "0", "0.900",
     "0.813", "0.013", "0.012", "1234567"},
    {"Симплексный метод оптимизации", "0.500; -1.000", "0.100", "0.001", "прервано", "7", "20", "0", "-1.500", "2.250",
     "6.250", "6.250", "0"},
};

QStringList Headers(const QAbstractItemModel& model) {
  QStringList headers;
  for (int c = 0; c < model.columnCount(); ++c) headers << model.headerData(c, Qt::Horizontal).toString();
  return headers;
}

// `row` is the position shown, so after a sort the same number gives another run.
QStringList Cells(const QAbstractItemModel& model, int row) {
  QStringList cells;
  for (int c = 0; c < model.columnCount(); ++c) cells << model.data(model.index(row, c)).toString();
  return cells;
}

// The methods in the order shown.
std::vector<std::string> Shown(const ComparisonModel& model) {
  // Collects the methods' codes, not their captions, so the expected orders read the same in every
  // language.
  std::vector<std::string> methods;
  for (const compare::ComparisonRow& row : model.ShownTable().rows) methods.push_back(row.method);
  return methods;
}

TEST(ComparisonModel, EachCellSaysTheRunInTheProgramsWords) {
  ComparisonModel model(minimizer::OptimorKit().comparison);
  model.SetTable(ComparisonSample());
  EXPECT_EQ(Headers(model), kHeader);
  ASSERT_EQ(model.rowCount(), 4);
  // No sort has been asked for, so the rows stand as they ran. Cells are rounded to three
  // decimals, the export is not: the blind search's 0.8125 shows as 0.813 and the steepest
  // descent's F of 1E-12 as 0.000, while 1E30 keeps its exponent form.
  for (int r = 0; r < 4; ++r) EXPECT_EQ(Cells(model, r), kRows[r]) << r;
  // The mask drops the vertical alignment flags that may come in the same value.
  EXPECT_EQ(model.data(model.index(0, 0), Qt::TextAlignmentRole).toInt() & Qt::AlignLeft, Qt::AlignLeft);
  EXPECT_EQ(model.data(model.index(0, 5), Qt::TextAlignmentRole).toInt() & Qt::AlignRight, Qt::AlignRight);

  // Tunivar's: no derivative column, its own words.
  compare::ComparisonTable tuning = ComparisonSample();
  tuning.columns = {{"Kp", "Tp"}, "I"};
  // Without derivatives the table has twelve columns instead of thirteen, and those after the
  // evaluations move one to the left: the first variable is column 7, not 8. The verdict, column
  // 4, lies before the gap and keeps its index.
  tuning.countsDerivatives = false;
  ComparisonModel tunivar(looptuner::TunivarKit().comparison);
  tunivar.SetTable(tuning);
  EXPECT_EQ(Headers(tunivar), (QStringList{"Метод", "Початкова точка", "Крок", "Точність", "Підсумок", "Ітерації",
                                           "Обчислення I", "Kp", "Tp", "I", "Відхилення від найкращого", "Час, мс"}));
  QStringList verdicts;
  for (int r = 0; r < 4; ++r) verdicts << tunivar.data(tunivar.index(r, 4)).toString();
  EXPECT_EQ(verdicts, (QStringList{"помилка", "критерій досягнуто", "критерій не досягнуто", "перервано"}));
}

TEST(ComparisonModel, SortsNumbersByValueWordsByLanguageAndMissingLast) {
  struct Case {
    int column;
    Qt::SortOrder order;
    std::vector<std::string> shown;
  };
  const auto asc = Qt::AscendingOrder;
  const auto desc = Qt::DescendingOrder;
  // A descending order is not the ascending one reversed. A row without a value stays last both
  // ways, and rows with equal values keep the same order both ways, as the three steps of 0.1 do
  // in column 2.
  const Case cases[] = {
      {5, asc, {"simplex", "gradient", "steepest", "blind"}},  // 7 < 12 < 15 < 10000, not as text
      {5, desc, {"blind", "steepest", "gradient", "simplex"}},
      {10, asc, {"steepest", "blind", "simplex", "gradient"}},   // no F: last
      {10, desc, {"simplex", "blind", "steepest", "gradient"}},  // and still last
      {2, asc, {"gradient", "blind", "simplex", "steepest"}},    // equal steps keep their order
      {2, desc, {"gradient", "blind", "simplex", "steepest"}},
      {8, asc, {"simplex", "blind", "steepest", "gradient"}},  // 1E30 as the number it is
      {0, asc, {"steepest", "blind", "gradient", "simplex"}},
      {0, desc, {"simplex", "gradient", "blind", "steepest"}},
      {4, asc, {"steepest", "blind", "gradient", "simplex"}},   // the verdicts' words
      {-1, asc, {"gradient", "steepest", "blind", "simplex"}},  // no column: as they ran
  };
  ComparisonModel model(minimizer::OptimorKit().comparison);
  model.SetTable(ComparisonSample());
  // One model goes through all the cases, so each sort must start from the order the runs were
  // made in, not from the order last shown. Before the first sort by step the rows stand as
  // simplex, blind, steepest, gradient; the equal steps must still come out as gradient, blind,
  // simplex.
  for (const Case& c : cases) {
    model.sort(c.column, c.order);
    EXPECT_EQ(Shown(model), c.shown) << c.column << (c.order == asc ? " ascending" : " descending");
  }

  // Words in the order of the window's language (its default locale), not
  // in that of their codes (ґ before і before л in Ukrainian); a method
  // without a caption last.
  const QLocale before;
  QLocale::setDefault(QLocale(QLocale::Ukrainian));
  compare::ComparisonTable words = ComparisonSample();
  words.rows[0].caption = "Метод слідкування";
  words.rows[1].caption = "Метод сітки";
  words.rows[2].caption = "";
  words.rows[3].caption = "Метод ґратки";
  model.SetTable(words);
  model.sort(0, asc);
  // By character codes the three captions would come out exactly the other way round: л (U+043B)
  // stands before і (U+0456), and с (U+0441) before ґ (U+0491). The language's order puts ґ before
  // с and і before л.
  EXPECT_EQ(Shown(model), (std::vector<std::string>{"simplex", "steepest", "gradient", "blind"}));
  model.sort(0, desc);
  EXPECT_EQ(Shown(model), (std::vector<std::string>{"gradient", "steepest", "simplex", "blind"}));
  // The default locale belongs to the whole process, so it is put back before other checks run.
  QLocale::setDefault(before);

  // New rows keep the sort.
  compare::ComparisonTable more = ComparisonSample();
  more.rows.push_back(more.rows[0]);
  more.rows.back().method = "again";
  // The copied row had no F and would sort last; with -1 it goes ahead of the smallest F, 1E-12.
  more.rows.back().value = -1;
  // Sorted before the new table is set, so the order below can come only from SetTable applying
  // the sort again.
  model.sort(10, asc);
  model.SetTable(more);
  EXPECT_EQ(Shown(model), (std::vector<std::string>{"again", "steepest", "blind", "simplex", "gradient"}));
}

class ComparisonPageTest : public ::testing::Test {
 protected:
  ComparisonPageTest() {
    page = new ComparisonPage(minimizer::OptimorKit().comparison);
    // The window becomes the page's parent and deletes it, so the fixture keeps only a plain
    // pointer.
    window.setCentralWidget(page);
    page->SetTable(ComparisonSample());
    window.resize(900, 300);
    window.show();
    (void)QTest::qWaitForWindowExposed(&window);
    // Keyboard focus needs an active window, and a window can become active only once it is shown;
    // hence this order.
    QApplication::setActiveWindow(&window);
  }

  testing::ScriptedDialogs dialogs;
  QMainWindow window;
  ComparisonPage* page = nullptr;
};

TEST_F(ComparisonPageTest, CtrlCCopiesTheWholeTableAsShown) {
  // Text left by an earlier copy must not pass for this one.
  QApplication::clipboard()->clear();
  page->SortBy(5, Qt::AscendingOrder);
  page->View()->setFocus();
  // The current cell is set in the middle of the table to show that the copy does not depend on
  // it.
  page->View()->setCurrentIndex(page->Model()->index(1, 2));
  QTest::keyClick(page->View(), Qt::Key_C, Qt::ControlModifier);
  QString expected = kHeader.join('\t') + '\n';
  // The iterations are 12, 15, 10000 and 7 in the order of the runs, so ascending the rows come as
  // 3, 0, 1, 2. Each line ends with a newline, the last one too.
  for (const int r : {3, 0, 1, 2}) expected += kRows[r].join('\t') + '\n';
  EXPECT_EQ(QApplication::clipboard()->text(), expected);
  EXPECT_EQ(page->View()->horizontalHeader()->sortIndicatorSection(), 5);
}

TEST_F(ComparisonPageTest, TheKeyboardReachesMovesAndSorts) {
  auto* before = new QPushButton("before", &window);
  // The button takes the menu bar's place in the window and gives Tab a starting point outside the
  // page.
  window.setMenuWidget(before);
  before->setFocus();
  QTest::keyClick(before, Qt::Key_Tab);
  EXPECT_TRUE(page->View()->hasFocus());
  page->View()->setCurrentIndex(page->Model()->index(0, 0));
  QTest::keyClick(page->View(), Qt::Key_Down);
  QTest::keyClick(page->View(), Qt::Key_Right);
  EXPECT_EQ(page->View()->currentIndex(), page->Model()->index(1, 1));

  // Shift+F10 opens the menu without waiting for it; a sort item sorts
  // by its column, once more the other way.
  for (const Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
    QTest::keyClick(page->View(), Qt::Key_F10, Qt::ShiftModifier);
    QMenu* menu = nullptr;
    // An open menu is a top-level widget of its own. The test for visibility passes over the sort
    // submenu, which is not open, and menus closed in an earlier pass.
    for (QWidget* top : QApplication::topLevelWidgets())
      if (auto* m = qobject_cast<QMenu*>(top); m != nullptr && m->isVisible()) menu = m;
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->actions()[0]->text(), QStringLiteral("Копировать"));
    QMenu* sortMenu = menu->findChild<QMenu*>("miSortComparison");
    ASSERT_NE(sortMenu, nullptr);
    EXPECT_EQ(menu->actions()[1]->text(), QStringLiteral("Сортировать по"));
    // One item for each column in the header's order, so the item's index is the column's: 10 is
    // F.
    ASSERT_EQ(sortMenu->actions().size(), kHeader.size());
    EXPECT_EQ(sortMenu->actions()[10]->text(), QStringLiteral("F"));
    sortMenu->actions()[10]->trigger();
    // Closed before the next pass, so that the search above finds the newly opened menu.
    menu->close();
    EXPECT_EQ(page->Model()->SortColumn(), 10);
    EXPECT_EQ(page->Model()->SortOrder(), order);
    // The header's arrow must follow a sort made from the menu, not only one made by a click on
    // the header.
    EXPECT_EQ(page->View()->horizontalHeader()->sortIndicatorOrder(), order);
  }
  EXPECT_EQ(Shown(*page->Model()), (std::vector<std::string>{"simplex", "blind", "steepest", "gradient"}));
}

TEST_F(ComparisonPageTest, AHeaderClickSorts) {
  QHeaderView* header = page->View()->horizontalHeader();
  // The header is a scroll area, so the click goes to its viewport. The point is the section's
  // left edge plus half its width, away from the borders, where a press would begin a resize: a
  // section at 400 that is 80 wide is clicked at 440.
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                    QPoint(header->sectionViewportPosition(5) + header->sectionSize(5) / 2, header->height() / 2));
  EXPECT_EQ(page->Model()->SortColumn(), 5);
  // Either direction is accepted for the first click: ascending puts the 7 iterations of the
  // simplex first, descending the 10000 of the blind search.
  EXPECT_EQ(Shown(*page->Model()).front(), page->Model()->SortOrder() == Qt::AscendingOrder ? "simplex" : "blind");
}

TEST_F(ComparisonPageTest, TheExportWritesThePageWhileItShowsThroughTheSameDialog) {
  // These texts are shared by the whole process, so the test sets them itself and clears them at
  // its end.
  ui::SetFileErrorTexts(minimizer::OptimorFileErrorTexts());
  ui::LogView log;
  QMenu file;
  RunMenus menus(&window, log, minimizer::OptimorKit().runMenus, {});
  menus.AddResultItems(&file);
  QAction* miExport = menus.Export();
  EXPECT_FALSE(miExport->isEnabled()) << "no run yet";
  menus.SetExportPage(page);
  EXPECT_TRUE(miExport->isEnabled());
  page->SortBy(10, Qt::AscendingOrder);

  QTemporaryDir dir;
  // No path has been queued, so the scripted dialog answers as if cancelled; its request is
  // recorded all the same.
  miExport->trigger();  // cancelled
  ASSERT_EQ(dialogs.fileDialogs.size(), 1u);
  EXPECT_EQ(dialogs.fileDialogs[0].request.title, QStringLiteral("Экспорт результата в файл..."));
  EXPECT_TRUE(dialogs.fileDialogs[0].request.initialName.endsWith(QStringLiteral(".csv")));
  EXPECT_TRUE(QDir(dir.path()).isEmpty());

  const QString path = dir.filePath("series.csv");
  dialogs.files.push_back(path);
  miExport->trigger();
  // The file follows the order shown, by F with the missing value last, but holds codes and
  // unrounded numbers. The blind search's gap is 0.0125 - 1E-12 = 0.012499999999, which its cell
  // shows as 0.012. A missing number is an empty field, and lines end in CR LF.
  EXPECT_EQ(
      testing::FileBytes(path),
      QByteArray("method,start_x1,start_x2,step,accuracy,verdict,iterations,evaluations,gradients,x1,x2,F,gap,ms\r\n"
                 "steepest,0.5,-1,,0.001,reached,15,16,1234,1,1,1E-12,0,12\r\n"
                 "blind,0.5,-1,0.1,0.001,not-reached,10000,20001,0,0.9,0.8125,0.0125,0.012499999999,1234567\r\n"
                 "simplex,0.5,-1,0.1,0.001,stopped,7,20,0,-1.5,2.25,6.25,6.249999999999,0\r\n"
                 "gradient,0.5,-1,0.1,0.001,fault,12,13,26,1E30,-2,,,3\r\n"));
  EXPECT_TRUE(dialogs.messages.empty());

  // A folder that is a file: the program's words, the old file kept.
  dialogs.files.push_back(path + "/series.csv");
  // The path runs through series.csv, a plain file, as if it were a folder. Such an open fails for
  // every user, root included, which a folder without write permission would not ensure.
  miExport->trigger();
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].icon, ui::MessageIcon::Error);
  EXPECT_TRUE(dialogs.messages[0].text.contains(QStringLiteral("Не удалось")))
      << dialogs.messages[0].text.toStdString();
  EXPECT_TRUE(testing::FileBytes(path).startsWith("method,start_x1"));

  menus.SetExportPage(nullptr);
  EXPECT_FALSE(miExport->isEnabled()) << "the run's table again, and there is none";
  ui::ClearFileErrorTexts();
}

TEST(ComparisonInFrame, ThePageComesAfterThePlotsWhileThereIsATableAndGoesWithIt) {
  testing::ScriptedDialogs dialogs;
  QMainWindow window;
  WindowFrameTexts texts;
  texts.comparison = minimizer::OptimorKit().comparison;
  auto* frame = new WindowFrame(texts, &window);
  QWidget* input = frame->AddPage("tsData", QStringLiteral("Исходные данные"));
  QWidget* result = frame->AddPage("tsResult", QStringLiteral("Результат"));
  QWidget* graph = frame->AddPage("tsGraph", QStringLiteral("График"));
  frame->AddResultLog(result);
  std::vector<const ComparisonPage*> shown;
  frame->WatchComparison([&shown](const ComparisonPage* page) { shown.push_back(page); });
  window.show();
  QTabWidget* pages = frame->PageControl();
  const auto captions = [pages] {
    QStringList list;
    for (int i = 0; i < pages->count(); ++i) list << pages->tabText(i);
    return list;
  };

  frame->ShowComparison(nullptr);
  EXPECT_EQ(pages->count(), 3);
  EXPECT_EQ(frame->Comparison(), nullptr);

  compare::ComparisonTable table = ComparisonSample();
  pages->setCurrentWidget(graph);
  // A new table adds the page without turning to it, and the watcher is not called either: its
  // record below starts only when the page is made current.
  frame->ShowComparison(&table);
  EXPECT_EQ(captions(), (QStringList{"Исходные данные", "Результат", "График", "Сравнение"}));
  EXPECT_EQ(pages->currentWidget(), graph) << "the user's page stays";
  ComparisonPage* page = frame->Comparison();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->Model()->rowCount(), 4);

  pages->setCurrentWidget(page);
  page->SortBy(5, Qt::AscendingOrder);
  table.rows.pop_back();  // the simplex's run no longer kept
  frame->ShowComparison(&table);
  EXPECT_EQ(pages->count(), 4) << "one page";
  EXPECT_EQ(Shown(*page->Model()), (std::vector<std::string>{"gradient", "steepest", "blind"})) << "sorted still";

  // Gone while shown: the result page, and the watcher hears it go.
  frame->ShowComparison(nullptr);
  EXPECT_EQ(captions(), (QStringList{"Исходные данные", "Результат", "График"}));
  EXPECT_EQ(pages->currentWidget(), result);
  // Exactly two calls: the page when it became the current one, and nullptr when it went while
  // shown. Setting new rows in between brought no call.
  EXPECT_EQ(shown, (std::vector<const ComparisonPage*>{page, nullptr}));

  // Back, and gone while another page shows: that page stays.
  frame->ShowComparison(&table);
  // The same page object comes back, so the frame keeps it while it has no tab and the pointer
  // stays good.
  EXPECT_EQ(pages->indexOf(page), 3);
  pages->setCurrentWidget(input);
  frame->ShowComparison(nullptr);
  EXPECT_EQ(pages->currentWidget(), input);
  EXPECT_EQ(pages->count(), 3);
  // The page came back and went without being current, so the watcher heard nothing more.
  EXPECT_EQ(shown.size(), 2u);
}

}  // namespace
}  // namespace veltrane::frame
