// SPDX-License-Identifier: GPL-3.0-or-later
// What the window pays per search iteration: one log line and one call to
// let events run. Compared in the same run with what Qt offers ready-made.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <memory>
#include <string>
#include <vector>

#include "shell/ui/event_pump.h"
#include "shell/ui/log_view.h"
#include "support/qt_main.h"

namespace {

constexpr int kLines = 250000;

// Iteration lines of about 80 characters, as the blind search writes them.
const std::vector<std::string>& LogLines() {
  static const std::vector<std::string> lines = [] {
    std::vector<std::string> result;
    result.reserve(kLines);
    for (int k = 1; k <= kLines; ++k) {
      result.push_back("k=" + std::to_string(k) + ":   X=(0.123456, -1.654321, 2.000001);   h=0.200000;   F=" +
                       std::to_string(k % 9973) + ".123456");
    }
    return result;
  }();
  return lines;
}

void SetLineCounters(benchmark::State& state, int linesPerIteration = kLines) {
  state.counters["ns_per_line"] = benchmark::Counter(double(linesPerIteration) * state.iterations() * 1e-9,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Arg 0: a new view each time (the first run of the program); 1: one view
// cleared before each fill (every later run, the buffer already grown).
void BM_LogViewAppend(benchmark::State& state) {
  const auto& lines = LogLines();
  auto view = std::make_unique<veltrane::ui::LogView>();
  view->resize(540, 300);
  view->show();
  for (auto _ : state) {
    if (state.range(0) == 0) {
      state.PauseTiming();
      view = std::make_unique<veltrane::ui::LogView>();
      view->resize(540, 300);
      view->show();
      QApplication::processEvents();
      state.ResumeTiming();
    }
    view->Clear();
    view->BeginUpdate();
    for (const std::string& line : lines) view->AppendLine(line);
    view->ScrollToEnd();
    view->EndUpdate();
    view->viewport()->repaint();
    benchmark::DoNotOptimize(view->LineCount());
  }
  SetLineCounters(state);
}
BENCHMARK(BM_LogViewAppend)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// One screenful painted: 250 000 lines held, the view at their end, a
// selection over several rows (arg 1) or none (arg 0). Lines are measured
// only here, never when they are appended.
void BM_LogViewPaintScreen(benchmark::State& state) {
  const auto& lines = LogLines();
  veltrane::ui::LogView view;
  view.resize(540, 300);
  view.show();
  view.BeginUpdate();
  for (const std::string& line : lines) view.AppendLine(line);
  view.ScrollToEnd();
  view.EndUpdate();
  if (state.range(0) == 1) view.Select({kLines - 8, 5}, {kLines - 3, 40});
  QApplication::processEvents();
  for (auto _ : state) view.viewport()->repaint();
}
BENCHMARK(BM_LogViewPaintScreen)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The storage alternative: one heap string per line, as the buffer host keeps them.
void BM_VectorOfStringsAppend(benchmark::State& state) {
  const auto& lines = LogLines();
  for (auto _ : state) {
    std::vector<std::string> kept;
    for (const std::string& line : lines) kept.push_back(line);
    benchmark::DoNotOptimize(kept.data());
  }
  SetLineCounters(state);
}
BENCHMARK(BM_VectorOfStringsAppend)->Unit(benchmark::kMillisecond);

// Arg: lines per appendPlainText call. One line per call costs tens of
// microseconds, so that form fills only 20 000 lines; in chunks of 5000
// lines (what a 500 ms refresh would hand over) it fills all 250 000.
void BM_PlainTextEditAppend(benchmark::State& state) {
  const auto& lines = LogLines();
  const int chunk = static_cast<int>(state.range(0));
  const int count = chunk == 1 ? 20000 : kLines;
  for (auto _ : state) {
    QPlainTextEdit edit;
    edit.setReadOnly(true);
    edit.resize(540, 300);
    edit.show();
    QApplication::processEvents();
    edit.setUpdatesEnabled(false);
    QString pending;
    for (int i = 0; i < count; ++i) {
      if (!pending.isEmpty()) pending += QLatin1Char('\n');
      pending += QString::fromStdString(lines[i]);
      if ((i + 1) % chunk == 0 || i + 1 == count) {
        edit.appendPlainText(pending);
        pending.clear();
      }
    }
    edit.verticalScrollBar()->setValue(edit.verticalScrollBar()->maximum());
    edit.setUpdatesEnabled(true);
    edit.viewport()->repaint();
  }
  SetLineCounters(state, count);
}
BENCHMARK(BM_PlainTextEditAppend)->Arg(1)->Arg(5000)->Iterations(2)->Unit(benchmark::kMillisecond);

void BM_EventPumpPump(benchmark::State& state) {
  veltrane::ui::LogView view;
  view.show();
  veltrane::ui::EventPump pump;
  for (auto _ : state) pump.Pump();
  state.counters["passes"] = static_cast<double>(pump.Passes());
}
BENCHMARK(BM_EventPumpPump);

void BM_ProcessEvents(benchmark::State& state) {
  veltrane::ui::LogView view;
  view.show();
  for (auto _ : state) QCoreApplication::processEvents();
}
BENCHMARK(BM_ProcessEvents);

void BM_SystemClock(benchmark::State& state) {
  const veltrane::ui::EventPump::Clock clock = veltrane::ui::EventPump::SystemClock();
  for (auto _ : state) benchmark::DoNotOptimize(clock());
}
BENCHMARK(BM_SystemClock);

void BM_SteadyClock(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(std::chrono::steady_clock::now());
}
BENCHMARK(BM_SteadyClock);

}  // namespace

int main(int argc, char** argv) { return veltrane::bench::RunQtBenchmarks(argc, argv); }
