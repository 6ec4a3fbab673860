// SPDX-License-Identifier: GPL-3.0-or-later
// The end of a session, whatever is open: Qt's real boxes and dialogs, one
// inside another, closed as if cancelled; a run or a drawing under way
// stopped; then
// the window closed as a close request closes it, and the loop ended once.
#include "shell/frame/session_end.h"

#include <gtest/gtest.h>

#include <QMainWindow>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "looptuner/window/tunivar_kit.h"
#include "shell/frame/window_frame.h"
#include "shell/plot/trajectory_plot.h"
#include "shell/plot_math/points_source.h"
#include "shell/ui/dialogs.h"

namespace veltrane::frame {
namespace {

class SessionEndTest : public ::testing::Test {
 protected:
  SessionEndTest() {
    ui::SetDialogs(nullptr);  // Qt's own boxes, which would block but for the session's end
    frame = new WindowFrame({}, &window);
    frame->AddPage("tsData", QStringLiteral("Вхідні дані"));
    QWidget* graph = frame->AddPage("tsGraph", QStringLiteral("Траєкторія пошуку"));
    for (int i = 0; i < 100000; ++i) source.points.emplace_back(i % 1000, i / 1000);
    plot = new plot::TrajectoryPlot(looptuner::TunivarKit().graph, source, {});
    frame->AddTrajectoryPlot(plot, graph);
    frame->HandleWindowEvents({.formShow = {},
                               .running = [this] { return running; },
                               .stopRun = [this] { stopRequests.push_back("run"); },
                               .writeSettings = [this] { ++settingsWrites; },
                               .formClose = [this] { closed = true; }});
    window.resize(700, 500);
    window.show();
    (void)QTest::qWaitForWindowExposed(&window);
  }

  QMainWindow window;
  WindowFrame* frame = nullptr;
  plot::testing::PointsSource source;
  plot::TrajectoryPlot* plot = nullptr;
  bool running = false;
  std::vector<std::string> stopRequests;
  int settingsWrites = 0;
  bool closed = false;
  int quits = 0;
};

TEST_F(SessionEndTest, OpenBoxesAndDialogsAreCancelledAndTheWindowClosesWithItsSettingsWritten) {
  SessionEnd end(window, [this] { ++quits; });
  end.Start(50);
  std::vector<std::string> answers;
  // A question, inside it a save dialog, inside that an error box: each
  // returns as cancelled, the innermost first.
  QTimer::singleShot(0, &window, [&] {
    const ui::MessageAnswer outer = ui::Dialogs().Message(&window, QStringLiteral("Tunivar"), QStringLiteral("?"),
                                                          ui::MessageIcon::Question, ui::MessageButtons::YesNo);
    answers.push_back(outer == ui::MessageAnswer::No ? "question: no" : "question: yes");
  });
  QTimer::singleShot(10, &window, [&] {
    ui::FileDialogRequest request;
    request.title = QStringLiteral("Зберегти");
    const std::optional<QString> file = ui::Dialogs().SaveFileName(&window, request);
    answers.push_back(file ? "save: " + file->toStdString() : "save: cancelled");
  });
  QTimer::singleShot(20, &window, [&] {
    ui::ShowErrorReport(&window, QStringLiteral("Помилка"));
    answers.push_back("error: closed");
  });
  EXPECT_TRUE(QTest::qWaitFor([&] { return end.Ended(); }, 10000));
  EXPECT_EQ(answers, (std::vector<std::string>{"error: closed", "save: cancelled", "question: no"}));
  EXPECT_FALSE(window.isVisible());
  EXPECT_TRUE(closed);
  EXPECT_EQ(settingsWrites, 1);
  EXPECT_EQ(quits, 1);
  QTest::qWait(50);
  EXPECT_EQ(quits, 1) << "the loop is ended once";
}

TEST_F(SessionEndTest, ARunUnderWayIsStoppedBeforeTheWindowCloses) {
  SessionEnd end(window, [this] { ++quits; });
  // The run stops some rounds after it was asked to, as a method ends
  // its iteration.
  running = true;
  end.Start(0);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !stopRequests.empty(); }, 5000));
  EXPECT_TRUE(window.isVisible()) << "no close during a run";
  EXPECT_EQ(settingsWrites, 0);
  running = false;
  EXPECT_TRUE(QTest::qWaitFor([&] { return end.Ended(); }, 5000));
  EXPECT_EQ(settingsWrites, 1);
  EXPECT_EQ(quits, 1);
}

TEST_F(SessionEndTest, ADrawingUnderWayStopsAndNoQuestionIsAsked) {
  plot->DrawButton()->setEnabled(true);
  frame->PageControl()->setCurrentIndex(1);
  SessionEnd end(window, [this] { ++quits; });
  end.Start(0);
  plot->DrawGraph(true);  // the session ends from its first event pass on
  EXPECT_TRUE(plot->View().abortDrawing);
  EXPECT_TRUE(QTest::qWaitFor([&] { return end.Ended(); }, 5000));
  EXPECT_TRUE(closed);
  EXPECT_EQ(settingsWrites, 1);
}

}  // namespace
}  // namespace veltrane::frame
