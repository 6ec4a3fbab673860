// SPDX-License-Identifier: GPL-3.0-or-later
// The frame both main windows are built in: the bottom panel's layout from
// the right, the page changes, the close checks' order and the steps after a
// run, on a shown window with Tunivar's plot (whose buttons follow the width).
#include "shell/frame/window_frame.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "looptuner/window/tunivar_kit.h"
#include "shell/frame/progress_panel.h"
#include "shell/plot/trajectory_plot.h"
#include "shell/plot_math/points_source.h"
#include "shell/ui/log_host.h"
#include "shell/ui/log_view.h"
#include "support/scripted_dialogs.h"

namespace veltrane::frame {
namespace {

// Fixture with a frame of four pages in a shown 800 by 500 window and a plot of three points.
// Handlers and hooks append to the shared events list, so a test compares the order of steps as
// well as their number.
class WindowFrameTest : public ::testing::Test {
 protected:
  WindowFrameTest() {
    frame = new WindowFrame({.calculate = QStringLiteral("Розрахувати"),
                             .stop = QStringLiteral("Припинити"),
                             .speedSuffix = QStringLiteral(" ітерацій/сек"),
                             .logCopy = QStringLiteral("Копіювати"),
                             .logSelectAll = QStringLiteral("Виділити все")},
                            &window);
    // The first page added becomes the tab widget's current one, so a test starts on tsData unless
    // it selects another page.
    input = frame->AddPage("tsData", QStringLiteral("Вхідні дані"));
    result = frame->AddPage("tsResult", QStringLiteral("Результат"));
    graph = frame->AddPage("tsGraph", QStringLiteral("Траєкторія пошуку"));
    other = frame->AddPage("tsProcess", QStringLiteral("Перехідний процес"));
    log = frame->AddResultLog(result);
    plot::GraphHooks hooks;
    // The drawing's first event pass runs the test's action once.
    hooks.processEvents = [this] {
      // The action is taken out of duringDrawing before it is called, so a further event pass,
      // even one nested in the action, finds it empty and does nothing.
      if (std::function<void()> once = std::exchange(duringDrawing, {})) once();
    };
    plot = new plot::TrajectoryPlot(looptuner::TunivarKit().graph, source, std::move(hooks));
    frame->AddTrajectoryPlot(plot, graph);
    frame->WatchPage(
        other, [this] { events.push_back("other shown"); }, [this] { events.push_back("other hidden"); });
    frame->WatchPage(
        graph, [this] { events.push_back("graph shown"); }, [this] { events.push_back("graph hidden"); });
    window.resize(800, 500);
    window.show();
    (void)QTest::qWaitForWindowExposed(&window);
  }

  void Select(QWidget* page) { frame->PageControl()->setCurrentWidget(page); }
  QWidget* Current() const { return frame->PageControl()->currentWidget(); }

  // Takes the place of the real boxes, which would block: it records what is shown and gives the
  // answers queued by a test. Declared before the window, it also outlives it.
  testing::ScriptedDialogs dialogs;
  QMainWindow window;
  WindowFrame* frame = nullptr;
  QWidget* input = nullptr;
  QWidget* result = nullptr;
  QWidget* graph = nullptr;
  QWidget* other = nullptr;
  ui::LogView* log = nullptr;
  plot::testing::PointsSource source{{{0, 0}, {1, 2}, {2, 1}}};
  plot::TrajectoryPlot* plot = nullptr;
  std::function<void()> duringDrawing;  // runs at the next event pass of a drawing
  std::vector<std::string> events;
};

// Positions are checked as a chain from the right edge: the calculate button, then draw, then
// zoom, then the bar. The widths 759 and 600 lie below the 760 pixels at which the plot buttons
// show, and the same distances must hold there.
TEST_F(WindowFrameTest, TheBottomPanelIsLaidOutFromTheRightAtEveryWidth) {
  for (const int width : {800, 759, 600}) {
    SCOPED_TRACE(width);
    window.resize(width, 500);
    QPushButton* calc = frame->CalcButton();
    QToolButton* draw = plot->DrawButton();
    QToolButton* zoom = plot->ZoomButton();
    EXPECT_EQ(calc->parentWidget(), frame->BottomPanel());
    EXPECT_EQ(draw->parentWidget(), frame->BottomPanel());
    EXPECT_EQ(plot->ReadoutLabelX()->parentWidget(), frame->BottomPanel());
    // With a width of 800 and a button 100 wide, x is 684, which leaves 16 pixels to the right of
    // the button.
    EXPECT_EQ(calc->x(), width - calc->width() - 16);
    EXPECT_EQ(draw->x(), calc->x() - draw->width() - 10);
    EXPECT_EQ(zoom->x(), draw->x() - zoom->width() - 10);
    // QRect::right() is the last column inside the rectangle, so with the zoom button at 500 the
    // bar may reach column 490, leaving at least nine columns free.
    EXPECT_LE(frame->Progress()->geometry().right(), zoom->x() - 10) << "the bar never runs under a button";
    EXPECT_EQ(frame->BottomPanel()->geometry().bottom(), frame->height() - 1);
    EXPECT_LE(frame->PageControl()->geometry().bottom(), frame->BottomPanel()->y());
  }
  EXPECT_EQ(frame->CalcButton()->text(), QStringLiteral("Розрахувати"));
  frame->ShowRunning(true);
  EXPECT_EQ(frame->CalcButton()->text(), QStringLiteral("Припинити"));
  EXPECT_EQ(frame->InputPage(), input);
}

TEST_F(WindowFrameTest, APageLeftIsHiddenBeforeTheNextIsShown) {
  Select(graph);
  Select(other);
  Select(graph);
  Select(input);
  // The input page has no watcher, so four selections give six events: one on entering the graph
  // page from it, two for each change between watched pages, and one on going back.
  EXPECT_EQ(events, (std::vector<std::string>{"graph shown", "graph hidden", "other shown", "other hidden",
                                              "graph shown", "graph hidden"}));
  // Tunivar's plot buttons show on its page only at 760 pixels and more.
  window.resize(760, 500);
  // From here the window is resized with the graph page current, so the buttons must follow the
  // width without a page change. The last selection then hides them although the width is still
  // 760.
  Select(graph);
  EXPECT_TRUE(plot->DrawButton()->isVisible());
  window.resize(759, 500);
  EXPECT_FALSE(plot->DrawButton()->isVisible());
  window.resize(760, 500);
  EXPECT_TRUE(plot->ZoomButton()->isVisible());
  Select(other);
  EXPECT_FALSE(plot->DrawButton()->isVisible());
}

// Runs FinishRun three times with one RunEnd: from the input page with a failing step, from the
// graph page, and with saving switched off.
TEST_F(WindowFrameTest, TheRunsEndKeepsItsOrderWhateverAStepThrows) {
  ui::LogHost host(*log);
  host.OpenBatch();
  host.AppendLine("Час виконання: 5 мсек.");
  RunEnd end{.log = &host,
             .drawable = true,
             .autoScale = true,
             .autoSave = true,
             .ownSteps =
                 [this] {
                   events.push_back("own on " + Current()->objectName().toStdString());
                   // The exception must not leave FinishRun: its text is expected as a message,
                   // and saveResult must still be called afterwards.
                   throw std::runtime_error("own step failed");
                 },
             .saveResult = [this] { events.push_back("save, drawn " + std::to_string(plot->View().scaleX != 0)); },
             .reports = {QStringLiteral("Floating point division by zero")}};
  // A report is shown once the log shows its time line, before the page
  // changes.
  dialogs.onMessage = [this](const testing::ShownMessage& shown) {
    // Records the page and the last log line at the moment a message appears. Were the batch still
    // open, the entry would end in "nothing", so the comparison below also proves that the log was
    // closed first.
    events.push_back(shown.text.toStdString() + " on " + Current()->objectName().toStdString() + " after " +
                     (log->InUpdate() ? std::string("nothing") : std::string(log->Line(log->LineCount() - 1))));
  };
  window.resize(700, 500);  // narrower than 760: the run's end shows the plot buttons all the same
  frame->FinishRun(end);
  EXPECT_FALSE(log->InUpdate()) << "the batch is closed";
  EXPECT_EQ(Current(), result) << "from the input page to the result";
  EXPECT_TRUE(plot->DrawButton()->isEnabled());
  EXPECT_TRUE(plot->PlotStale()) << "not drawn on another page";
  // The report still sees tsData while the own step sees tsResult, which places the page change
  // between them. "drawn 0" means scaleX was still zero when the result was saved.
  EXPECT_EQ(events, (std::vector<std::string>{
                        "Floating point division by zero on tsData after Час виконання: 5 мсек.", "own on tsResult",
                        "own step failed on tsResult after Час виконання: 5 мсек.", "save, drawn 0"}));
  ASSERT_EQ(dialogs.messages.size(), 2u) << "the failed step is reported once";
  dialogs.onMessage = {};
  end.reports.clear();

  // On the plot page: its buttons, then the fitted picture, then the offer.
  events.clear();
  // An empty function here means the window has no steps of its own, and FinishRun must accept
  // that.
  end.ownSteps = {};
  Select(graph);
  // Selecting the graph page has just recorded "graph shown"; it is dropped so that the list holds
  // what FinishRun causes.
  events.clear();
  // The first call has already closed the log's batch, so this one also covers a log with no batch
  // open. "drawn 1" below shows that the picture was fitted before saving.
  frame->FinishRun(end);
  EXPECT_EQ(Current(), graph) << "another page than the input page stays";
  EXPECT_TRUE(plot->DrawButton()->isVisible());
  EXPECT_TRUE(plot->ZoomButton()->isVisible());
  EXPECT_FALSE(plot->PlotStale());
  EXPECT_EQ(events, (std::vector<std::string>{"save, drawn 1"}));

  end.autoSave = false;
  events.clear();
  frame->FinishRun(end);
  EXPECT_TRUE(events.empty());
}

// The first argument of CloseQuery tells whether a run is under way, the second writes the
// settings. The count goes up on refusals too: one for the run, two after the allowed close, three
// after the drawing.
TEST_F(WindowFrameTest, CloseChecksDecideFirstAndWriteTheSettingsEveryTime) {
  int writes = 0;
  auto write = [&] { ++writes; };
  EXPECT_FALSE(frame->CloseQuery(true, write)) << "refused during a run";
  EXPECT_TRUE(dialogs.messages.empty()) << "without a word";
  EXPECT_TRUE(frame->CloseQuery(false, write));
  EXPECT_EQ(writes, 2);
  // This writer throws instead of counting, so writes stays at 2. The exception's text becomes the
  // message, and the close is still allowed.
  EXPECT_TRUE(frame->CloseQuery(false, [] { throw std::runtime_error("Failed to set data for 'Kobj'"); }))
      << "a store that cannot be written never keeps the window open";
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("Failed to set data for 'Kobj'"));

  // During a drawing: the question, the window stays, the settings written.
  plot->DrawButton()->setEnabled(true);
  Select(graph);
  // Starts as true, so a false afterwards proves that the action ran inside the drawing and that
  // the close was refused.
  bool allowed = true;
  dialogs.answers.push_back(ui::MessageAnswer::Yes);
  // Set after the page change, so it is left for the drawing started below. CloseQuery is then
  // called from within DrawGraph, as a close request handled during a drawing would be.
  duringDrawing = [&] { allowed = frame->CloseQuery(false, write); };
  plot->DrawGraph(true);
  EXPECT_FALSE(allowed);
  EXPECT_EQ(writes, 3);
  ASSERT_EQ(dialogs.messages.size(), 2u);
  EXPECT_EQ(dialogs.messages[1].text, QStringLiteral("Перервати побудову графіка?"));
  EXPECT_EQ(dialogs.messages[1].buttons, ui::MessageButtons::YesNo);
  // The Yes only asks the drawing to stop; this close request stays refused all the same.
  EXPECT_TRUE(plot->View().abortDrawing);
}

TEST(WindowFrameEvents, TheFirstShowAndEveryCloseRequestRunTheWindowsHandlers) {
  testing::ScriptedDialogs dialogs;
  QMainWindow window;
  auto* frame = new WindowFrame({}, &window);
  frame->AddPage("tsData", QStringLiteral("Вхідні дані"));
  std::vector<std::string> events;
  bool running = true;
  // The handlers capture by reference, so changing running between two close requests changes the
  // next answer.
  frame->HandleWindowEvents({.formShow = [&] { events.push_back("show"); },
                             .running = [&] { return running; },
                             .stopRun = [&] { running = false; },
                             .writeSettings = [&] { events.push_back("settings"); },
                             .formClose = [&] { events.push_back("closed"); }});
  window.show();
  window.hide();
  window.show();
  EXPECT_FALSE(window.close()) << "refused during a run";
  EXPECT_TRUE(window.isVisible());
  running = false;
  EXPECT_TRUE(window.close());
  // Two shows give one "show". The refused close writes the settings but does not reach formClose;
  // the accepted one writes them again and then reports "closed".
  EXPECT_EQ(events, (std::vector<std::string>{"show", "settings", "settings", "closed"}));
  EXPECT_TRUE(dialogs.messages.empty());
}

// A window's own input page goes first, and Tab goes on from its last
// control to the calculate button below it.
TEST(WindowFrameInputPage, TabGoesOnFromThePagesLastControlToTheButton) {
  QMainWindow window;
  auto* frame = new WindowFrame({}, &window);
  auto* page = new QWidget;  // made whole before it is placed, as a page class is
  auto* first = new QLineEdit(page);
  auto* last = new QLineEdit(page);
  // The button lies in the bottom panel, outside the page, so the page's last control is handed
  // over for the frame to continue the Tab order from it.
  frame->AddInputPage(page, QStringLiteral("Вхідні дані"), last);
  window.show();
  QApplication::setActiveWindow(&window);
  // Without an active window QApplication::focusWidget() would return null and the focus checks
  // below would mean nothing, so the test stops here if activation fails.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  EXPECT_EQ(frame->InputPage(), page);
  EXPECT_EQ(frame->PageControl()->tabText(0), QStringLiteral("Вхідні дані"));
  first->setFocus();
  QTest::keyClick(first, Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), last);
  QTest::keyClick(last, Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), frame->CalcButton());
}

}  // namespace
}  // namespace veltrane::frame
