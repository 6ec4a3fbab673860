// Guarded handlers and their connections, and the object-naming helpers.
#include "shell/ui/guarded.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QSpinBox>
#include <QWidget>
#include <new>
#include <stdexcept>

#include "shell/core/errors.h"
#include "shell/ui/object_names.h"
#include "support/scripted_dialogs.h"

namespace veltrane::ui {
namespace {

// Counts calls through a plain member function, so a test can tell that ConnectGuarded takes a
// method pointer as well as a lambda.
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
  ConnectGuarded(spin, &QSpinBox::valueChanged, &window, [&] {
    ++changes;
    // The throw comes after the increment, so the failing call is counted too: values 1 and 2 make
    // changes 2, with one report.
    if (spin->value() == 2) throw EConvertError("'2' is not wanted");
  });

  button->click();
  spin->setValue(1);
  spin->setValue(2);  // throws inside the handler
  // Clicking again after the throw shows that the exception stayed inside the guard and left the
  // other connection working.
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
  // One case for each way out of a body: an application error, a standard exception, a thrown
  // value that is no exception, and a normal return. A null text marks the normal return, for
  // which Guarded gives true and reports nothing.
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

TEST(Guarded, AConnectionEndsWithItsWindow) {
  // The button outlives the window on purpose. The window is the connection's context, so the
  // second click finds nothing connected and clicks stays 1.
  QPushButton button;
  int clicks = 0;
  {
    QWidget window;
    ConnectGuarded(&button, &QPushButton::clicked, &window, [&] { ++clicks; });
    button.click();
  }
  button.click();
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace veltrane::ui
