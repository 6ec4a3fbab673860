// SPDX-License-Identifier: GPL-3.0-or-later
// The interaction's parts alone: the gestures on a view with a plot played
// by the test, the bound edits and the focus catcher, the read-out, and the
// style the point options give.
#include "shell/plot/plot_interaction.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "shell/core/errors.h"
#include "shell/plot/bound_edits.h"
#include "shell/plot/cursor_readout.h"
#include "shell/plot/graph_image.h"
#include "shell/plot/point_options.h"
#include "shell/plot_math/plot_view.h"

namespace veltrane::plot::testing {
namespace {

// Plays the plot for the interaction: it draws nothing and keeps the arguments of each request, in
// order, for the tests to compare.
class RecordingPlot final : public PlotInteraction::Plot {
 public:
  bool Drawing() const override { return drawing; }
  void Draw(bool autoFit, bool reportFailure) override {
    // Recorded before the throw, so a drawing that fails still counts as asked for.
    draws.push_back({autoFit, reportFailure});
    if (failing) throw EConvertError("'x' is not a valid floating point value");
  }
  void OpenPictureMenu(const QPoint& globalPos) override { menus.push_back(globalPos); }
  long double Accuracy() const override { return 1e-3L; }
  std::string NumberFormat() const override { return "0.000"; }

  bool drawing = false;
  bool failing = false;                      // every drawing throws
  std::vector<std::pair<bool, bool>> draws;  // autoFit, reportFailure
  std::vector<QPoint> menus;                 // where the picture's menu opened
};

class PlotInteractionTest : public ::testing::Test {
 protected:
  // The view shows 0..10 by 0..10 on the 580 x 240 image: 50 and 20 pixels
  // per unit.
  void Make(InteractionConfig config) {
    // The bounds span 500 by 200 pixels, with 60 pixels left of them and 20 above. Pixel (160, 70)
    // is therefore x = (160 - 60) / 50 = 2 and y = 10 - (70 - 20) / 20 = 7.5; the tests' expected
    // values come from this.
    view.Frame({0, 10, 0, 10}, false);
    view.ScaleTo(580, 240);
    // Written without a number format, the bounds read "0" and "10". A later write in the plot's
    // format would read "0.000", so the texts also show whether anything was rewritten.
    edits->Write(view.Bounds());
    // A second Make replaces the interaction but keeps the recording plot, so draws and menus add
    // up over both.
    interaction = std::make_unique<PlotInteraction>(config, view,
                                                    PlotInteraction::Controls{image, *edits, *catcher, readout}, plot);
  }
  QStringList Texts() const {
    QStringList texts;
    for (const char* name : {"edMinX", "edMaxX", "edMinY", "edMaxY"})
      texts << page.findChild<QLineEdit*>(QString::fromLatin1(name))->text();
    return texts;
  }

  QWidget page;
  // Declared before image, which is constructed with it; members are initialised in the order of
  // declaration.
  QImage pixels;
  GraphImage image{pixels, &page};
  BoundEdits* edits = new BoundEdits(&page);
  // Like edits, created with page as its parent and not deleted here, whereas image and readout
  // are members and are destroyed before page.
  FocusCatcher* catcher = new FocusCatcher(&page);
  QWidget* underCursor = nullptr;
  CursorReadout readout{{QStringLiteral("x1 = "), QStringLiteral("x2 = ")}, [this] { return underCursor; }, &page};
  PlotView view;
  RecordingPlot plot;
  std::unique_ptr<PlotInteraction> interaction;

  // The same size as the view is scaled to in Make, so that widget pixels and view pixels agree.
  void SetUp() override { image.resize(580, 240); }
};

TEST_F(PlotInteractionTest, DuringADrawingTheMouseChangesNothing) {
  Make({});
  plot.drawing = true;
  for (const Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
    interaction->MouseDown(button, 160, 70);
    interaction->MouseMove(button, 260, 170);
    interaction->MouseUp(button, 260, 170);
  }
  // Still the unformatted texts of Make: the gestures did not even write the same bounds again.
  EXPECT_EQ(Texts(), (QStringList{"0", "10", "0", "10"}));
  EXPECT_TRUE(plot.draws.empty());
  EXPECT_TRUE(plot.menus.empty());
  EXPECT_TRUE(readout.LabelX()->isHidden());
  EXPECT_FALSE(interaction->Drag().panning || interaction->Drag().zooming || interaction->Drag().rightHeld);
  EXPECT_FALSE(image.Band());
}

// A band whose drawing fails: its bounds stay written, the failure goes no
// further and no message or menu follows.
TEST_F(PlotInteractionTest, AZoomThatCannotBeDrawnIsDroppedQuietly) {
  Make({});
  plot.failing = true;
  interaction->MouseDown(Qt::RightButton, 160, 70);
  interaction->MouseMove(Qt::RightButton, 260, 170);
  ASSERT_TRUE(image.Band());
  EXPECT_NO_THROW(interaction->MouseUp(Qt::RightButton, 260, 170));
  // Neither fitted nor reported: the drawing was asked for once, and its exception stopped inside
  // MouseUp.
  EXPECT_EQ(plot.draws, (std::vector<std::pair<bool, bool>>{{false, false}}));
  // Columns 160 and 260 are x = 2 and 4; rows 70 and 170 are y = 7.5 and 2.5, the lower row giving
  // the smaller bound.
  EXPECT_EQ(Texts(), (QStringList{"2.000", "4.000", "2.500", "7.500"}));
  EXPECT_TRUE(plot.menus.empty());
  EXPECT_FALSE(image.Band());
  EXPECT_FALSE(interaction->Drag().zooming);
}

TEST_F(PlotInteractionTest, OnlyARightClickOpensTheMenuAtItsPixel) {
  Make({});
  interaction->MouseDown(Qt::RightButton, 200, 100);
  interaction->MouseUp(Qt::RightButton, 200, 100);
  EXPECT_EQ(plot.menus, (std::vector<QPoint>{image.mapToGlobal(QPoint(200, 100))}));
  // A right drag down one column zooms nothing, and is no click either.
  interaction->MouseDown(Qt::RightButton, 160, 70);
  interaction->MouseMove(Qt::RightButton, 160, 170);
  interaction->MouseUp(Qt::RightButton, 160, 170);
  interaction->MouseDown(Qt::LeftButton, 200, 100);
  interaction->MouseUp(Qt::LeftButton, 200, 100);
  // Still the one menu of the first click: neither the drag nor the left click added another.
  EXPECT_EQ(plot.menus.size(), 1u);
  EXPECT_TRUE(plot.draws.empty());
}

TEST_F(PlotInteractionTest, EnterAndTheKeysAsTheProgramHasThem) {
  int caught = 0;
  QObject::connect(catcher, &FocusCatcher::entered, [&caught] { ++caught; });
  Make({.enterRedraws = true, .keyboardZoom = false});
  interaction->BoundEnter();
  EXPECT_FALSE(interaction->KeyPress('+'));
  // Enter asks for failures to be reported, unlike a zoom by the mouse, and '+' adds no drawing
  // while keyboardZoom is off.
  EXPECT_EQ(plot.draws, (std::vector<std::pair<bool, bool>>{{false, true}}));
  EXPECT_EQ(caught, 0);
  // Enter moves the focus on, which confirms the bounds: in a window that
  // is not active there is no focus event, and the catcher says so itself.
  Make({.enterRedraws = false, .keyboardZoom = true});
  interaction->BoundEnter();
  EXPECT_EQ(caught, 1);
  EXPECT_TRUE(interaction->KeyPress('-'));
  // Zooming out takes the upper bounds from 10 to 11 and leaves the lower ones at 0.
  EXPECT_EQ(Texts(), (QStringList{"0.000", "11.000", "0.000", "11.000"}));
  // One drawing from Enter under the first configuration and one from '-' under the second; Enter
  // itself drew nothing this time.
  EXPECT_EQ(plot.draws.size(), 2u);
}

TEST_F(PlotInteractionTest, BoundEditsParseAllOrNothingAndKeepTheirFocus) {
  Make({});
  auto* edMinY = page.findChild<QLineEdit*>(QStringLiteral("edMinY"));
  edMinY->setText(QStringLiteral(" -1.5E0 "));
  // Spaces around the number and an exponent are accepted.
  EXPECT_EQ(edits->Parse(), (PlotBounds{0, 10, -1.5L, 10}));
  edMinY->setText(QStringLiteral("1,5"));
  // A comma is no decimal separator, and one bad edit fails the whole call although the other
  // three are valid.
  EXPECT_THROW(edits->Parse(), EConvertError);
  EXPECT_FALSE(edits->Empty());
  edits->Write({-1.23456L, 1e15L, 1.0L / 3, 2}, "0.0000");
  // With a format each bound is rounded to its decimals: -1.23456 becomes -1.2346.
  EXPECT_EQ(Texts(), (QStringList{"-1.2346", "1000000000000000.0000", "0.3333", "2.0000"}));
  edits->Write({-1.23456L, 1e15L, 1.0L / 3, 2});
  // Without one, a third is written to fifteen digits and 1e15 in exponent form.
  EXPECT_EQ(Texts(), (QStringList{"-1.23456", "1E15", "0.333333333333333", "2"}));
  // The cursor is put back to the start of the text after a write.
  EXPECT_EQ(page.findChild<QLineEdit*>(QStringLiteral("edMinX"))->cursorPosition(), 0);
  // The window's activation moves no focus between controls.
  const std::pair<QEvent::Type, Qt::FocusReason> events[] = {{QEvent::FocusIn, Qt::ActiveWindowFocusReason},
                                                             {QEvent::FocusIn, Qt::TabFocusReason},
                                                             {QEvent::FocusOut, Qt::PopupFocusReason},
                                                             {QEvent::FocusOut, Qt::MouseFocusReason}};
  // The events go to one edit in turn and the state carries over: activation does not set it, Tab
  // does, a popup does not clear it, and the mouse does.
  std::vector<bool> focused;
  for (const auto& [type, reason] : events) {
    QFocusEvent event(type, reason);
    QApplication::sendEvent(edMinY, &event);
    focused.push_back(edits->Focused());
  }
  EXPECT_EQ(focused, (std::vector<bool>{false, true, true, false}));
}

TEST_F(PlotInteractionTest, TheReadOutStaysOverItsPanelsOnly) {
  Make({});
  QWidget panel(&page), inside(&panel), elsewhere(&page);
  readout.AddPanel(&panel);
  // A null panel is accepted but must not count as one: the last case below has no widget under
  // the cursor, and there the labels have to hide.
  readout.AddPanel(nullptr);
  interaction->MouseMove(Qt::NoButton, 160, 70);
  EXPECT_EQ(readout.LabelX()->text(), QStringLiteral("x1 = 2.000"));
  EXPECT_EQ(readout.LabelY()->text(), QStringLiteral("x2 = 7.500"));
  const std::pair<QWidget*, bool> cases[] = {{&inside, true}, {&panel, true}, {&elsewhere, false}, {nullptr, false}};
  for (const auto& [under, stays] : cases) {
    // Shown anew in every round, as the case before may have hidden the labels.
    readout.Show(1, 2, "0.0");
    underCursor = under;
    // Called directly, so the test does not wait for the timer's 200 ms.
    readout.HideXTimerTimer();
    EXPECT_EQ(readout.LabelX()->isHidden(), !stays);
    EXPECT_EQ(readout.LabelY()->isHidden(), !stays);
  }
  EXPECT_EQ(readout.Timer()->interval(), 200);
  // The last case hid the labels, and the timer does not go on running after that.
  EXPECT_FALSE(readout.Timer()->isActive());
}

// The checks as a user would leave them and the style expected from them, in the order points,
// numbers, big points. Numbers count only with points shown, and big points only where the program
// has that option.
struct StyleCase {
  const char* name;
  bool bigPointsOption;
  bool points, numbers, bigPointsChecked;
  PathStyle style;
};

TEST(PointOptions, TheStyleOfTheChecksAndTheProgramsOptions) {
  const StyleCase cases[] = {
      {"points", true, true, false, false, {true, false, false}},
      {"numbers", true, true, true, false, {true, true, false}},
      {"numbers without points", true, false, true, false, {false, false, false}},
      {"big points", true, true, false, true, {true, false, true}},
      {"no big-points option", false, true, true, true, {true, true, false}},
  };
  for (const StyleCase& c : cases) {
    SCOPED_TRACE(c.name);
    QWidget page;
    PointOptionsConfig config;
    config.bigPointsOption = c.bigPointsOption;
    PointOptions options(
        config, [&c] { return c.bigPointsChecked; }, {}, &page);
    // setChecked emits no clicked signal, so a case can hold numbers checked while points are not.
    options.ShowPoints()->setChecked(c.points);
    options.ShowNumbers()->setChecked(c.numbers);
    EXPECT_EQ(options.Style(), c.style);
  }
}

// The hook gives true as the default for numbers throughout, so a reset shows as a checked box,
// while without a reset the box stays unchecked.
TEST(PointOptions, ShowingPointsResetsNumbersWhereTheProgramSaysSo) {
  for (const bool resets : {true, false}) {
    SCOPED_TRACE(resets);
    QWidget page;
    PointOptionsConfig config;
    config.showPointsResetsNumbers = resets;
    PointOptions options(
        config, {}, [] { return true; }, &page);
    options.ShowPoints()->setChecked(false);
    // The click's handler is called by hand, since setChecked emits no clicked signal.
    options.ShowPointsClicked();
    EXPECT_FALSE(options.ShowNumbers()->isEnabled());
    EXPECT_EQ(options.ShowNumbers()->isChecked(), resets);
    // A disabled cbShowNumbers follows its default's changes.
    options.ShowNumbersDefaultChanged(false);
    EXPECT_FALSE(options.ShowNumbers()->isChecked());
    options.ShowPoints()->setChecked(true);
    options.ShowPointsClicked();
    EXPECT_TRUE(options.ShowNumbers()->isEnabled());
    options.ShowNumbersDefaultChanged(false);
    // Once enabled, the box ignores a change of the default. With resets on, the click above had
    // checked it again from the hook's true and it stays so; with resets off, it is still
    // unchecked from before.
    EXPECT_EQ(options.ShowNumbers()->isChecked(), resets);
  }
}

}  // namespace
}  // namespace veltrane::plot::testing
