// The exit check of an input box, and the formula pictures that label
// controls.
#include "shell/ui/exit_check.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include "shell/core/errors.h"
#include "shell/ui/formula_picture.h"
#include "support/scripted_dialogs.h"

namespace veltrane::ui {
namespace {

// Moves the focus between three controls of a real window and counts how often the checks attached
// with OnLeave run. The combo box's check throws on the text "bad", and the scripted dialogs
// record how that is reported. Focus changes come either from setFocus, which needs an active
// window, or from focus events sent straight to the box with a chosen reason.
class ExitCheckTest : public ::testing::Test {
 protected:
  ExitCheckTest() {
    auto* layout = new QVBoxLayout(&window);
    combo->setEditable(true);
    // Adding the controls to the window's layout makes the window their parent, so it deletes
    // them.
    for (QWidget* control : std::initializer_list<QWidget*>{box, combo, other}) layout->addWidget(control);
    OnLeave(box, [this] { ++boxChecks; });
    OnLeave(combo, [this] {
      // Counted before the throw, so a check that fails is counted as well.
      ++comboChecks;
      if (combo->currentText() == QStringLiteral("bad"))
        throw EConvertError("'bad' is not a valid floating point value");
    });
    window.show();
    // In an inactive window setFocus would only note the wish, and no focus event would reach the
    // controls.
    QApplication::setActiveWindow(&window);
    (void)QTest::qWaitForWindowActive(&window);
  }

  // Declared before the window, so it is destroyed after it and still answers a message shown
  // while the window goes.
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
  // This leaves the box and runs its check. The next move leaves a control without a check, and
  // the last one leaves the combo box, hence one check for each.
  other->setFocus();
  combo->setFocus();  // an editable combo box too
  other->setFocus();
  EXPECT_EQ(boxChecks, 1);
  EXPECT_EQ(comboChecks, 1);
}

TEST_F(ExitCheckTest, APopupTheMenuBarOrAnotherWindowDoNotLeaveIt) {
  for (Qt::FocusReason reason : {Qt::PopupFocusReason, Qt::ActiveWindowFocusReason, Qt::MenuBarFocusReason}) {
    QFocusEvent out(QEvent::FocusOut, reason);
    // sendEvent delivers at once, so the counter can be read right after the loop, and the box
    // need not hold the focus.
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
  // The exception is thrown inside event handling and has to be caught there; its text becomes the
  // message.
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("'bad' is not a valid floating point value"));
  EXPECT_EQ(combo->currentText(), QStringLiteral("bad"));
  EXPECT_TRUE(window.isVisible());
}

TEST(FormulaPicture, AClickWhileEnabledActsAsTheLabelsClick) {
  QWidget window;
  auto* picture = new FormulaPicture(QStringLiteral("imgDelta"), QStringLiteral("<i>&delta;</i><sup>2</sup>"), &window);
  // No layout sizes the picture, so it gets an area for the clicks, which QTest places at the
  // widget's centre.
  picture->resize(60, 20);
  int clicks = 0;
  QObject::connect(picture, &FormulaPicture::clicked, [&] { ++clicks; });
  window.show();
  QTest::mouseClick(picture, Qt::LeftButton);
  QTest::mouseClick(picture, Qt::RightButton);
  picture->setEnabled(false);
  QTest::mouseClick(picture, Qt::LeftButton);
  // Of the three clicks only the first counts: the second is a right click, and the third meets a
  // disabled picture.
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(picture->objectName(), QStringLiteral("imgDelta"));
  EXPECT_EQ(picture->textFormat(), Qt::RichText);
}

}  // namespace
}  // namespace veltrane::ui
