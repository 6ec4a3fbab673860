// SPDX-License-Identifier: GPL-3.0-or-later
// The shared information windows, run-option menus, the priority layer and
// the guarded application.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "minimizer/window/optimor_kit.h"
#include "shell/core/errors.h"
#include "shell/frame/about_window.h"
#include "shell/frame/instruction_window.h"
#include "shell/frame/run_options.h"
#include "support/scripted_dialogs.h"

namespace veltrane::frame {
namespace {

// Runs `inspect` on the modal window once its event loop runs, then leaves
// it with `key`.
void WhileModal(const std::function<void(QWidget*)>& inspect, Qt::Key key) {
  // Must be called before the window is opened: opening blocks the caller, and the zero timer
  // fires inside the window's own event loop. The lambda copies `inspect` and `key` because this
  // function returns before the timer runs; locals that `inspect` itself refers to must live until
  // the window closes.
  QTimer::singleShot(0, [inspect, key] {
    QWidget* modal = QApplication::activeModalWidget();
    // A failed ASSERT leaves only this lambda, not the test, and the key is then never sent.
    ASSERT_NE(modal, nullptr);
    inspect(modal);
    QTest::keyClick(modal, key);
  });
}

const AboutTexts kTexts{QStringLiteral("Optimor 1.0"), QStringLiteral("Поиск минимума функции")};

TEST(AboutWindow, ShowsTheTextsAndClosesOnEnterAndEscape) {
  for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
    // Set by the callback, so a window that never ran its loop fails the test instead of skipping
    // every check in silence.
    bool inspected = false;
    WhileModal(
        [&](QWidget* modal) {
          inspected = true;
          EXPECT_EQ(modal->windowTitle(), QStringLiteral("О программе..."));
          EXPECT_EQ(modal->size(), QSize(330, 248));
          EXPECT_EQ(modal->findChild<QLabel*>("lblProgram")->text(), QStringLiteral("Optimor 1.0"));
          EXPECT_EQ(modal->findChild<QLabel*>("lblDescription")->text(), kTexts.description);
          auto* ok = modal->findChild<QPushButton*>("btnOK");
          ASSERT_NE(ok, nullptr);
          EXPECT_TRUE(ok->isDefault());
          EXPECT_EQ(ok->text(), QStringLiteral("OK"));
        },
        key);
    ShowAbout(nullptr, kTexts);
    EXPECT_TRUE(inspected);
    // A deletion posted by deleteLater waits for an event loop, and none runs between these
    // statements. Sending the pending deletions by hand lets Current() be read after the window is
    // gone.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(TfrmAbout::Current(), nullptr) << "the window is released when closed";
  }
}

TEST(AboutWindow, EveryRequestMakesAFreshWindow) {
  // The mark is a dynamic property on the first window object. A reused window would still carry
  // it, while comparing addresses would prove nothing, as a new window may get the old one's
  // memory.
  WhileModal([](QWidget* modal) { modal->setProperty("seen", true); }, Qt::Key_Escape);
  ShowAbout(nullptr, kTexts);
  bool freshSecond = false;
  WhileModal([&](QWidget* modal) { freshSecond = !modal->property("seen").isValid(); }, Qt::Key_Escape);
  ShowAbout(nullptr, kTexts);
  EXPECT_TRUE(freshSecond);
}

TEST(InstructionWindow, ReadOnlyWrappedTextCoveringTheFourPointsInOrder) {
  TfrmInstruction window(nullptr, minimizer::OptimorKit().runMenus.instructionText);
  EXPECT_EQ(window.windowTitle(), QStringLiteral("Инструкция по использованию"));
  EXPECT_TRUE(window.windowFlags() & Qt::WindowStaysOnTopHint);
  auto* memo = window.findChild<QPlainTextEdit*>("memoInstruction");
  ASSERT_NE(memo, nullptr);
  EXPECT_TRUE(memo->isReadOnly());
  EXPECT_EQ(memo->lineWrapMode(), QPlainTextEdit::WidgetWidth);
  const QString text = memo->toPlainText();
  // Counts the text's own lines, one more than its newlines; lines made by wrapping in the widget
  // do not count, so the window's width has no influence.
  const int lines = static_cast<int>(text.count('\n')) + 1;
  EXPECT_GE(lines, 40);
  EXPECT_LE(lines, 50);
  // The four points, in order: the methods and 1..8 variables, the worked
  // example's seven steps, the expected result, the mouse in the plot.
  const QStringList marks = {"двумя методами нулевого порядка",
                             "от 1 до 8 переменных",
                             "(x1-1)^2+4*(x2-1)^2",
                             "«Количество переменных»",
                             "«Уравнение: F(x)=»",
                             "x1 = 0, x2 = 0",
                             "«Метод наискорейшего спуска»",
                             "«Шаг поиска»",
                             "два вида",
                             "«Рассчитать»",
                             "(1.000000, 1.000000)",
                             "0.000000",
                             "левую кнопку",
                             "правую кнопку"};
  // Each search starts just past the previous mark, so the marks must follow one another. A mark
  // that stands only earlier in the text gives -1 and fails.
  qsizetype at = 0;
  for (const QString& mark : marks) {
    const qsizetype found = text.indexOf(mark, at);
    ASSERT_GE(found, 0) << mark.toStdString();
    at = found + mark.size();
  }
  // The newline before the number ties each step to the start of a line, so a "1. " inside a
  // sentence does not pass for a step.
  for (int step = 1; step <= 7; ++step) EXPECT_TRUE(text.contains(QStringLiteral("\n%1. ").arg(step))) << step;
}

TEST(IterationLimitMenu, NineTaggedItemsWithTenThousandChecked) {
  QMenu menu;
  std::vector<std::pair<int, QString>> chosen;
  IterationLimitMenu limits(&menu, [&](int tag, const QString& caption) { chosen.emplace_back(tag, caption); });
  ASSERT_EQ(menu.actions().size(), 9);
  EXPECT_EQ(limits.CheckedTag(), 10000);
  for (const run::IterationLimitItem& item : run::kIterationLimitItems) {
    QAction* action = limits.Item(item.tag);
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->objectName(), QString::fromLatin1(item.objectName));
    EXPECT_EQ(action->text(), QString::fromUtf8(item.caption));
  }
  limits.Item(500)->trigger();
  // The callback runs for the repeated choice too, hence two entries in `chosen`, not one.
  limits.Item(500)->trigger();  // choosing the checked item again keeps it checked
  ASSERT_EQ(chosen.size(), 2u);
  EXPECT_EQ(chosen[0], std::make_pair(500, QStringLiteral("500")));
  EXPECT_EQ(limits.CheckedTag(), 500);
  limits.Item(250000)->trigger();
  EXPECT_EQ(chosen.back(), std::make_pair(250000, QStringLiteral("250 000")));
  EXPECT_FALSE(limits.Item(500)->isChecked());
}

class PriorityMenuTest : public ::testing::Test {
 protected:
  PriorityMenuTest() {
    // Stands in for the real priority layer, so triggering an item records the class and leaves
    // the test process alone. The members, the menu among them, are already built when this body
    // runs.
    SetPriorityApplier([this](PriorityClass p) {
      applied.push_back(p);
      return refuse ? false : true;
    });
  }
  // The applier holds `this`, so it has to be removed before the fixture is gone; a later change
  // of priority would otherwise write into a dead object.
  ~PriorityMenuTest() override { SetPriorityApplier({}); }

  std::vector<PriorityClass> applied;
  std::vector<int> stored;
  bool refuse = false;
  QMenu menu;
  // Declared last because it takes the address of `menu` and its callback writes to `stored`: both
  // are built before it and destroyed after it.
  PriorityMenu priority{&menu, minimizer::OptimorKit().runMenus.priority, [this](int tag) { stored.push_back(tag); }};
};

TEST_F(PriorityMenuTest, ThreeOfferedItemsAndTwoHidden) {
  QStringList visible;
  for (QAction* action : menu.actions())
    if (action->isVisible()) visible << action->text();
  EXPECT_EQ(visible, (QStringList{"Высокий", "Средний", "Низкий"}));
  EXPECT_EQ(menu.actions().size(), 5);
  EXPECT_FALSE(priority.Item(PriorityClass::AboveNormal)->isVisible());
  EXPECT_EQ(priority.Item(PriorityClass::BelowNormal)->text(), QStringLiteral("Ниже среднего"));
  EXPECT_EQ(priority.Checked(), PriorityClass::Normal);
}

TEST_F(PriorityMenuTest, NormalAndIdleAreStoredHighIsNot) {
  priority.Item(PriorityClass::Idle)->trigger();
  priority.Item(PriorityClass::High)->trigger();
  priority.Item(PriorityClass::Normal)->trigger();
  EXPECT_EQ(applied, (std::vector{PriorityClass::Idle, PriorityClass::High, PriorityClass::Normal}));
  // Idle is stored as -2 and Normal as 0. High reached the applier, as the line above shows, but
  // left no entry here.
  EXPECT_EQ(stored, (std::vector{-2, 0}));
}

TEST_F(PriorityMenuTest, ARefusedChangeStillMovesTheCheckMark) {
  refuse = true;
  priority.Item(PriorityClass::High)->trigger();
  EXPECT_EQ(priority.Checked(), PriorityClass::High);
  EXPECT_TRUE(priority.Item(PriorityClass::High)->isChecked());
  EXPECT_FALSE(priority.Item(PriorityClass::Normal)->isChecked());
}

// The real layer runs in a child process, so the test binary keeps its own
// priority. The child reports failures through its exit status.
int InChild(const std::function<int()>& body) {
  // The child works on a copy of the process, so its priority and user changes end with it. It
  // leaves by _exit, which skips the exit handlers and the flushing of output buffers inherited
  // from the parent; plain exit could print the parent's pending output twice.
  const pid_t child = fork();
  if (child == 0) _exit(body());
  int status = 0;
  waitpid(child, &status, 0);
  // 100 stands for a child that did not exit normally, such as one killed by a signal. The bodies
  // must keep their own codes different from it and below 256, since only the low eight bits of
  // the status survive.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 100;
}

int Nice() { return getpriority(PRIO_PROCESS, 0); }

TEST(ProcessPriority, ClassesMapToNiceValuesAndTheIdleClass) {
  const bool privileged = geteuid() == 0;
  const int status = InChild([privileged] {
    if (!SetProcessPriority(PriorityClass::Idle)) return 1;
    if (sched_getscheduler(0) != SCHED_IDLE) return 2;
    if (!privileged) return 0;  // an ordinary user cannot leave the idle class
    // Coming from Idle, the change has two parts: the scheduler class goes back to SCHED_OTHER and
    // the nice value becomes -10. Both are checked, because under SCHED_IDLE the nice value has no
    // influence.
    if (!SetProcessPriority(PriorityClass::High) || Nice() != -10 || sched_getscheduler(0) != SCHED_OTHER) return 3;
    if (!SetProcessPriority(PriorityClass::Normal) || Nice() != 0) return 4;
    return 0;
  });
  EXPECT_EQ(status, 0);
}

TEST(ProcessPriority, AnOrdinaryUserIsRefusedTheHighClassWithoutEffect) {
  const int status = InChild([] {
    // Root may raise any priority, so the child gives up its user first. This happens after the
    // fork, and the parent keeps its rights; 10 tells a failed switch from a failed check.
    if (geteuid() == 0 && setuid(65534) != 0) return 10;  // become nobody
    // The suite may itself run under nice: the refusal leaves what was.
    const int before = Nice();
    if (SetProcessPriority(PriorityClass::High)) return 1;
    if (Nice() != before || sched_getscheduler(0) != SCHED_OTHER) return 2;
    // Back to normal is no raise from normal (from nice it would be one).
    if (before == 0 && !SetProcessPriority(PriorityClass::Normal)) return 3;
    return 0;
  });
  EXPECT_EQ(status, 0);
}

TEST(GuardedApplication, AnUncaughtErrorIsReportedAndTheLoopGoesOn) {
  testing::ScriptedDialogs dialogs;
  bool after = false;
  // Thrown while an event is being delivered, the error would come out of processEvents and fail
  // the test if the application did not catch it.
  QTimer::singleShot(0, [] { throw EAppError("Floating point overflow"); });
  QTimer::singleShot(0, [&] { after = true; });
  QCoreApplication::processEvents();
  // The second pass gives the later timer another chance to fire should the first pass end after
  // the error.
  QCoreApplication::processEvents();
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("Floating point overflow"));
  EXPECT_EQ(dialogs.messages[0].caption, QStringLiteral("Optimor"));
  EXPECT_EQ(dialogs.messages[0].icon, ui::MessageIcon::Error);
  EXPECT_TRUE(after);
}

}  // namespace
}  // namespace veltrane::frame
