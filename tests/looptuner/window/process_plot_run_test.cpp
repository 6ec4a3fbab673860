// SPDX-License-Identifier: GPL-3.0-or-later
// The transient plot beside a real run: a resize in the middle of a search
// redraws with the plot's own column period and leaves the search as it was.
#include <string>
#include <vector>

#include "looptuner/toolbox.h"
#include "looptuner/tuning_run.h"
#include "process_plot_fixture.h"
#include "shell/core/rng.h"

namespace veltrane::looptuner::testing {
namespace {

// The window's part of a run as far as the transient plot is concerned.
class PlotHost : public run::RunHost {
 public:
  PlotHost(ProcessPlot& plot, bool& running) : plot_(plot), running_(running) {}

  void AppendLine(std::string_view line) override { lines.emplace_back(line); }
  void ProcessEvents() override {
    ++passes;
    if (onProcessEvents) onProcessEvents(passes);
  }
  void AfterHeader() override {
    plot_.WriteStaleNotice();
    running_ = true;
  }
  void EndRun() override { running_ = false; }
  void AfterVerdict() override { drawn = plot_.DrawProcess(); }

  std::vector<std::string> lines;
  int passes = 0;
  bool drawn = false;
  std::function<void(int pass)> onProcessEvents;

 private:
  ProcessPlot& plot_;
  bool& running_;
};

class ProcessPlotRunTest : public ProcessPlotTest {
 protected:
  // One run from the default inputs with a fixed seed; the log without its
  // time line.
  std::vector<std::string> Run(int method, std::function<void(int pass)> duringEvents = {}) {
    Random::SetState(20240101);
    PlotHost host(*plot, running);
    host.onProcessEvents = std::move(duringEvents);
    InputPage page;
    page.method = method;
    RunTuning({task, settings, state, *store}, page, host);
    EXPECT_TRUE(host.drawn);
    passes = host.passes;
    host.lines.pop_back();
    return host.lines;
  }

  SearchSettings settings = TunivarSearchSettings();
  RunState state;
  std::unique_ptr<TrajectoryStore> store = std::make_unique<TrajectoryStore>();
  int passes = 0;
};

TEST_F(ProcessPlotRunTest, ResizeDuringARunLogsExactlyWhatARunWithoutOneLogs) {
  Make();
  settings.maxIterations = 600;
  for (const int method : {0, 1}) {
    SCOPED_TRACE(method);
    plot->resize(584, 340);
    const std::vector<std::string> plain = Run(method);
    ASSERT_GT(passes, 10);
    hasResult = true;  // the first run has set KpOpt, TpOpt
    ASSERT_GT(plain.size(), 10u);
    const double columnPeriodBefore = 1 / plot->View().scaleT;

    bool redrawnDuringRun = false;
    const int middle = passes / 2;
    const std::vector<std::string> resized = Run(method, [&](int pass) {
      if (pass != middle) return;
      plot->resize(760, 420);
      // Redrawn at once with its own period, the notice written again.
      redrawnDuringRun = running && plot->Picture().size() == QSize(760, 420) && plot->View().scaleT != 0 &&
                         1 / plot->View().scaleT != columnPeriodBefore &&
                         HasInkOf(plot->Picture(), QRect(70, 3, 160, 14), plot::kMaroon);
    });
    EXPECT_TRUE(redrawnDuringRun);
    EXPECT_EQ(resized, plain);
    // The plot never touched the settings the search set for its loops.
    EXPECT_EQ(SimulationSettings().period, task.dT);
    EXPECT_EQ(SimulationSettings().exponent, task.Alfa);
    // After the run: a fresh picture without the notice.
    EXPECT_FALSE(plot->ShowsFailure());
    EXPECT_FALSE(HasInkOf(plot->Picture(), QRect(70, 3, 160, 14), plot::kMaroon));
  }
  EXPECT_TRUE(reports.empty());
}

TEST_F(ProcessPlotRunTest, FirstRunWhoseSearchFailsStillEndsWithItsTimeLine) {
  // Tp = 0 fails the search at once and the typed setting's response too:
  // the drawing is reported once, and the run writes its time line.
  Make();
  InputPage page;
  page.task.Tp = "0";
  PlotHost host(*plot, running);
  RunTuning({task, settings, state, *store}, page, host);
  EXPECT_FALSE(host.drawn);
  EXPECT_EQ(reports, std::vector<QString>{QStringLiteral("Floating point division by zero")});
  ASSERT_FALSE(host.lines.empty());
  EXPECT_EQ(host.lines.back().rfind("Час виконання: ", 0), 0u);
  EXPECT_EQ(CountPixels(plot->Picture(), plot::kRed), 0);
}

}  // namespace
}  // namespace veltrane::looptuner::testing
