// SPDX-License-Identifier: GPL-3.0-or-later
// Enter presses a window's calculate button: where it does, where it does
// not, and that the box being left applies its text first.
#include "shell/ui/default_button.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

#include "shell/ui/exit_check.h"

namespace veltrane::ui {
namespace {

// Sends Enter to the controls of a small window and counts how often its button is clicked.
// Leaving `box` copies its text into `applied`, and each click appends `applied` to `presses`, so
// a recorded entry tells both that the button was pressed and whether the leave check had run by
// then. Each test makes its own DefaultButton once the fixture has shown the window.
class DefaultButtonTest : public ::testing::Test {
 protected:
  DefaultButtonTest() {
    auto* layout = new QVBoxLayout(&window);
    for (QWidget* control : std::initializer_list<QWidget*>{box, button, area, notes}) layout->addWidget(control);
    // A child of `area`, so KeepEnterIn(area) is tried on a control inside the kept widget rather
    // than on that widget itself.
    areaEdit = new QLineEdit(area);
    QObject::connect(button, &QPushButton::clicked, [this] { presses.push_back(applied); });
    OnLeave(box, [this] { applied = box->text(); });
    window.show();
    QApplication::setActiveWindow(&window);
    (void)QTest::qWaitForWindowActive(&window);
  }

  // Delivers the key straight to `target`, whichever control has the focus, and returns once it is
  // handled. QTest::keyClick has no argument for auto-repeat, hence the hand-made event.
  void Enter(QWidget* target, bool autoRepeat = false) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), autoRepeat);
    QApplication::sendEvent(target, &press);
  }

  QWidget window;
  QLineEdit* box = new QLineEdit;
  QPushButton* button = new QPushButton(QStringLiteral("Рассчитать"));
  QWidget* area = new QWidget;
  QPlainTextEdit* notes = new QPlainTextEdit;
  QLineEdit* areaEdit = nullptr;
  QString applied;
  std::vector<QString> presses;  // what the box had applied at each press
};

TEST_F(DefaultButtonTest, EnterInABoxAppliesItsTextThenPressesTheButton) {
  DefaultButton enter(&window, button);
  box->setFocus();
  box->setText(QStringLiteral("x1^2"));
  QTest::keyClick(box, Qt::Key_Return);
  ASSERT_EQ(presses.size(), 1u);
  EXPECT_EQ(presses[0], QStringLiteral("x1^2")) << "the exit check ran before the click";
  EXPECT_TRUE(button->hasFocus());
  QTest::keyClick(button, Qt::Key_Enter);  // the keypad's Enter too, on any control
  EXPECT_EQ(presses.size(), 2u);
}

TEST_F(DefaultButtonTest, EnterKeepsItsMeaningWhereTheWindowSaysAndInTexts) {
  DefaultButton enter(&window, button);
  enter.KeepEnterIn(area);
  int returns = 0;
  QObject::connect(areaEdit, &QLineEdit::returnPressed, [&] { ++returns; });
  areaEdit->setFocus();
  QTest::keyClick(areaEdit, Qt::Key_Return);
  EXPECT_EQ(returns, 1);
  Enter(notes);
  Enter(box, true);  // a held key presses once, with its first press
  EXPECT_TRUE(presses.empty());
}

TEST_F(DefaultButtonTest, NoPressOfADisabledOrHiddenButtonOrFromAnotherWindow) {
  DefaultButton enter(&window, button);
  QWidget other;
  auto* otherBox = new QLineEdit(&other);
  other.show();
  Enter(otherBox);
  button->setEnabled(false);
  Enter(box);
  button->setEnabled(true);
  button->hide();
  Enter(box);
  EXPECT_TRUE(presses.empty());
  button->show();
  // The same button yields a press once it is enabled and shown again, so the empty list above was
  // not due to a broken connection.
  enter.Press();
  EXPECT_EQ(presses.size(), 1u);
}

TEST_F(DefaultButtonTest, AWindowWithoutOneLeavesEnterAlone) {
  { DefaultButton gone(&window, button); }
  // `gone` was destroyed at the end of its block, so its handling of Enter must have ended with
  // it.
  Enter(box);
  EXPECT_TRUE(presses.empty());
}

}  // namespace
}  // namespace veltrane::ui
