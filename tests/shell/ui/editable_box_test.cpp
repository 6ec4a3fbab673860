// SPDX-License-Identifier: GPL-3.0-or-later
// An editable box keeps what was typed: typed through the window as a user
// types (the keys reach the completion popup when it shows), then left with
// Tab or confirmed with Enter, which presses the window's button.
#include "shell/ui/editable_box.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <ostream>
#include <vector>

#include "shell/ui/default_button.h"
#include "shell/ui/exit_check.h"

namespace veltrane::ui {
namespace {

class EditableBoxTest : public ::testing::Test {
 protected:
  EditableBoxTest() {
    auto* layout = new QVBoxLayout(&window);
    for (QWidget* control : std::initializer_list<QWidget*>{box, next, button}) layout->addWidget(control);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    OnLeave(box, [this] { applied = box->currentText(); });
    QObject::connect(button, &QPushButton::clicked, [this] { presses.push_back(applied); });
    window.show();
    QApplication::setActiveWindow(&window);
    (void)QTest::qWaitForWindowActive(&window);
  }

  // Keys as the keyboard sends them: to the window, which hands them to the
  // focused box or to the popup that shows.
  void Type(const QString& text) {
    for (const QChar c : text) QTest::keyClick(window.windowHandle(), c.toLatin1());
  }
  void Key(Qt::Key key) { QTest::keyClick(window.windowHandle(), key); }
  bool PopupShown() const {
    // An inline completer has no popup.
    const QAbstractItemView* popup = box->completer() != nullptr ? box->completer()->popup() : nullptr;
    return popup != nullptr && popup->isVisible();
  }

  QWidget window;
  QComboBox* box = new QComboBox;
  QLineEdit* next = new QLineEdit;
  QPushButton* button = new QPushButton(QStringLiteral("Рассчитать"));
  DefaultButton enter{&window, button};
  QString applied;
  std::vector<QString> presses;  // what the box had applied at each press
};

struct TypedCase {
  const char* name;
  std::vector<const char*> items;
  const char* typed;
  bool offered;    // the popup offers items when the text is typed
  Qt::Key finish;  // Tab leaves the box, Enter presses the button
};
void PrintTo(const TypedCase& c, std::ostream* out) { *out << c.name; }

class TypedTextTest : public EditableBoxTest, public ::testing::WithParamInterface<TypedCase> {};

TEST_P(TypedTextTest, TheBoxKeepsExactlyWhatWasTyped) {
  const TypedCase& c = GetParam();
  for (const char* item : c.items) box->addItem(QString::fromUtf8(item));
  box->setEditText(QString());
  KeepTypedText(box);
  box->setFocus();
  Type(QString::fromUtf8(c.typed));
  const QString typed = QString::fromUtf8(c.typed);
  EXPECT_EQ(box->currentText(), typed) << "nothing written into the text while typing";
  EXPECT_EQ(PopupShown(), c.offered);
  Key(c.finish);
  EXPECT_FALSE(PopupShown());
  EXPECT_EQ(box->currentText(), typed);
  EXPECT_EQ(applied, typed);
  if (c.finish == Qt::Key_Return) {
    ASSERT_EQ(presses.size(), 1u) << "Enter presses the button, popup or not";
    EXPECT_EQ(presses[0], typed);
  } else {
    EXPECT_TRUE(next->hasFocus()) << "Tab left the box";
    EXPECT_TRUE(presses.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TypedTextTest,
    ::testing::Values(TypedCase{"PrefixOfAHistoryItemThenTab", {"x1^2+x2^2+1"}, "x1^2+x2", true, Qt::Key_Tab},
                      TypedCase{"PrefixOfAHistoryItemThenEnter", {"x1^2+x2^2+1"}, "x1^2+x2", true, Qt::Key_Return},
                      TypedCase{"AnItemInOtherCaseThenEnter", {"x1^2+x2^2"}, "X1^2+X2^2", false, Qt::Key_Return},
                      TypedCase{"AnItemInOtherCaseThenTab", {"x1^2+x2^2"}, "X1^2+X2^2", false, Qt::Key_Tab},
                      TypedCase{"AStepThatBeginsAnItem", {"0.005", "0.01", "0.05", "0.1"}, "0.0", true, Qt::Key_Tab}),
    [](const ::testing::TestParamInfo<TypedCase>& caseInfo) { return std::string(caseInfo.param.name); });

TEST_F(EditableBoxTest, ThePopupOffersTheItemsAndAPickIsTaken) {
  box->addItem(QStringLiteral("x1^2+x2^2+1"));
  box->addItem(QStringLiteral("X1^3"));
  box->setEditText(QString());
  KeepTypedText(box);
  box->setFocus();
  Type(QStringLiteral("x1"));
  ASSERT_TRUE(PopupShown()) << "completions are offered";
  EXPECT_EQ(box->completer()->completionCount(), 1) << "in the letter case typed";
  Key(Qt::Key_Down);
  Key(Qt::Key_Return);
  EXPECT_FALSE(PopupShown());
  EXPECT_EQ(box->currentText(), QStringLiteral("x1^2+x2^2+1"));
  EXPECT_TRUE(presses.empty()) << "Enter in the popup picks, it does not press";
}

}  // namespace
}  // namespace veltrane::ui
