// SPDX-License-Identifier: GPL-3.0-or-later
// The exit check of an input box, and the formula pictures that label
// controls.
#include "shell/ui/exit_check.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include "shell/core/errors.h"
#include "shell/ui/formula_picture.h"
#include "support/scripted_dialogs.h"

namespace veltrane::ui {
namespace {

// Moves the focus between two input boxes and a plain one and counts the leave checks that OnLeave
// attached to them. The combo box's check throws when its text is "bad", and the scripted dialogs
// record the report that follows, so tests can compare the number and the text of the messages.
// The last test stands apart from this fixture and clicks a formula picture in a window of its
// own.
class ExitCheckTest : public ::testing::Test {
 protected:
  ExitCheckTest() {
    auto* layout = new QVBoxLayout(&window);
    combo->setEditable(true);
    for (QWidget* control : std::initializer_list<QWidget*>{box, combo, other}) layout->addWidget(control);
    OnLeave(box, [this] { ++boxChecks; });
    OnLeave(combo, [this] {
      ++comboChecks;
      if (combo->currentText() == QStringLiteral("bad"))
        throw EConvertError("'bad' is not a valid floating point value");
    });
    window.show();
    QApplication::setActiveWindow(&window);
    (void)QTest::qWaitForWindowActive(&window);
  }

  // Declared before `window`, so it is in place before any control exists and is destroyed after
  // them.
  testing::ScriptedDialogs dialogs;
  QWidget window;
  QLineEdit* box = new QLineEdit;
  QComboBox* combo = new QComboBox;
  QLineEdit* other = new QLineEdit;
  int boxChecks = 0;
  int comboChecks = 0;
};

TEST_F(ExitCheckTest, MovingToAnotherControlLeavesTheBox) {
  box->setFocus();
  other->setFocus();
  combo->setFocus();  // an editable combo box too
  other->setFocus();
  EXPECT_EQ(boxChecks, 1);
  EXPECT_EQ(comboChecks, 1);
}

TEST_F(ExitCheckTest, APopupTheMenuBarOrAnotherWindowDoNotLeaveIt) {
  // The events are sent by hand to choose the reason freely; `box` need not hold the focus. The
  // first three reasons must add nothing, the next three one check each, which gives 3.
  for (Qt::FocusReason reason : {Qt::PopupFocusReason, Qt::ActiveWindowFocusReason, Qt::MenuBarFocusReason}) {
    QFocusEvent out(QEvent::FocusOut, reason);
    QApplication::sendEvent(box, &out);
  }
  EXPECT_EQ(boxChecks, 0);
  for (Qt::FocusReason reason : {Qt::TabFocusReason, Qt::MouseFocusReason, Qt::OtherFocusReason}) {
    QFocusEvent out(QEvent::FocusOut, reason);
    QApplication::sendEvent(box, &out);
  }
  EXPECT_EQ(boxChecks, 3);
}

TEST_F(ExitCheckTest, ACheckThatFailsIsReportedAndTheTextStays) {
  combo->setFocus();
  combo->setEditText(QStringLiteral("bad"));
  other->setFocus();
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("'bad' is not a valid floating point value"));
  EXPECT_EQ(combo->currentText(), QStringLiteral("bad"));
  EXPECT_TRUE(window.isVisible());
}

// A press on a button that takes the focus from a box whose check fails:
// one box, whether the click reports the same fault itself or not.
TEST_F(ExitCheckTest, APressOnAButtonShowsOneBoxForAFailedCheck) {
  auto* button = new QPushButton(QStringLiteral("Розрахувати"), &window);
  // The button is not in the layout, so its place and its 90 by 25 size stay fixed: a release at
  // (10, 10) falls on it, one at (200, 200) misses it.
  button->setGeometry(0, 0, 90, 25);
  button->show();
  bool clickReports = true;
  int clicks = 0;
  QObject::connect(button, &QPushButton::clicked, [&] {
    ++clicks;
    if (clickReports) ShowErrorReport(&window, QStringLiteral("'bad' is not a valid floating point value"));
  });
  struct Case {
    bool clickReports;
    bool releasedOnTheButton;
    int clicks;
  };
  // In the first round both the check and the click report the same fault, yet one message is
  // expected. In the second the click is silent, so the message must come from the check. In the
  // third the release misses the button: no click, but the fault is still shown.
  for (const Case c : {Case{true, true, 1}, Case{false, true, 1}, Case{false, false, 0}}) {
    SCOPED_TRACE(::testing::Message() << c.clickReports << c.releasedOnTheButton);
    dialogs.messages.clear();
    clicks = 0;
    clickReports = c.clickReports;
    // The previous round left the focus on the button. It has to return to the combo box, or the
    // next press would not leave it and no check would run.
    combo->setFocus();
    combo->setEditText(QStringLiteral("bad"));
    QTest::mousePress(button, Qt::LeftButton);
    EXPECT_TRUE(dialogs.messages.empty()) << "the report waits for the release";
    EXPECT_TRUE(button->hasFocus());
    QTest::mouseRelease(button, Qt::LeftButton, {}, c.releasedOnTheButton ? QPoint(10, 10) : QPoint(200, 200));
    // Lets anything queued during the release run before the messages are counted, so a late
    // second report would be caught as well.
    QCoreApplication::processEvents();
    EXPECT_EQ(clicks, c.clicks);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("'bad' is not a valid floating point value"));
    EXPECT_FALSE(button->isDown());
  }
  // A check that passes shows nothing; the keyboard shows a failure at once.
  dialogs.messages.clear();
  combo->setFocus();
  combo->setEditText(QStringLiteral("1"));
  // `clickReports` is still false from the last round, so the click adds no message of its own,
  // and `clicks` is still 0 from it, so the expected 1 is this click alone.
  QTest::mouseClick(button, Qt::LeftButton);
  QCoreApplication::processEvents();
  EXPECT_TRUE(dialogs.messages.empty());
  EXPECT_EQ(clicks, 1);
  dialogs.messages.clear();
  combo->setFocus();
  combo->setEditText(QStringLiteral("bad"));
  // No mouse button is down, so there is no release to wait for: the message is expected without
  // processing events.
  button->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(dialogs.messages.size(), 1u);
}

// Of three clicks one counts: the right button and the left button on a disabled picture must not
// emit `clicked`.
TEST(FormulaPicture, AClickWhileEnabledActsAsTheLabelsClick) {
  QWidget window;
  auto* picture = new FormulaPicture(QStringLiteral("imgDelta"), QStringLiteral("<i>&delta;</i><sup>2</sup>"), &window);
  picture->resize(60, 20);
  int clicks = 0;
  QObject::connect(picture, &FormulaPicture::clicked, [&] { ++clicks; });
  window.show();
  QTest::mouseClick(picture, Qt::LeftButton);
  QTest::mouseClick(picture, Qt::RightButton);
  picture->setEnabled(false);
  QTest::mouseClick(picture, Qt::LeftButton);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(picture->objectName(), QStringLiteral("imgDelta"));
  EXPECT_EQ(picture->textFormat(), Qt::RichText);
}

}  // namespace
}  // namespace veltrane::ui
