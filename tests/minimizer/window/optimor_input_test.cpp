// SPDX-License-Identifier: GPL-3.0-or-later
// The input page: the method list and its headers, the variable count and
// the grid, the grid's character filter, the criterion pictures, the
// accuracy list; and the window's caption, size and menu.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>

#include "minimizer/minimization_run.h"
#include "minimizer/window/init_point_grid.h"
#include "shell/ui/formula_picture.h"
#include "window_fixture.h"

namespace veltrane::testing {
namespace {

// Works the window's input controls by value changes, key presses and mouse clicks, then reads the
// effect back from the widgets, the log, the recorded messages and the window's own settings and
// formula. The cases lean on the defaults checked here: two variables, x1^2+x2^2, a zero start,
// step 0.1 and accuracy 1.0E-6. Changing a default therefore moves numbers expected further down.
// Key tests give a control the focus before typing, and layout tests let pending events run before
// they measure.
TEST_F(WindowTest, StartsOnTheDataPageWithTheDefaultsAndItsSize) {
  EXPECT_EQ(Find<QTabWidget>("PageControl")->currentWidget(), Find<QWidget>("tsData"));
  EXPECT_EQ(window->size(), QSize(548, 368));
  EXPECT_EQ(window->minimumSize(), QSize(548, 368));
  EXPECT_EQ(window->windowTitle(), QStringLiteral("Простейший градиентный метод - Optimor 1.0"));
  EXPECT_EQ(Find<QSpinBox>("seXCount")->value(), 2);
  EXPECT_EQ(Find<QComboBox>("cbFunction")->currentText(), QStringLiteral("x1^2+x2^2"));
  EXPECT_EQ(Find<QComboBox>("cbStep")->currentText(), QStringLiteral("0.1"));
  EXPECT_EQ(Find<QComboBox>("cbAccuracy")->currentText(), QStringLiteral("1.0E-6"));
  EXPECT_TRUE(Find<QRadioButton>("rbDelta")->isChecked());
  EXPECT_EQ(Find<QPushButton>("btnCalc")->text(), QStringLiteral("Рассчитать"));
  EXPECT_FALSE(Find<QProgressBar>("pbProgress")->isVisible());
  EXPECT_FALSE(Find<QAction>("miCopyX")->isEnabled());
  // The comparison is exact, so the L suffix matters: where long double is wider than double, a
  // plain 1e-6 is another value.
  EXPECT_EQ(window->Settings().accuracy, 1e-6L);
  EXPECT_EQ(window->Settings().numberFormat, "0.000000");
}

// The window is built by hand because the fixture's window already carries the version number in
// its caption.
TEST(WindowCaption, BeforeTheFirstMethodChange) {
  // The dialogs and the folder are declared before the window, so they are destroyed after it.
  ScriptedDialogs dialogs;
  QTemporaryDir dir;
  minimizer::TfrmOptimor window(
      frame::SettingsLocation::File(dir.filePath("Optimor.conf").toStdString()));  // not shown
  EXPECT_EQ(window.windowTitle(), QStringLiteral("Простейший градиентный метод - Optimor"));
}

TEST_F(WindowTest, MenuCaptionsShortcutsAndHiddenItems) {
  QStringList top;
  // Hidden menus are left out of this list; the hidden miEdit is checked on its own below.
  for (QAction* action : window->menuBar()->actions())
    if (action->isVisible()) top << action->text();
  EXPECT_EQ(top, (QStringList{"Файл", "Настройки", "Справка"}));
  // Lists a menu's entries in order, a separator as "-" and a hidden entry with a mark, so an item
  // added, moved or hidden fails the comparison.
  auto captions = [](QMenu* menu) {
    QStringList items;
    for (QAction* action : menu->actions())
      items << (action->isSeparator() ? QStringLiteral("-")
                                      : action->text() + (action->isVisible() ? "" : " (hidden)"));
    return items;
  };
  EXPECT_EQ(captions(Find<QMenu>("miFile")),
            (QStringList{"Сохранить результат...", "Експортировать результат...", "Сохранить график...", "-",
                         "Загрузить данные...", "Сохранить данные..."}));
  EXPECT_EQ(captions(Find<QMenu>("miSettings")),
            (QStringList{"Подгонять график автоматически", "Большие точки", "Показывать линии уровня",
                         "Просмотр по итерациям", "Начальные установки", "-", "Запрос на сохранение результата", "-",
                         "Приоритет процесса", "Max количество итераций", "-", "Сравнивать запуски",
                         "Очистить сравнение", "Сравнить методы"}));
  EXPECT_EQ(captions(Find<QMenu>("miInitial")), (QStringList{"Показывать точки", "Нумеровать точки"}));
  EXPECT_EQ(captions(Find<QMenu>("miHelp")), (QStringList{"Инструкция...", "-", "О программе..."}));
  EXPECT_FALSE(Find<QMenu>("miEdit")->menuAction()->isVisible());
  EXPECT_EQ(captions(Find<QMenu>("miEdit")), (QStringList{"Копировать X(K) в X(0)"}));
  EXPECT_EQ(Find<QAction>("miSaveResult")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_R));
  EXPECT_EQ(Find<QAction>("miLoad")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
  EXPECT_EQ(Find<QAction>("miSave")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
  EXPECT_EQ(Find<QAction>("miCompareMethods")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_M));
  EXPECT_FALSE(Find<QAction>("miCompareRuns")->isChecked());
  EXPECT_FALSE(Find<QAction>("miClearComparison")->isEnabled());
  EXPECT_TRUE(Find<QAction>("miAutoScale")->isChecked());
  EXPECT_TRUE(Find<QAction>("miLevelLines")->isCheckable());
  EXPECT_TRUE(Find<QAction>("miLevelLines")->isChecked());
  EXPECT_TRUE(Find<QAction>("miShowPointsDef")->isChecked());
  EXPECT_FALSE(Find<QAction>("miShowNumbersDef")->isChecked());
  EXPECT_EQ(Find<QMenu>("N1")->title(), QStringLiteral("Приоритет процесса"));
  EXPECT_EQ(Find<QMenu>("miMax")->title(), QStringLiteral("Max количество итераций"));
  EXPECT_EQ(Find<QMenu>("miMax")->actions().size(), 9);
}

// One item of the method list and the state of the page expected after choosing it.
struct MethodChoice {
  int chosen;
  // The index the list ends on. It differs from `chosen` for the two headers: 0 gives 1 and 3
  // gives 4.
  int selected;
  const char* caption;
  // Whether both criterion buttons can be used; in the table this holds for the gradient methods,
  // items 1 and 2, and the header above them.
  bool criterionEnabled;
  // Off for steepest descent alone; the box then keeps its text, so the step is still there when
  // another method is chosen.
  bool stepEnabled;
  // True when imgH is shown in place of imgD; exactly one of the two is visible.
  bool hShown;
};

class MethodListTest : public WindowTest, public ::testing::WithParamInterface<MethodChoice> {};

TEST_P(MethodListTest, AHeaderNeverStaysSelected) {
  const MethodChoice& c = GetParam();
  ChooseMethod(c.chosen);
  EXPECT_EQ(Find<QComboBox>("cbMethod")->currentIndex(), c.selected);
  EXPECT_EQ(window->windowTitle(), QString::fromUtf8(c.caption) + QStringLiteral(" - Optimor 1.0"));
  EXPECT_EQ(Find<QRadioButton>("rbDelta")->isEnabled(), c.criterionEnabled);
  EXPECT_EQ(Find<QRadioButton>("rbEpsilon")->isEnabled(), c.criterionEnabled);
  EXPECT_EQ(Find<QComboBox>("cbStep")->isEnabled(), c.stepEnabled);
  EXPECT_EQ(Find<ui::FormulaPicture>("imgH")->isVisible(), c.hShown);
  EXPECT_EQ(Find<ui::FormulaPicture>("imgD")->isVisible(), !c.hShown);
  EXPECT_EQ(Find<QComboBox>("cbStep")->currentText(), QStringLiteral("0.1")) << "the step text is kept";
}

// A header's row expects the same as the row of the method below it, so 0 matches 1 and 3 matches
// 4.
INSTANTIATE_TEST_SUITE_P(EveryItem, MethodListTest,
                         ::testing::Values(MethodChoice{0, 1, "Простейший градиентный метод", true, true, false},
                                           MethodChoice{1, 1, "Простейший градиентный метод", true, true, false},
                                           MethodChoice{2, 2, "Метод наискорейшего спуска", true, false, false},
                                           MethodChoice{3, 4, "Метод слепого поиска", false, true, true},
                                           MethodChoice{4, 4, "Метод слепого поиска", false, true, true},
                                           MethodChoice{5, 5, "Симплексный метод оптимизации", false, true, true}));

// Up and Down on the closed list, as the keyboard sends them: moving onto a
// header goes on in the same direction, so every method can be reached
// both ways; the headers chosen from the list itself select the method
// below them (the table above).
TEST_F(WindowTest, UpAndDownInTheMethodListStepOverTheHeaders) {
  auto* list = Find<QComboBox>("cbMethod");
  list->setFocus();
  // Keys go to the window and not to the list, so they take the real path through the focus.
  auto press = [this](Qt::Key key) { QTest::keyClick(window->windowHandle(), key); };
  ChooseMethod(5);
  std::vector<int> seen;
  // Three presses reach the end of the list and the fourth checks that the selection stays there.
  for (int i = 0; i < 4; ++i) {
    press(Qt::Key_Up);
    seen.push_back(list->currentIndex());
  }
  // From 5 up to 4; then past header 3 to 2; then 1; the last press meets header 0 with nothing
  // above it and stays on 1.
  EXPECT_EQ(seen, (std::vector<int>{4, 2, 1, 1}));
  seen.clear();
  for (int i = 0; i < 4; ++i) {
    press(Qt::Key_Down);
    seen.push_back(list->currentIndex());
  }
  // From 1 down to 2; then past header 3 to 4; then 5, the last item, where the fourth press
  // changes nothing.
  EXPECT_EQ(seen, (std::vector<int>{2, 4, 5, 5}));
  EXPECT_EQ(window->windowTitle(), QStringLiteral("Симплексный метод оптимизации - Optimor 1.0"));
  press(Qt::Key_Home);
  EXPECT_EQ(list->currentIndex(), 1) << "the first header has no method above it";
  ChooseMethod(3);
  EXPECT_EQ(list->currentIndex(), 4) << "a header chosen from the list: the method below it";
}

// Tab goes through the page as it reads: top to bottom, left to right,
// the start point's cells in order, also after the grid was rebuilt.
TEST_F(WindowTest, TabFollowsThePageAsItReads) {
  // Presses Tab from the variable count on and returns the names of the controls passed, ending
  // with btnCalc.
  auto order = [this] {
    QStringList names;
    Find<QSpinBox>("seXCount")->setFocus();
    // The bound ends the walk if the focus gets caught somewhere and neither exit below is
    // reached.
    for (int i = 0; i < 20; ++i) {
      // The focus may be on an unnamed inner widget; the nearest named parent stands for it.
      QWidget* focus = QApplication::focusWidget();
      while (focus != nullptr && focus->objectName().isEmpty()) focus = focus->parentWidget();
      const QString name = focus != nullptr ? focus->objectName() : QStringLiteral("?");
      // Back at the first control: a full round without btnCalc, which the comparison then reports
      // as a missing name.
      if (!names.isEmpty() && name == names.front()) break;
      names << name;
      if (name == QStringLiteral("btnCalc")) break;
      QTest::keyClick(window->windowHandle(), Qt::Key_Tab);
    }
    return names;
  };
  // rbEpsilon is not expected: Tab stops at a group of radio buttons on the checked one, here
  // rbDelta.
  EXPECT_EQ(order(), (QStringList{"seXCount", "cbMethod", "cbFunction", "sgInitX_0", "sgInitX_1", "cbStep", "rbDelta",
                                  "cbAccuracy", "btnCalc"}));
  // Qt puts new widgets at the end of the tab order, so the rebuilt cells have to be placed
  // between cbFunction and cbStep again.
  Find<QSpinBox>("seXCount")->setValue(3);
  EXPECT_EQ(order(), (QStringList{"seXCount", "cbMethod", "cbFunction", "sgInitX_0", "sgInitX_1", "sgInitX_2", "cbStep",
                                  "rbDelta", "cbAccuracy", "btnCalc"}));
}

// The page is laid out as a Qt form: labels apart from their boxes, the
// method and formula boxes and the log growing with the window, and all of
// it on the page at the window's smallest size with eight variables.
TEST_F(WindowTest, ThePageUsesTheSpaceOfTheWindowAndKeepsItsLabelsApart) {
  for (const auto& [label, box] : {std::pair{"lblXCount", "seXCount"}, std::pair{"lblMethod", "cbMethod"},
                                   std::pair{"lblEquation", "cbFunction"}}) {
    auto* text = Find<QLabel>(label);
    // Measures the text itself, since a label's widget can be wider than what it draws.
    const int textRight = text->x() + text->fontMetrics().horizontalAdvance(text->text());
    EXPECT_GE(Find<QWidget>(box)->x() - textRight, 4) << label;
    EXPECT_EQ(text->buddy(), Find<QWidget>(box));
  }
  // Eight is the largest count and gives the tallest grid, the hardest fit for the smallest
  // window.
  Find<QSpinBox>("seXCount")->setValue(8);
  // The new sizes are applied by pending layout events, so measuring before this could read the
  // old ones.
  QApplication::processEvents();
  const QWidget* page = Find<QWidget>("tsData");
  for (const char* name : {"sgInitX", "cbAccuracy", "cbMethod", "cbFunction"}) {
    const QWidget* control = Find<QWidget>(name);
    // A control may sit inside other containers, so its corner is converted to the page's
    // coordinates first.
    EXPECT_TRUE(page->rect().contains(QRect(control->mapTo(page, QPoint(0, 0)), control->size()))) << name;
  }

  const int formula = Find<QWidget>("cbFunction")->width();
  const int method = Find<QWidget>("cbMethod")->width();
  // The log is on another page, which is brought to the front so that its size is read after it
  // was laid out.
  Find<QTabWidget>("PageControl")->setCurrentWidget(Find<QWidget>("tsResult"));
  QApplication::processEvents();
  const QSize log = Find<QWidget>("memoResult")->size();
  Find<QTabWidget>("PageControl")->setCurrentWidget(Find<QWidget>("tsData"));
  window->resize(900, 600);
  QApplication::processEvents();
  // The window gains 900 - 548 = 352 pixels in width, and each box must take all of them.
  EXPECT_EQ(Find<QWidget>("cbFunction")->width(), formula + 900 - 548);
  EXPECT_EQ(Find<QWidget>("cbMethod")->width(), method + 900 - 548);
  Find<QTabWidget>("PageControl")->setCurrentWidget(Find<QWidget>("tsResult"));
  QApplication::processEvents();
  // The log takes the whole gain both ways: 352 pixels in width and 600 - 368 = 232 in height.
  EXPECT_EQ(Find<QWidget>("memoResult")->size(), log + QSize(900 - 548, 600 - 368));
}

TEST_F(WindowTest, TheVariableCountRebuildsTheGridAndShowsThePlotOnlyForTwo) {
  const int graphTab = Find<QTabWidget>("PageControl")->indexOf(Find<QWidget>("tsGraph"));
  // A start other than zero and a finished run give the first change of the count something to
  // reset: the cell's 5 and the enabled miCopyX.
  SetStart(0, "5");
  window->btnCalcClick();
  ASSERT_TRUE(Find<QAction>("miCopyX")->isEnabled());
  // Each value differs from the one before, starting from the default 2, so every pass is a real
  // change. Ending on 2 checks that the plot's tab comes back.
  for (int n : {3, 1, 8, 2}) {
    Find<QSpinBox>("seXCount")->setValue(n);
    ASSERT_EQ(Find<minimizer::InitPointGrid>("sgInitX")->RowCount(), n);
    // A row is 19 pixels high, so the grid shrinks and grows with the count: 19 for one variable,
    // 152 for eight.
    EXPECT_EQ(Find<minimizer::InitPointGrid>("sgInitX")->height(), n * 19);
    for (int row = 0; row < n; ++row) {
      EXPECT_EQ(Find<minimizer::InitPointGrid>("sgInitX")->Cell(0, row), QStringLiteral(" x%1 =").arg(row + 1));
      EXPECT_EQ(Start(row), QStringLiteral("0"));
    }
    EXPECT_EQ(Find<QTabWidget>("PageControl")->isTabVisible(graphTab), n == 2) << n;
    EXPECT_FALSE(Find<QAction>("miCopyX")->isEnabled());
    // The formula's variables must follow the count as well, or it would be read against the old
    // set.
    EXPECT_EQ(window->Function().Variables(), minimizer::VariableNames(n));
  }
  // The spin box limits the value to its maximum, so no grid of nine rows can be asked for.
  Find<QSpinBox>("seXCount")->setValue(9);
  EXPECT_EQ(Find<QSpinBox>("seXCount")->value(), 8);
}

TEST_F(WindowTest, ARunWithThreeVariablesLogsAllOfThem) {
  Find<QSpinBox>("seXCount")->setValue(3);
  SetFormula("(x1-1)^2+(x2-2)^2+(x3-3)^2");
  window->btnCalcClick();
  const std::vector<std::string> log = Log();
  // Guards the index below: a shorter log fails here and is not read past its end.
  ASSERT_GT(log.size(), 5u);
  EXPECT_EQ(log[4], "x3=0");
  // Copies the run's last point into the start cells. The x3 cell held 0 until now, so its new
  // value can only come from the run.
  Find<QAction>("miCopyX")->trigger();
  EXPECT_EQ(Start(2).left(4), QStringLiteral("3.00"));
}

// After a run of three variables the store still holds x3: a formula of x3
// run with two variables must fail, never read it.
TEST_F(WindowTest, AFormulaBeyondTheVariableCountIsCheckedAgainWhenTheCountChanges) {
  // The count comes before the formula, because x3 is a variable only once there are three.
  Find<QSpinBox>("seXCount")->setValue(3);
  SetFormula("x1^2+x2^2+(x3-5)^2");
  ChooseMethod(5);
  window->btnCalcClick();
  // The run's outcome is the third line from the end of the log; the same place is read after each
  // run here.
  ASSERT_EQ(Log()[Log().size() - 3], std::string(minimizer::kRunTexts.reached));
  ASSERT_TRUE(dialogs.messages.empty());

  // Lowering the count checks the formula again at once, before any run.
  Find<QSpinBox>("seXCount")->setValue(2);
  ASSERT_EQ(dialogs.messages.size(), 1u) << "the formula error, once";
  EXPECT_EQ(dialogs.messages[0].caption, QStringLiteral("Optimor - Ошибка!"));
  EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("Ошибка в формуле!"));
  window->btnCalcClick();
  std::vector<std::string> log = Log();
  // The run reports the formula error in its log and ends as not reached, so the message count
  // stays at one.
  EXPECT_NE(std::find(log.begin(), log.end(), "ОШИБКА! Error in formula."), log.end());
  EXPECT_EQ(log[log.size() - 3], std::string(minimizer::kRunTexts.notReached));
  EXPECT_EQ(dialogs.messages.size(), 1u) << "the run does not ask again";

  Find<QSpinBox>("seXCount")->setValue(3);  // the formula holds again
  EXPECT_EQ(dialogs.messages.size(), 1u);
  window->btnCalcClick();
  log = Log();
  EXPECT_EQ(log[log.size() - 3], std::string(minimizer::kRunTexts.reached));
}

TEST_F(WindowTest, TheGridAcceptsOnlyDigitsMinusAndThePoint) {
  minimizer::InitPointCell* cell = Find<minimizer::InitPointGrid>("sgInitX")->Editor(0);
  cell->setFocus();
  cell->clear();
  // The comma, the letters, the plus and the space are dropped; what is left of the keys is
  // -15.25.
  QTest::keyClicks(cell, "-1,5a+e.25 x");
  EXPECT_EQ(cell->text(), QStringLiteral("-15.25"));
  // Editing keys must pass the filter. Backspace leaves -15.2, Left steps before the 2, and Delete
  // removes it.
  QTest::keyClick(cell, Qt::Key_Backspace);
  QTest::keyClick(cell, Qt::Key_Left);
  QTest::keyClick(cell, Qt::Key_Delete);
  EXPECT_EQ(cell->text(), QStringLiteral("-15."));
  // Pasted text is not filtered.
  QApplication::clipboard()->setText(QStringLiteral("1e5,x"));
  cell->clear();
  // A cell can thus hold text that is no number, so code that reads the grid cannot rely on the
  // filter.
  QTest::keyClick(cell, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(cell->text(), QStringLiteral("1e5,x"));
}

TEST_F(WindowTest, TheFormulaPicturesCheckTheirRadioButtons) {
  // rbDelta is checked at the start, so Epsilon is clicked first and both clicks change the
  // choice.
  QTest::mouseClick(Find<ui::FormulaPicture>("imgEpsilon"), Qt::LeftButton);
  EXPECT_TRUE(Find<QRadioButton>("rbEpsilon")->isChecked());
  QTest::mouseClick(Find<ui::FormulaPicture>("imgDelta"), Qt::LeftButton);
  EXPECT_TRUE(Find<QRadioButton>("rbDelta")->isChecked());
}

TEST_F(WindowTest, TheAccuracyListSetsTheAccuracyAndTheNumberFormat) {
  ASSERT_EQ(Find<QComboBox>("cbAccuracy")->count(), 12);
  EXPECT_EQ(Find<QComboBox>("cbAccuracy")->itemText(0), QStringLiteral("1.0E-1"));
  EXPECT_EQ(Find<QComboBox>("cbAccuracy")->itemText(11), QStringLiteral("1.0E-12"));
  // Index i stands for 1.0E-(i+1), so index 2 is 1.0E-3, and the number format has the same three
  // decimals.
  Find<QComboBox>("cbAccuracy")->setCurrentIndex(2);
  window->SetAccuracy();
  EXPECT_EQ(window->Settings().accuracy, 1e-3L);
  EXPECT_EQ(window->Settings().numberFormat, "0.000");
  window->btnCalcClick();
  // The default start is already the minimum of x1^2+x2^2, so the point, the gradient and F are
  // zero and the line shows the format alone.
  EXPECT_EQ(Log()[7], "k=0:     X=(0.000, 0.000);   grad=(0.000, 0.000);   F=0.000");
}

TEST_F(WindowTest, LeavingTheStepBoxWithTextThatIsNotANumberReportsIt) {
  // The text is checked when the box loses the focus, so the box needs the focus first; moving on
  // to cbFunction then sets off the check.
  Find<QComboBox>("cbStep")->setFocus();
  Find<QComboBox>("cbStep")->setEditText("abc");
  Find<QComboBox>("cbFunction")->setFocus();
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("'abc' is not a valid floating point value"));
  EXPECT_EQ(dialogs.messages[0].icon, ui::MessageIcon::Error);
  EXPECT_TRUE(window->isVisible()) << "the window keeps running";
}

}  // namespace
}  // namespace veltrane::testing
