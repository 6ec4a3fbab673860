// SPDX-License-Identifier: GPL-3.0-or-later
// Guarded handlers and their connections, and the object-naming helpers.
#include "shell/ui/guarded.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QSpinBox>
#include <QWidget>
#include <new>
#include <optional>
#include <stdexcept>
#include <vector>

#include "shell/core/errors.h"
#include "shell/ui/object_names.h"
#include "support/scripted_dialogs.h"

namespace veltrane::ui {
namespace {

// Connects throwing and non-throwing handlers through the guarded forms and checks that whatever
// escapes becomes a message in the installed dialogs. A throw ends only the handler that raised
// it, so later signals still arrive. Each test builds its dialogs object before it raises
// anything, and the tests then read back the texts, icons or owner windows recorded there. The
// last two tests cover lifetime: which window a report belongs to, and when a connection stops.
class Window : public QWidget {
 public:
  void Clicked() { ++clicks; }
  int clicks = 0;
};

TEST(Guarded, AnErrorGoesToTheStandardReportAndTheRestRunsOn) {
  testing::ScriptedDialogs dialogs;
  Window window;
  auto* button = Named(new QPushButton(&window), "btnCalc");
  auto* spin = Named(new QSpinBox(&window), "seXCount");
  ConnectGuarded(button, &QPushButton::clicked, &window, &Window::Clicked);
  int changes = 0;
  // The count goes up before the throw, so changes reaches 2 (0 to 1, then 1 to 2) even though the
  // second call does not finish.
  ConnectGuarded(spin, &QSpinBox::valueChanged, &window, [&] {
    ++changes;
    if (spin->value() == 2) throw EConvertError("'2' is not wanted");
  });

  button->click();
  spin->setValue(1);
  spin->setValue(2);  // throws inside the handler
  button->click();
  EXPECT_EQ(window.clicks, 2);
  EXPECT_EQ(changes, 2);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("'2' is not wanted"));
  EXPECT_EQ(dialogs.messages[0].icon, MessageIcon::Error);
  EXPECT_EQ(window.findChild<QPushButton*>("btnCalc"), button);
  EXPECT_EQ(window.findChild<QSpinBox*>("seXCount"), spin);
}

TEST(Guarded, TheReportNamesWhatWasRaised) {
  testing::ScriptedDialogs dialogs;
  struct Case {
    std::function<void()> body;
    const char* text;
  };
  // A null text marks the body that does not throw: Guarded must then return true and report
  // nothing. The int 7 is no std::exception, so it has no message of its own to show.
  const Case cases[] = {
      {[] { throw EAppError("Floating point overflow"); }, "Floating point overflow"},
      {[] { throw std::bad_alloc(); }, "Out of memory"},
      {[] { throw 7; }, "Unknown error"},
      {[] {}, nullptr},
  };
  for (const Case& c : cases) {
    dialogs.messages.clear();
    EXPECT_EQ(Guarded(nullptr, c.body), c.text == nullptr);
    if (c.text == nullptr) {
      EXPECT_TRUE(dialogs.messages.empty());
    } else {
      ASSERT_EQ(dialogs.messages.size(), 1u);
      EXPECT_EQ(dialogs.messages[0].text, QString::fromUtf8(c.text));
    }
  }
}

// What a handler raises is reported from the window its part is in.
class OwnerRecorder final : public UserDialogs {
 public:
  // Installs itself for its own lifetime, so it must be constructed before the click that reports
  // and outlive it.
  OwnerRecorder() { SetDialogs(this); }
  ~OwnerRecorder() override { SetDialogs(nullptr); }
  MessageAnswer Message(QWidget* owner, const QString&, const QString& text, MessageIcon, MessageButtons) override {
    owners.push_back(owner);
    texts.push_back(text);
    return MessageAnswer::Ok;
  }
  std::optional<QString> SaveFileName(QWidget*, const FileDialogRequest&) override { return std::nullopt; }
  std::optional<QString> OpenFileName(QWidget*, const FileDialogRequest&) override { return std::nullopt; }
  void Beep(int, int) override {}

  std::vector<QWidget*> owners;
  std::vector<QString> texts;
};

class Page : public QWidget {
 public:
  using QWidget::QWidget;
  void Refuse() { throw EConvertError("'x' is not a valid floating point value"); }
};

TEST(Guarded, APartsHandlerReportsToTheWindowItIsIn) {
  OwnerRecorder dialogs;
  QWidget window;
  auto* page = new Page;  // made before it is placed, as a page of a tab widget is
  auto* button = new QPushButton(page);
  // The page has no parent at this point, so the expected owner can only be found when the handler
  // fails, not when the connection is made.
  ConnectGuardedInWindow(button, &QPushButton::clicked, page, &Page::Refuse);
  page->setParent(&window);
  button->click();
  ASSERT_EQ(dialogs.owners.size(), 1u);
  EXPECT_EQ(dialogs.owners[0], &window);
  EXPECT_EQ(dialogs.texts[0], QStringLiteral("'x' is not a valid floating point value"));
}

TEST(Guarded, AConnectionEndsWithItsWindow) {
  QPushButton button;
  int clicks = 0;
  {
    QWidget window;
    // The button outlives the window, so the second click shows that the window's destruction cut
    // the connection: clicks stays at 1.
    ConnectGuarded(&button, &QPushButton::clicked, &window, [&] { ++clicks; });
    button.click();
  }
  button.click();
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace veltrane::ui
