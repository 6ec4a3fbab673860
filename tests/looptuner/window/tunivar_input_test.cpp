// SPDX-License-Identifier: GPL-3.0-or-later
// The input page and the window around it: captions, defaults and menus,
// the exit checks (one box per action), the engineering rule's button, the
// plot buttons across 760 pixels, the keyboard zoom and the transient
// read-out.
#include <QGroupBox>
#include <QMenuBar>

#include "shell/core/numtext.h"
#include "shell/plot/graph_image.h"
#include "support/menu_captions.h"
#include "tunivar_fixture.h"

namespace veltrane::testing {
namespace {

// Checks the input page and the controls around it, mostly by typing into boxes found by object
// name and then moving the focus, which is what makes a field check its text and store it in the
// task. Outcomes are read back from the box texts, the task and settings, and the scripted
// dialogs' message list, whose length tells how many boxes an action raised. That list grows until
// a test clears it, so counts within one test run on. Tests that need a drawn plot, a log or
// enabled buttons make a seeded run first.
QStringList Items(const QComboBox* box) {
  QStringList items;
  for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
  return items;
}

TEST_F(TunivarWindowTest, StartsOnTheInputPageWithItsDefaults) {
  EXPECT_EQ(window->windowTitle(), QStringLiteral("Параметричний синтез одноконтурної САР v1.0"));
  EXPECT_EQ(window->size(), QSize(600, 475));
  EXPECT_EQ(window->minimumSize(), QSize(600, 475));
  auto* pages = Find<QTabWidget>("PageControl");
  ASSERT_EQ(pages->count(), 5);
  const QStringList captions{"Вхідні дані", "Результат", "Траєкторія пошуку", "Перехідний процес", "Правила"};
  // Same order as the captions: index i ties a tab's caption to its page, so moving a page means
  // moving both entries.
  const char* names[] = {"tsData", "tsResult", "tsGraph", "tsProcess", "tsRules"};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(pages->tabText(i), captions[i]);
    EXPECT_EQ(pages->widget(i)->objectName(), QString::fromLatin1(names[i]));
  }
  EXPECT_EQ(CurrentPage(), Find<QWidget>("tsData"));

  // Line edits and combo boxes share one table because Text reads either kind.
  const struct {
    const char* name;
    const char* text;
  } texts[] = {{"edKobj", "1.23"},      {"edTobj", "145"},
               {"edDelay", "15"},       {"edKp", "5.5"},
               {"edTp", "100"},         {"cbAlfa", "3"},
               {"cbPeriod", "0.5"},     {"cbStopTime", "300"},
               {"cbStep", "10"},        {"cbMethod", "Метод сліпого пошуку"},
               {"cbAccuracy", "1.0E-3"}};
  for (const auto& t : texts) EXPECT_EQ(Text(t.name), QString::fromUtf8(t.text)) << t.name;
  EXPECT_EQ(Items(Find<QComboBox>("cbAlfa")), (QStringList{"1", "2", "3", "4", "5"}));
  EXPECT_EQ(Items(Find<QComboBox>("cbPeriod")), (QStringList{"0.01", "0.05", "0.1", "0.5", "1", "5"}));
  EXPECT_EQ(Items(Find<QComboBox>("cbStopTime")), (QStringList{"100", "200", "300", "500", "1000"}));
  EXPECT_EQ(Items(Find<QComboBox>("cbStep")), (QStringList{"0.005", "0.01", "0.05", "0.1", "0.5", "1", "5", "10"}));
  EXPECT_EQ(Items(Find<QComboBox>("cbMethod")), (QStringList{"Метод сліпого пошуку", "Симплексний метод оптимізації"}));
  EXPECT_EQ(Items(Find<QComboBox>("cbAccuracy")),
            (QStringList{"1.0E-1", "1.0E-2", "1.0E-3", "1.0E-4", "1.0E-5", "1.0E-6", "1.0E-7", "1.0E-8"}));
  for (const char* editable : {"cbAlfa", "cbPeriod", "cbStopTime", "cbStep"})
    EXPECT_TRUE(Find<QComboBox>(editable)->isEditable()) << editable;
  EXPECT_FALSE(Find<QComboBox>("cbMethod")->isEditable());
  EXPECT_FALSE(Find<QComboBox>("cbAccuracy")->isEditable());
  EXPECT_TRUE(Find<QRadioButton>("rbByZ")->isChecked());
  EXPECT_EQ(Find<QRadioButton>("rbByZ")->text(), QStringLiteral("Завдання-вихід"));
  EXPECT_EQ(Find<QRadioButton>("rbByV")->text(), QStringLiteral("Збурення-вихід"));
  EXPECT_EQ(Find<QGroupBox>("gbObject")->title(), QStringLiteral(" Об'єкт "));
  EXPECT_EQ(Find<QGroupBox>("GroupBox1")->title(), QStringLiteral(" Регулятор "));
  EXPECT_EQ(Find<QLabel>("Label1")->text(), QStringLiteral("Початкові значня:"));
  EXPECT_EQ(Find<QLabel>("lblStep")->text(), QStringLiteral("Початковий крок пошуку:"));
  EXPECT_EQ(Find<QToolButton>("SpeedButton1")->text(), QStringLiteral("Підібрати"));
  EXPECT_EQ(Find<QToolButton>("SpeedButton1")->toolTip(), QStringLiteral("Розрахувати за інженерною методикою"));
  EXPECT_EQ(Find<QPushButton>("btnCalc")->text(), QStringLiteral("Розрахувати"));
  EXPECT_FALSE(Find<QProgressBar>("pbProgress")->isVisible());
  EXPECT_FALSE(Find<QToolButton>("sbDrawGraph")->isEnabled());
  // The L suffix matters: 0.001 has no exact binary form, so where long double is wider than
  // double a plain 1e-3 would compare unequal.
  EXPECT_EQ(window->Settings().accuracy, 1e-3L);
  // Three decimals go with the accuracy 1.0E-3; the engineering rule's test shows eight for
  // 1.0E-8.
  EXPECT_EQ(window->Settings().numberFormat, "0.000");
  EXPECT_EQ(window->Settings().maxIterations, 10000);
  EXPECT_FALSE(window->HasResult());
}

TEST_F(TunivarWindowTest, MenuCaptionsShortcutsAndHiddenItems) {
  QStringList top;
  // Hidden entries are skipped here, while the Captions lists below keep them with a "(hidden)"
  // mark and show separators as "-".
  for (QAction* action : window->menuBar()->actions())
    if (action->isVisible()) top << action->text();
  EXPECT_EQ(top, (QStringList{"Файл", "Налаштування", "Оновити початкові значення", "Допомога"}));
  EXPECT_EQ(Captions(Find<QMenu>("miFile")),
            (QStringList{"Зберегти результат...", "Експорт результату...", "Зберегти графік...", "-",
                         "Завантажити дані...", "Зберегти дані..."}));
  EXPECT_EQ(Captions(Find<QMenu>("miSettings")),
            (QStringList{"Підгоняти графік траекторії автоматично", "Показувати лінії рівня", "Перегляд за ітераціями",
                         "Правила налаштування на траєкторії", "Перехідні процеси за правилами",
                         "Запит на збереження результату", "-", "Пріорітет процесу", "Max кількість ітерацій", "-",
                         "Порівнювати запуски", "Очистити порівняння", "Порівняти методи"}));
  EXPECT_EQ(Captions(Find<QMenu>("N1")),
            (QStringList{"Високий", "Вище середнього (hidden)", "Середній", "Нижче середнього (hidden)", "Низький"}));
  EXPECT_EQ(Captions(Find<QMenu>("miMax")),
            (QStringList{"500", "1 000", "2 500", "5 000", "10 000", "25 000", "50 000", "100 000", "250 000"}));
  EXPECT_EQ(Captions(Find<QMenu>("miHelp")), (QStringList{"Инструкция... (hidden)", "- (hidden)", "Про програму..."}));
  EXPECT_TRUE(Find<QAction>("N10000")->isChecked());
  EXPECT_TRUE(Find<QAction>("miNormalPriority")->isChecked());
  EXPECT_TRUE(Find<QAction>("miAutoScale")->isChecked());
  EXPECT_TRUE(Find<QAction>("miLevelLines")->isChecked());
  EXPECT_FALSE(Find<QAction>("miAutoSave")->isChecked());
  EXPECT_FALSE(Find<QAction>("miCopy")->isEnabled());
  EXPECT_EQ(Find<QAction>("miSaveResult")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_R));
  EXPECT_EQ(Find<QAction>("miLoad")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
  EXPECT_EQ(Find<QAction>("miSave")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
  EXPECT_EQ(Find<QAction>("miCompareMethods")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_M));
  EXPECT_FALSE(Find<QAction>("miCompareRuns")->isChecked());
  EXPECT_FALSE(Find<QAction>("miClearComparison")->isEnabled());
}

// A field left with a text that is not a number: the box, the old number
// kept, the text as typed.
TEST_F(TunivarWindowTest, TheExitChecksKeepTheOldNumberAndTheTypedText) {
  // One row serves both kinds of field: a member pointer for the floating point ones, nullptr for
  // the integer exponent, which is read and reported differently.
  struct Case {
    const char* field;
    const char* text;
    double looptuner::TuningTask::*number;  // nullptr: Alfa
    double expected;                        // after a text that is a number
  };
  // The checks ask only whether the text is a number, not whether it suits a plant: a delay of -3
  // is stored. For the exponent, 65539 = 65536 + 3 leaves 3.
  const Case cases[] = {
      {"edKobj", "2.5", &looptuner::TuningTask::Kobj, 2.5},
      {"edTobj", "1e2", &looptuner::TuningTask::Tobj, 100},
      {"edDelay", "-3", &looptuner::TuningTask::Delay, -3},
      {"edKp", "0.25", &looptuner::TuningTask::Kp, 0.25},
      {"edTp", "77", &looptuner::TuningTask::Tp, 77},
      {"cbPeriod", "0.05", &looptuner::TuningTask::dT, 0.05},
      {"cbStopTime", "200", &looptuner::TuningTask::StopTime, 200},
      {"cbAlfa", "65539", nullptr, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    // Cleared for each field so that the count of one below belongs to this field's bad text
    // alone.
    dialogs.messages.clear();
    Type(c.field, c.text);
    Find<QComboBox>("cbMethod")->setFocus();  // leaves the field
    // Reads the task anew at each call, so the same expression serves before and after the
    // rejected text.
    auto number = [&] { return c.number ? window->Task().*c.number : static_cast<double>(window->Task().Alfa); };
    EXPECT_EQ(number(), c.expected);
    EXPECT_TRUE(dialogs.messages.empty());
    // The decimal separator is the point, so a comma makes the text invalid for the floating point
    // fields as well as for the integer one.
    Type(c.field, "1,5");
    Find<QComboBox>("cbMethod")->setFocus();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].caption, QStringLiteral("Tunivar"));
    EXPECT_EQ(dialogs.messages[0].icon, ui::MessageIcon::Error);
    EXPECT_EQ(dialogs.messages[0].text, c.number ? QStringLiteral("'1,5' is not a valid floating point value")
                                                 : QStringLiteral("'1,5' is not a valid integer value"));
    EXPECT_EQ(number(), c.expected) << "the old number stays";
    EXPECT_EQ(Text(c.field), QStringLiteral("1,5")) << "the text stays as typed";
  }
  // The exponent keeps the low 16 bits of its integer.
  for (const auto& [text, alfa] : {std::pair{"-32769", 32767}, std::pair{"32768", -32768}, std::pair{"-2", -2}}) {
    // Worked out modulo 65536 into the signed 16-bit range: -32769 + 65536 = 32767, 32768 - 65536
    // = -32768, and -2 already fits.
    Type("cbAlfa", text);
    Find<QComboBox>("cbMethod")->setFocus();
    EXPECT_EQ(window->Task().Alfa, alfa) << text;
  }
  // The step's check sets the search's step.
  Type("cbStep", "0.5");
  Find<QComboBox>("cbMethod")->setFocus();
  EXPECT_EQ(window->Settings().step, 0.5L);
}

TEST_F(TunivarWindowTest, AClickOnTheCalculateButtonWhoseExitCheckFailsShowsOneBoxAndRunsNothing) {
  Type("edKobj", "1,23");
  // A real mouse click is needed, not btnCalcClick: the press takes the focus from edKobj, so the
  // exit check and the button's own action meet in one user action, which must give a single box.
  QTest::mouseClick(Find<QPushButton>("btnCalc"), Qt::LeftButton);
  // Lets posted events run before the count, so that a second box or a run started late would
  // still be seen.
  QCoreApplication::processEvents();
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("'1,23' is not a valid floating point value"));
  EXPECT_TRUE(Log().empty());
  EXPECT_FALSE(window->Running());
  EXPECT_TRUE(Find<QWidget>("tsData")->isEnabled());
  EXPECT_EQ(CurrentPage(), Find<QWidget>("tsData"));
  EXPECT_FALSE(Find<QToolButton>("sbDrawGraph")->isEnabled()) << "no run has ended";
  EXPECT_FALSE(Find<QPushButton>("btnCalc")->isDown());
  // The same from the keyboard: leaving the field is one action, the press
  // another.
  Type("edKobj", "x");
  // The messages are not cleared, so the counts go on from the one above: leaving the field makes
  // two, and the key press, which reads the bad text again, makes three.
  Find<QPushButton>("btnCalc")->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(dialogs.messages.size(), 2u);
  QTest::keyClick(Find<QPushButton>("btnCalc"), Qt::Key_Space);
  EXPECT_EQ(dialogs.messages.size(), 3u);
  EXPECT_TRUE(Log().empty());
}

// Real keys into each editable box: a text that begins an item of the list
// stays as typed when the box is left, and the run reads that text.
TEST_F(TunivarWindowTest, EditableBoxesKeepTheTextTyped) {
  // Texts such as "0.0" and "10" begin longer items (0.01, 100), which a combo box's inline
  // completion could put in place of what was typed.
  const struct {
    const char* box;
    const char* typed;  // the beginning of an item of its list
  } cases[] = {{"cbAlfa", "2"}, {"cbPeriod", "0.0"}, {"cbStopTime", "10"}, {"cbStep", "0.0"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.box);
    auto* combo = Find<QComboBox>(c.box);
    combo->setFocus();
    // Selecting everything makes the first key replace the old text instead of adding to it.
    combo->lineEdit()->selectAll();
    // Keys go to the window, not to the box, so they reach the focused widget by the route real
    // keys take, and Tab then moves the focus on.
    for (const char key : std::string(c.typed)) QTest::keyClick(window->windowHandle(), key);
    QTest::keyClick(window->windowHandle(), Qt::Key_Tab);
    EXPECT_EQ(combo->currentText(), QString::fromLatin1(c.typed));
  }
}

TEST_F(TunivarWindowTest, TheEngineeringRuleWritesTheStartSetting) {
  Find<QToolButton>("SpeedButton1")->click();
  EXPECT_EQ(Text("edKp"), QStringLiteral("5.501"));
  EXPECT_EQ(Text("edTp"), QStringLiteral("101.500"));
  ChooseAccuracy(7);
  Find<QToolButton>("SpeedButton1")->click();
  EXPECT_EQ(Text("edKp"), QStringLiteral("5.50135501"));
  EXPECT_EQ(Text("edTp"), QStringLiteral("101.50000000"));
  EXPECT_TRUE(dialogs.messages.empty());

  // A plant the rule cannot divide by, or a field that is no number: the
  // report, and the two texts as they were.
  for (const char* kobj : {"0", "abc"}) {
    dialogs.messages.clear();
    Type("edKobj", kobj);
    Find<QToolButton>("SpeedButton1")->click();
    ASSERT_EQ(dialogs.messages.size(), 1u) << kobj;
    EXPECT_EQ(dialogs.messages[0].text, std::string(kobj) == "0"
                                            ? QStringLiteral("Floating point division by zero")
                                            : QStringLiteral("'abc' is not a valid floating point value"));
    // Still the eight-decimal text from the last successful click, so a failed calculation has
    // written nothing over it.
    EXPECT_EQ(Text("edKp"), QStringLiteral("5.50135501"));
  }
}

TEST_F(TunivarWindowTest, ThePlotButtonsShowFrom760PixelsExceptRightAfterARun) {
  ShowPage("tsGraph");
  auto* draw = Find<QToolButton>("sbDrawGraph");
  auto* zoom = Find<QToolButton>("sbZoomGraph");
  // On a narrow window a run starts with the buttons hidden and ends with
  // them shown.
  bool hiddenDuringRun = false;
  // Must be queued before Run, which returns only after the run. It asks isHidden, the buttons'
  // own state, because isVisible would also be false whenever their page is not the one shown.
  // Should the timer not fire in time, the flag stays false and the test fails.
  QTimer::singleShot(0, window.get(), [&] { hiddenDuringRun = draw->isHidden() && zoom->isHidden(); });
  Run(5);
  EXPECT_TRUE(hiddenDuringRun);
  EXPECT_TRUE(draw->isVisible());
  EXPECT_TRUE(zoom->isVisible());
  EXPECT_TRUE(draw->isEnabled());
  // 759 and 760 are the two sides of the limit; the resize alone has to switch the buttons, with
  // no change of page.
  window->resize(759, 475);
  EXPECT_FALSE(draw->isVisible());
  EXPECT_FALSE(zoom->isVisible());
  window->resize(760, 475);
  EXPECT_TRUE(draw->isVisible());
  EXPECT_TRUE(zoom->isVisible());
  ShowPage("tsProcess");
  EXPECT_FALSE(draw->isVisible());
  ShowPage("tsGraph");
  EXPECT_TRUE(draw->isVisible());
  // Goes below the limit again, then leaves the page and returns: only the end of a run shows the
  // buttons on a narrow window, not a visit.
  window->resize(759, 475);
  ShowPage("tsData");
  ShowPage("tsGraph");
  EXPECT_FALSE(draw->isVisible()) << "a visit below 760 pixels leaves them hidden";
}

TEST_F(TunivarWindowTest, PlusAndMinusZoomTheTrajectoryAboutTheOrigin) {
  Run(5);
  ShowPage("tsGraph");
  for (const auto& [name, text] :
       {std::pair{"edMinX", "-1"}, std::pair{"edMaxX", "1"}, std::pair{"edMinY", "-1"}, std::pair{"edMaxY", "1"}})
    Find<QLineEdit>(name)->setText(text);
  // Setting the texts does not redraw; the button takes the four bounds into the view, which the
  // next line makes sure of before any zooming.
  Find<QToolButton>("sbDrawGraph")->click();
  ASSERT_EQ(Graph()->View().maxX, 1);
  // The focus must lie outside the bound edits, or the key would be typed into one of them.
  Find<QPushButton>("btnNullsizeButton")->setFocus();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Plus);
  // One step divides by 1.1: 1 / 1.1 = 0.909090909090909. Minus multiplies by 1.1 again and
  // returns to 1, written with three decimals.
  EXPECT_EQ(Text("edMinX"), QStringLiteral("-0.909090909090909"));
  EXPECT_EQ(Text("edMaxY"), QStringLiteral("0.909090909090909"));
  // A tolerance is used because 1 / 1.1 has no exact binary value and the text is cut to 15
  // digits.
  EXPECT_NEAR(static_cast<double>(Graph()->View().maxX), 0.909090909090909, 1e-12) << "and drawn";
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Minus);
  EXPECT_EQ(Text("edMaxX"), QStringLiteral("1.000")) << "minus writes with the accuracy's decimals";
  EXPECT_EQ(Text("edMinY"), QStringLiteral("-1.000"));
  // In a bound edit the key is the edit's.
  auto* edit = Find<QLineEdit>("edMaxX");
  edit->setFocus();
  // Puts the cursor behind the last character without selecting, so the plus is appended to
  // "1.000" rather than replacing it.
  edit->end(false);
  QTest::keyClick(edit, Qt::Key_Plus);
  EXPECT_EQ(edit->text(), QStringLiteral("1.000+"));
  // On another page, nothing.
  ShowPage("tsProcess");
  Find<QPushButton>("btnCalc")->setFocus();
  const QString before = Text("edMinX");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Plus);
  EXPECT_EQ(Text("edMinX"), before);
}

// Tunivar has no window-wide Enter: in a bound edit it confirms the bound
// (the focus goes to the catcher, which redraws), elsewhere it runs nothing.
TEST_F(TunivarWindowTest, EnterKeepsItsMeaningInTheBoundEditsOnly) {
  Run(5);
  const std::vector<std::string> log = Log();
  QTest::keyClick(Find<QLineEdit>("edKobj"), Qt::Key_Return);
  ShowPage("tsGraph");
  auto* edit = Find<QLineEdit>("edMaxX");
  edit->setFocus();
  // Without the selection the 6 would be added to the bound left by the run instead of becoming
  // the whole text.
  edit->selectAll();
  QTest::keyClicks(edit, "6");
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_EQ(Log(), log) << "no run";
  EXPECT_TRUE(Find<QPushButton>("btnNullsizeButton")->hasFocus());
  EXPECT_EQ(Graph()->View().maxX, 6) << "the typed bound is drawn";
  EXPECT_FALSE(Graph()->PlotStale());
}

TEST_F(TunivarWindowTest, TheTransientReadoutUsesTheTrajectorysLabels) {
  Run(5);
  ShowPage("tsProcess");
  auto* image = Process()->imgProcess;
  QTest::mouseMove(image, QPoint(200, 100));
  // Calls the handler directly as well, so the read-out does not depend on the platform delivering
  // the simulated mouse move.
  Process()->imgProcessMouseMove(200, 100);
  auto* x = Find<QLabel>("lblX1");
  auto* y = Find<QLabel>("lblX2");
  EXPECT_TRUE(x->isVisible());
  EXPECT_TRUE(x->text().startsWith(QStringLiteral("t = ")));
  EXPECT_TRUE(y->text().startsWith(QStringLiteral("y = ")));
  // Everything after the first point is the decimal part: three digits, as the default accuracy's
  // format 0.000 gives.
  EXPECT_EQ(x->text().section('.', 1).size(), 3);
  EXPECT_TRUE(Find<QTimer>("HideXTimer")->isActive());
  Process()->imgProcessMouseMove(30, 100);  // left of the plot area
  EXPECT_FALSE(x->isVisible());
  // Leaving the page must also stop the timer that was active while the read-out showed.
  ShowPage("tsData");
  EXPECT_FALSE(Find<QTimer>("HideXTimer")->isActive());
}

}  // namespace
}  // namespace veltrane::testing
