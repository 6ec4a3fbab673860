// SPDX-License-Identifier: GPL-3.0-or-later
// The tuning rules in Tunivar's window: the settings comparison page (its
// rows and marks for the default task, the copy, a rule's row written into
// the start fields, the optimum after a run, the message of inputs it cannot
// use), the rules' markers on the trajectory and their responses on the
// transient page.
#include <QClipboard>
#include <QTableWidget>

#include "looptuner/setting_comparison.h"
#include "looptuner/tunivar_methods.h"
#include "looptuner/window/tunivar_rule_marks.h"
#include "shell/core/numtext.h"
#include "shell/frame/marked_table_page.h"
#include "tunivar_fixture.h"

namespace veltrane::testing {
namespace {

using looptuner::CompareSettings;
using looptuner::ControllerSetting;
using looptuner::TuningRule;

// Drives the settings comparison page, the rule markers and the rule responses through the
// window's own fields, menu items and simulated mouse and keys. Expected tables come from
// CompareSettings, fed either with the task read back from the page's texts or, after a run, with
// the window's task and its optimum, and are compared with the cells shown. Order matters: a
// hidden page keeps its old table, so a changed input is followed by ShowPage before the cells are
// read. The marker and response tests work on pictures instead, counting pixels of a rule's colour
// and comparing whole images before and after a menu item is toggled.
class TunivarRulesTest : public TunivarWindowTest {
 protected:
  frame::MarkedTablePage* Page() const { return window->findChild<frame::MarkedTablePage*>("pnlRules"); }
  QTableWidget* View() const { return Page()->View(); }
  // A cell without an item reads as an empty string, so checks for an empty cell pass both for a
  // missing item and for an item with no text.
  QString Cell(int row, int column) const {
    const QTableWidgetItem* item = View()->item(row, column);
    return item != nullptr ? item->text() : QString();
  }
  // The press and release come first because Qt's item views report a double click only on the
  // index pressed before it; without them the event would be handled as a plain press. The events
  // go to the viewport, whose coordinates visualItemRect returns. The row must have an item in
  // column 0.
  void DoubleClickRow(int row) {
    const QPoint cell = View()->visualItemRect(View()->item(row, 0)).center();
    QTest::mousePress(View()->viewport(), Qt::LeftButton, {}, cell);
    QTest::mouseRelease(View()->viewport(), Qt::LeftButton, {}, cell);
    QTest::mouseDClick(View()->viewport(), Qt::LeftButton, {}, cell);
  }
  // The task as the page's texts give it.
  looptuner::TuningTask TaskOfPage() const {
    // The texts go through ReadTask, so the expected values follow what is typed now, whereas
    // window->Task() holds the inputs of the last run.
    looptuner::TuningTask task;
    looptuner::InputPage page;
    page.task.Kobj = Text("edKobj").toStdString();
    page.task.Tobj = Text("edTobj").toStdString();
    page.task.Delay = Text("edDelay").toStdString();
    page.task.Kp = Text("edKp").toStdString();
    page.task.Tp = Text("edTp").toStdString();
    page.task.Alfa = Text("cbAlfa").toStdString();
    page.task.dT = Text("cbPeriod").toStdString();
    page.task.StopTime = Text("cbStopTime").toStdString();
    page.task.setpointChannel = Find<QRadioButton>("rbByZ")->isChecked();
    looptuner::ReadTask(page.task, task);
    return task;
  }
  // The rows' first cells.
  QStringList Names() const {
    QStringList names;
    for (int r = 0; r < View()->rowCount(); ++r) names << Cell(r, 0);
    return names;
  }
};

TEST_F(TunivarRulesTest, TheDefaultTaskShowsTheStartAndEveryRuleWithEachColumnsBestInBold) {
  ShowPage("tsRules");
  ASSERT_NE(Page(), nullptr);
  ASSERT_FALSE(Page()->ShowsMessage());
  // No run has happened yet, so there is no optimum to pass and the table is the start row plus
  // one row for each rule.
  const looptuner::SettingsComparison expected = CompareSettings(TaskOfPage(), std::nullopt);
  ASSERT_EQ(expected.rows.size(), 1 + std::size(looptuner::kAllTuningRules));
  ASSERT_EQ(View()->rowCount(), static_cast<int>(expected.rows.size()));
  ASSERT_EQ(View()->columnCount(), 1 + static_cast<int>(std::size(looptuner::kAllSettingColumns)));
  EXPECT_EQ(View()->horizontalHeaderItem(1)->text(), QStringLiteral("Kp"));
  for (int r = 0; r < View()->rowCount(); ++r) {
    const looptuner::SettingRow& row = expected.rows[static_cast<std::size_t>(r)];
    SCOPED_TRACE(row.id);
    EXPECT_EQ(Cell(r, 0), QString::fromStdString(row.name));
    ASSERT_TRUE(row.setting) << "every rule has a setting for the default plant";
    for (std::size_t c = 0; c < std::size(looptuner::kAllSettingColumns); ++c) {
      const looptuner::SettingColumn column = looptuner::kAllSettingColumns[c];
      // Column 0 holds the row's name, so the setting column with index 0 is shown in table column
      // 1, and so on.
      const int shown = static_cast<int>(c) + 1;
      EXPECT_EQ(Cell(r, shown), QString::fromStdString(looptuner::FigureText(looptuner::CellOf(row, column))));
      // Best gives a row index or nothing. With a best of 2 the cell is bold in row 2 and plain in
      // the others; a column that ranks nothing must have no bold cell at all.
      const std::optional<int> best = expected.Best(column);
      EXPECT_EQ(View()->item(r, shown)->font().bold(), best && *best == r) << "column " << shown;
    }
  }
  // The start row is the typed setting; the rules follow in their order.
  EXPECT_EQ(expected.rows[0].id, "start");
  // The exact comparison is sound because 5.5 has an exact binary representation.
  EXPECT_EQ(expected.rows[0].setting->Kp, 5.5);
  EXPECT_EQ(expected.rows[1].id, looptuner::RuleId(TuningRule::kEngineering));
  // Each column that ranks has its one best, in bold.
  for (const auto column : {looptuner::SettingColumn::kI, looptuner::SettingColumn::kIae, looptuner::SettingColumn::kMs,
                            looptuner::SettingColumn::kPhase}) {
    // The loop above would also pass if no column had a best and no cell were bold; this rules
    // that out for these four.
    EXPECT_TRUE(expected.Best(column).has_value()) << static_cast<int>(column);
  }
  // The note says where the figures and the margins come from.
  EXPECT_TRUE(Page()->Note()->text().contains(QStringLiteral("дискретною моделлю")));
  EXPECT_TRUE(Page()->Note()->text().contains(QStringLiteral("неперервним контуром")));
}

TEST_F(TunivarRulesTest, OnTheDisturbanceChannelRiseAndOvershootAreEmpty) {
  Find<QRadioButton>("rbByV")->setChecked(true);
  ShowPage("tsRules");
  ASSERT_FALSE(Page()->ShowsMessage());
  // Without a row the loop below would check nothing and still pass.
  ASSERT_GT(View()->rowCount(), 0);
  for (int r = 0; r < View()->rowCount(); ++r) {
    // The enumerator's value serves as the column's position, so this relies on the enumerators
    // being in the order of kAllSettingColumns.
    EXPECT_EQ(Cell(r, 1 + static_cast<int>(looptuner::SettingColumn::kRise)), QString()) << r;
    EXPECT_EQ(Cell(r, 1 + static_cast<int>(looptuner::SettingColumn::kOvershoot)), QString()) << r;
    // A filled IAE cell shows that the row was computed, so the two empty cells belong to their
    // columns and not to a row without figures.
    EXPECT_FALSE(Cell(r, 1 + static_cast<int>(looptuner::SettingColumn::kIae)).isEmpty()) << r;
  }
}

TEST_F(TunivarRulesTest, CtrlCCopiesTheTablesTextWhileTheTableHasTheFocus) {
  ShowPage("tsRules");
  // Text left on the clipboard by something else must not be able to satisfy the comparison below.
  QApplication::clipboard()->clear();
  View()->setFocus();
  // One cell is current, yet the whole table's text is expected: the copy does not depend on the
  // selection.
  View()->setCurrentCell(2, 3);
  QTest::keyClick(View(), Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(),
            looptuner::ComparisonText(CompareSettings(TaskOfPage(), std::nullopt)));
}

TEST_F(TunivarRulesTest, ADoubleClickOnARulesRowWritesItsSettingIntoTheStartFields) {
  ShowPage("tsRules");
  // Taken once, before any double click. The rules' rows stay valid while the start fields change
  // below, because a rule's setting depends on the plant and its delay and not on the typed Kp and
  // Tp.
  const looptuner::SettingsComparison table = CompareSettings(TaskOfPage(), std::nullopt);
  // The start row writes nothing.
  DoubleClickRow(0);
  // The unformatted text matters here: writing the start row's own setting in the run's format
  // would turn 5.5 into 5.500 and fail this check.
  EXPECT_EQ(Text("edKp"), QStringLiteral("5.5"));
  // The start row is computed from the text in the field, so the expected figure takes the same
  // way: the setting is rounded to three decimals, read back as a number and then formatted. Using
  // the unrounded setting could differ in the digits shown.
  EXPECT_EQ(Text("edTp"), QStringLiteral("100"));
  // Each rule's setting, in the run's number format, as «Підібрати» writes.
  for (int r = 1; r < static_cast<int>(table.rows.size()); ++r) {
    const looptuner::SettingRow& row = table.rows[static_cast<std::size_t>(r)];
    SCOPED_TRACE(row.id);
    DoubleClickRow(r);
    EXPECT_EQ(Text("edKp").toStdString(), FormatPattern(row.setting->Kp, "0.000"));
    EXPECT_EQ(Text("edTp").toStdString(), FormatPattern(row.setting->Tp, "0.000"));
    // The start row follows at once: the page is shown.
    EXPECT_EQ(Page()->Table().rows[0].cells[1], QString::fromStdString(looptuner::FigureText(looptuner::Figure::Number(
                                                    looptuner::TaskNumber(FormatPattern(row.setting->Kp, "0.000"))))));
  }
  // The engineering rule's row writes what «Підібрати» writes.
  DoubleClickRow(1);
  const QString Kp = Text("edKp"), Tp = Text("edTp");
  Find<QToolButton>("SpeedButton1")->click();
  EXPECT_EQ(Text("edKp"), Kp);
  EXPECT_EQ(Text("edTp"), Tp);
  // The accuracy's decimals.
  ChooseAccuracy(5);
  // Leaving the page and showing it again lets it take up the new accuracy before the next double
  // click.
  ShowPage("tsData");
  ShowPage("tsRules");
  DoubleClickRow(2);
  // The accuracy changes the number of decimals written, from three to six, and not the setting
  // itself, so the table taken at the start still gives the expected value.
  EXPECT_EQ(Text("edKp").toStdString(), FormatPattern(table.rows[2].setting->Kp, "0.000000"));
  // And the run reads them as typed.
  ChooseMethod(looptuner::kSimplexItem);
  Run(3);
  EXPECT_EQ(window->Task().Kp, looptuner::TaskNumber(Text("edKp").toStdString()));
  EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(TunivarRulesTest, AfterARunTheOptimumRowFollowsTheStartAndItsRowWritesNothing) {
  ShowPage("tsRules");
  // The row count without an optimum, against which the one added row is measured.
  const int before = View()->rowCount();
  ChooseMethod(looptuner::kSimplexItem);
  Run(11);
  ASSERT_TRUE(window->HasResult());
  ShowPage("tsRules");
  ASSERT_EQ(View()->rowCount(), before + 1);
  const looptuner::TuningTask task = window->Task();
  // The window's task carries the optimum found by the run in KpOpt and TpOpt; passing it makes
  // CompareSettings insert a row at index 1 and move the rules down by one.
  const looptuner::SettingsComparison expected = CompareSettings(task, ControllerSetting{task.KpOpt, task.TpOpt});
  EXPECT_EQ(expected.rows[1].id, "optimum");
  EXPECT_EQ(Cell(1, 0), QString::fromStdString(expected.rows[1].name));
  EXPECT_EQ(Cell(1, 1), QString::fromStdString(looptuner::FigureText(looptuner::Figure::Number(task.KpOpt))));
  // The optimum minimises the criterion among the rows.
  EXPECT_EQ(expected.Best(looptuner::SettingColumn::kI), std::optional<int>(1));
  EXPECT_TRUE(View()->item(1, 1 + static_cast<int>(looptuner::SettingColumn::kI))->font().bold());
  // Before the run, row 1 was the engineering rule and a double click on it would have written its
  // setting. The unchanged fields show that what a row writes depends on its kind and not on its
  // position.
  DoubleClickRow(1);
  EXPECT_EQ(Text("edKp"), QStringLiteral("5.5"));
  EXPECT_EQ(Text("edTp"), QStringLiteral("100"));
}

TEST_F(TunivarRulesTest, TheTableIsComputedWhenThePageIsShownAfterAChangeNotAtEachKeystroke) {
  ShowPage("tsRules");
  ShowPage("tsData");
  Type("edKp", "7");
  Type("edTp", "80");
  // Reads the hidden page's stored table directly. The figure is still that of the initial 5.5,
  // although the field already holds 7.
  EXPECT_EQ(Page()->Table().rows[0].cells[1], QStringLiteral("5.500")) << "the page not shown meanwhile";
  ShowPage("tsRules");
  EXPECT_EQ(Page()->Table().rows[0].cells[1],
            QString::fromStdString(looptuner::FigureText(looptuner::Figure::Number(7))));
}

TEST_F(TunivarRulesTest, InputsItCannotUseShowTheirMessageInPlaceOfTheTable) {
  Type("edDelay", "abc");
  ShowPage("tsRules");
  ASSERT_TRUE(Page()->ShowsMessage());
  EXPECT_TRUE(Page()->Message()->text().contains(QStringLiteral("'abc' is not a valid floating point value")))
      << Page()->Message()->text().toStdString();
  // Copying gives nothing; the window stays usable.
  QApplication::clipboard()->setText("kept");
  // The copy below is called directly, so the check does not depend on where the keyboard focus
  // ends up while the message stands in the table's place.
  View()->setFocus();
  Page()->CopyTable();
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("kept"));
  ShowPage("tsData");
  // A usable delay must bring the table back without reopening the window.
  Type("edDelay", "15");
  ShowPage("tsRules");
  EXPECT_FALSE(Page()->ShowsMessage());
  EXPECT_GT(View()->rowCount(), 0);
}

// The run here comes from LongRunTest, so the page lookup is repeated instead of inherited from
// TunivarRulesTest.
class TunivarRulesDuringARunTest : public LongRunTest {
 protected:
  frame::MarkedTablePage* Page() const { return window->findChild<frame::MarkedTablePage*>("pnlRules"); }
};

TEST_F(TunivarRulesDuringARunTest, ADoubleClickDuringARunWritesNothingIntoTheRunsInputs) {
  ShowPage("tsRules");
  QTableWidget* view = Page()->View();
  // Row 2 is clicked during the run; without it item(2, 0) would be null.
  ASSERT_GT(view->rowCount(), 2);
  DuringTheRun([&] {
    // Row 2 is a rule's row, one that does write its setting when no run is going on, so unchanged
    // fields can be put down to the run.
    const QPoint cell = view->visualItemRect(view->item(2, 0)).center();
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, cell);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, cell);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell);
    EXPECT_EQ(Text("edKp"), QStringLiteral("5.5"));
    EXPECT_EQ(Text("edTp"), QStringLiteral("100"));
  });
  EXPECT_EQ(window->Task().Kp, 5.5);
}

TEST_F(TunivarRulesTest, ARuleWithoutASettingShowsItsReasonAcrossItsRow) {
  // With no delay none of the rules yields a setting, while the start row still has its typed one,
  // so the loop begins at row 1.
  Type("edDelay", "0");
  ShowPage("tsRules");
  ASSERT_FALSE(Page()->ShowsMessage());
  const looptuner::SettingsComparison expected = CompareSettings(TaskOfPage(), std::nullopt);
  for (int r = 1; r < View()->rowCount(); ++r) {
    const looptuner::SettingRow& row = expected.rows[static_cast<std::size_t>(r)];
    SCOPED_TRACE(row.id);
    ASSERT_FALSE(row.setting);
    EXPECT_EQ(Cell(r, 1), QString::fromStdString(row.reason));
    EXPECT_FALSE(row.reason.empty());
    // The reason starts in column 1 and spans all columns but the name's: in a table of 8 columns
    // the span would be 7.
    EXPECT_EQ(View()->columnSpan(r, 1), View()->columnCount() - 1);
    // Nothing to write.
    DoubleClickRow(r);
    EXPECT_EQ(Text("edKp"), QStringLiteral("5.5"));
  }
}

// The trajectory's picture without the level lines, which follow a time
// budget.
class TunivarRuleMarkersTest : public TunivarRulesTest {
 protected:
  // With the level lines off, two drawings of the same run can be compared pixel by pixel.
  TunivarRuleMarkersTest() { Find<QAction>("miLevelLines")->setChecked(false); }
  // Counts exact matches, so blended edge pixels are left out. QRect's bottom and right are the
  // last row and column inside it, hence the inclusive bounds. Parts of the box beyond the picture
  // are skipped, which lets a box around a point near the edge be passed as it is.
  int ColourCount(QRgb colour, QRect box) const {
    const QImage& picture = Graph()->Picture();
    int count = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
      for (int x = box.left(); x <= box.right(); ++x)
        if (picture.rect().contains(x, y) && picture.pixel(x, y) == colour) ++count;
    return count;
  }
};

TEST_F(TunivarRuleMarkersTest, TheRulesMarkersAreDrawnAtTheirSettingsOnlyWhenTheirItemIsChecked) {
  QAction* item = Find<QAction>("miRuleMarkers");
  EXPECT_FALSE(item->isChecked());
  ShowPage("tsGraph");
  ChooseMethod(looptuner::kSimplexItem);
  Run(11);
  const QImage without = Graph()->Picture().copy();
  const QRect all = without.rect();
  for (const TuningRule rule : looptuner::kAllTuningRules) {
    // The rules' colours must not occur in the plain picture; otherwise the counts after the
    // trigger would prove nothing about the markers.
    EXPECT_EQ(ColourCount(looptuner::RuleColour(rule), all), 0) << looptuner::RuleId(rule);
  }
  item->trigger();
  const looptuner::TuningTask task = window->Task();
  for (const TuningRule rule : looptuner::kAllTuningRules) {
    SCOPED_TRACE(looptuner::RuleId(rule));
    const looptuner::RuleSetting setting = looptuner::ApplyTuningRule(rule, task.Kobj, task.Tobj, task.Delay);
    ASSERT_TRUE(setting.setting);
    // The conversion may yield no coordinate, so both results are tested before they are
    // dereferenced.
    const std::optional<std::int64_t> x = plot::GraphX(Graph()->View(), setting.setting->Kp);
    const std::optional<std::int64_t> y = plot::GraphY(Graph()->View(), setting.setting->Tp);
    ASSERT_TRUE(x && y);
    // Inside the plot area (the fit holds them), the cross's pixels there.
    EXPECT_GE(*x, plot::kMarginLeft);
    EXPECT_LE(*x, without.width() - plot::kMarginRight);
    // The box covers columns x - 4 to x + 5 and rows y - 4 to y + 4. For a marker at (100, 60)
    // that is columns 96 to 105 and rows 56 to 64. Nine matching pixels are enough, so a marker
    // partly covered by other drawing can still pass.
    const QRect cross(static_cast<int>(*x) - 4, static_cast<int>(*y) - 4, 10, 9);
    EXPECT_GE(ColourCount(looptuner::RuleColour(rule), cross), 9);
  }
  // Off again: the picture without them.
  item->trigger();
  // Equality of whole images also catches a change of the axes, which a count of the markers'
  // colours would miss.
  EXPECT_EQ(Graph()->Picture(), without);
}

class TunivarRuleResponsesTest : public TunivarRulesTest {
 protected:
  TunivarRuleResponsesTest() { Find<QAction>("miLevelLines")->setChecked(false); }
  const QImage& Picture() const { return Process()->Picture(); }
  int ColourCount(QRgb colour) const {
    const QImage& picture = Picture();
    int count = 0;
    for (int y = 0; y < picture.height(); ++y)
      for (int x = 0; x < picture.width(); ++x)
        if (picture.pixel(x, y) == colour) ++count;
    return count;
  }
};

TEST_F(TunivarRuleResponsesTest, ACheckedRulesResponseIsDrawnInItsColourAndAllOffLeaveThePictureAsItWas) {
  ShowPage("tsProcess");
  ChooseMethod(looptuner::kSimplexItem);
  Run(11);
  // Picture() returns a reference to the plot's own image, which changes when a response is added,
  // so the comparison at the end needs a copy.
  const QImage specified = Picture().copy();
  const looptuner::ProcessView view = Process()->View();
  for (const TuningRule rule : looptuner::kAllTuningRules) {
    // The menu item's name is built from the rule's id, as in miRuleResponse_zn. The temporary
    // string lives until the end of the full expression, so c_str() stays valid during the lookup.
    EXPECT_FALSE(Find<QAction>(("miRuleResponse_" + std::string(looptuner::RuleId(rule))).c_str())->isChecked());
  }
  QAction* zn = Find<QAction>("miRuleResponse_zn");
  QAction* amigo = Find<QAction>("miRuleResponse_amigo");
  zn->trigger();
  amigo->trigger();
  ASSERT_EQ(Process()->Extras().size(), 2u);
  for (const auto& [rule, index] : {std::pair{TuningRule::kZieglerNichols, 0}, {TuningRule::kAmigo, 1}}) {
    SCOPED_TRACE(looptuner::RuleId(rule));
    const looptuner::ProcessPlot::DrawnExtra& extra = Process()->Extras()[static_cast<std::size_t>(index)];
    // A response has one value for each sample of the drawing, so it shares the time axis of the
    // two specified curves.
    ASSERT_EQ(extra.values.size(), Process()->LastDrawing().samples.size());
    EXPECT_EQ(extra.response.legend, QStringLiteral("—— ") + QString::fromUtf8(looptuner::RuleName(rule)));
    // A PI loop on the setpoint channel ends at the setpoint.
    EXPECT_NEAR(extra.values.back(), 1, 0.05);
    // Its curve in its colour, a column at least for most of the columns.
    EXPECT_GT(ColourCount(looptuner::RuleColour(rule)), static_cast<int>(extra.values.size()) / 2);
    // The value axis holds it.
    const looptuner::ProcessView widened = Process()->View();
    for (const double value : extra.values) {
      ASSERT_GE(value, widened.yMin);
      ASSERT_LE(value, widened.yMax);
    }
  }
  // The two specified curves are still there.
  EXPECT_GT(ColourCount(plot::kBlue), 100);
  EXPECT_GT(ColourCount(plot::kRed), 100);
  // All off: the specified picture bit for bit, its axes too.
  zn->trigger();
  amigo->trigger();
  EXPECT_TRUE(Process()->Extras().empty());
  EXPECT_EQ(Picture(), specified);
  // A response may widen the value axis; once the last one is gone the bounds must return to those
  // taken before.
  EXPECT_EQ(Process()->View().yMax, view.yMax);
  EXPECT_EQ(Process()->View().yMin, view.yMin);
}

TEST_F(TunivarRuleResponsesTest, ARuleWithoutASettingHasOnlyItsLegendSayingSo) {
  ShowPage("tsProcess");
  ChooseMethod(looptuner::kSimplexItem);
  Run(11);
  // No delay: the rules have nothing to say, the picture is drawn all the same.
  Type("edDelay", "0");
  // The run used a delay that was not zero, and the zero was typed afterwards. The missing setting
  // below therefore shows that the rule is applied to the fields as they stand now, not to the
  // finished run's task.
  Find<QAction>("miRuleResponse_zn")->trigger();
  // The rule keeps its entry although it has no curve, since the entry carries the legend line.
  ASSERT_EQ(Process()->Extras().size(), 1u);
  EXPECT_FALSE(Process()->Extras()[0].response.setting);
  EXPECT_TRUE(Process()->Extras()[0].values.empty());
  EXPECT_FALSE(Process()->ShowsFailure());
  // Its legend line, under the two, in its colour: only there.
  const QRgb colour = looptuner::RuleColour(TuningRule::kZieglerNichols);
  const QImage& picture = Picture();
  // Each pixel of the rule's colour goes to one of two counters: legend for the top 40 rows right
  // of the middle, elsewhere for the rest. In a picture 800 wide, (500, 20) counts as legend and
  // (300, 20) as elsewhere.
  int legend = 0, elsewhere = 0;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x)
      if (picture.pixel(x, y) == colour) ++(y < 40 && x > picture.width() / 2 ? legend : elsewhere);
  EXPECT_GT(legend, 0);
  // A single pixel outside the legend's corner would mean that something of a curve was drawn for
  // a rule without a setting.
  EXPECT_EQ(elsewhere, 0);
}

}  // namespace
}  // namespace veltrane::testing
