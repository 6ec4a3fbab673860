// SPDX-License-Identifier: GPL-3.0-or-later
// One drawing of the transient responses at 1920 x 1080 against what no
// drawing can avoid: the two simulations of one step per column (~1 840
// steps each, read before each step as the plot reads them, written out
// bare with no fault checks at all) and two plain QPainter polylines of the
// same points on a white image of the same size.
//
// Goal: BM_DrawingOverUnavoidable's ratio at most 1.5 (the two measured in
// alternation, so that a busy machine slows both alike).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPolygon>
#include <QWidget>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "looptuner/process_plot_math.h"
#include "looptuner/toolbox.h"
#include "looptuner/window/process_plot.h"
#include "support/qt_main.h"

namespace veltrane::looptuner {
namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

// The input page's defaults with a found setting beside the typed one.
TuningTask DefaultTask() {
  TuningTask task;
  ReadTask(TaskTexts{}, task);
  task.KpOpt = 1.8;
  task.TpOpt = 120;
  return task;
}

struct PlotOnScreen {
  explicit PlotOnScreen(TuningTask task = DefaultTask()) {
    ProcessHooks hooks;
    hooks.readTask = [task] { return task; };
    hooks.hasResult = [] { return true; };
    hooks.accuracy = [] { return 1e-3L; };
    hooks.drawSize = [] { return QSize(kWidth, kHeight); };
    window.resize(kWidth, kHeight);
    plot = new ProcessPlot(std::move(hooks), &window);
    plot->setGeometry(0, 0, kWidth, kHeight);
    window.show();
    QCoreApplication::processEvents();
  }
  QWidget window;
  ProcessPlot* plot = nullptr;
};

void BM_DrawProcess(benchmark::State& state) {
  PlotOnScreen screen;
  for (auto _ : state) benchmark::DoNotOptimize(screen.plot->DrawProcess());
  state.counters["columns"] = static_cast<double>(screen.plot->LastDrawing().samples.size());
}
BENCHMARK(BM_DrawProcess)->Unit(benchmark::kMicrosecond);

// Plant gain 0: both responses identically 0, a value range of about
// 1E-100, and label passes that stop at their bound of visits.
void BM_DrawProcess_GainZero(benchmark::State& state) {
  TuningTask task = DefaultTask();
  task.Kobj = 0;
  PlotOnScreen screen(task);
  for (auto _ : state) benchmark::DoNotOptimize(screen.plot->DrawProcess());
  state.counters["valueLabels"] = static_cast<double>(screen.plot->LastDrawing().ticks.labelsY.size());
}
BENCHMARK(BM_DrawProcess_GainZero)->Unit(benchmark::kMicrosecond);

// The task, column period and column count of the picture above.
struct Columns {
  TuningTask task;
  double period;
  ProcessView view;
};
Columns PictureColumns() {
  Columns c{};
  c.task = DefaultTask();
  c.period = SetTimeAxis(c.task.StopTime, kWidth, c.view);
  return c;
}

// One loop with nothing around it: the model's extended arithmetic and
// double hand-overs (the criterion's sum included, which a step makes), a
// ring of the last D + 1 outputs, no fault checks. Not inlined, so that it
// cannot be specialised to the task's constants.
[[gnu::noinline, gnu::noclone]] void BareResponse(const TuningTask& task, double Kp, double Tp, double dT,
                                                  long double tMax, std::vector<double>& out) {
  const double K = task.Kobj, T = task.Tobj;
  const long double Z = task.Z, V = task.V;
  const int D = static_cast<int>(std::nearbyint(static_cast<long double>(task.Delay) / dT));
  std::vector<long double> ring(static_cast<std::size_t>(D) + 1, 0.0L);
  long double last = 0, Y = 0, U = 0, E = 0, I = 0;
  double S = 0;
  int slot = 0;
  out.clear();
  for (long double t = 0; t <= tMax; t = t + dT) {
    out.push_back(static_cast<double>(Y));
    I = I + (E * E) * dT;
    const double x = static_cast<double>(V - U);
    last = (static_cast<long double>(K) * x * dT + static_cast<long double>(T) * last) /
           (static_cast<long double>(T) + dT);
    slot = slot == D ? 0 : slot + 1;
    ring[static_cast<std::size_t>(slot)] = last;
    Y = ring[static_cast<std::size_t>(slot == D ? 0 : slot + 1)];
    E = Y - Z;
    const double e = static_cast<double>(E);
    S = static_cast<double>(S + static_cast<long double>(e) * dT);
    U = Kp * (e + static_cast<long double>(S) / Tp);
  }
  benchmark::DoNotOptimize(I);
}

// Both loops stepped once per column and read before each step, as the
// plot's sampling does; the values go into a buffer.
void Simulate(const Columns& columns, std::vector<double>& before, std::vector<double>& after) {
  const TuningTask& task = columns.task;
  BareResponse(task, task.Kp, task.Tp, columns.period, columns.view.tMax, before);
  BareResponse(task, task.KpOpt, task.TpOpt, columns.period, columns.view.tMax, after);
}

// The bare loops must give the plot's own samples, bit for bit, or the
// comparison means nothing.
bool SameAsThePlot(const Columns& columns, const ProcessDrawing& drawing) {
  std::vector<double> before, after;
  Simulate(columns, before, after);
  if (before.size() != drawing.samples.size()) return false;
  for (std::size_t k = 0; k < before.size(); ++k) {
    if (before[k] != drawing.samples[k].before || after[k] != drawing.samples[k].after) return false;
  }
  return true;
}

void BM_TwoSimulations(benchmark::State& state) {
  const Columns columns = PictureColumns();
  std::vector<double> before, after;
  for (auto _ : state) {
    Simulate(columns, before, after);
    benchmark::DoNotOptimize(before.data());
    benchmark::DoNotOptimize(after.data());
  }
  state.counters["steps"] = static_cast<double>(before.size());
}
BENCHMARK(BM_TwoSimulations)->Unit(benchmark::kMicrosecond);

// The same two loops stepped one step at a time with TSys::Step, as a
// caller that needs each step's fault at once pays for them.
void BM_TwoSimulationsStepped(benchmark::State& state) {
  const Columns columns = PictureColumns();
  const TuningTask& task = columns.task;
  const LoopSettings settings{columns.period, 0};
  std::size_t steps = 0;
  for (auto _ : state) {
    TObj plant1(task.Kobj, task.Tobj, task.Delay, settings);
    TReg controller1(task.Kp, task.Tp, settings);
    TSys loop1(plant1, controller1, task.Z, task.V, settings);
    TObj plant2(task.Kobj, task.Tobj, task.Delay, settings);
    TReg controller2(task.KpOpt, task.TpOpt, settings);
    TSys loop2(plant2, controller2, task.Z, task.V, settings);
    steps = 0;
    for (long double t = 0; t <= columns.view.tMax; t = t + columns.period, ++steps) {
      loop1.Step();
      loop2.Step();
    }
    benchmark::DoNotOptimize(loop1.Y() + loop2.Y());
  }
  state.counters["ns_per_step"] = benchmark::Counter(
      static_cast<double>(2 * steps), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TwoSimulationsStepped)->Unit(benchmark::kMicrosecond);

// The plot's two curves as QPoint polylines, mapped beforehand.
void Polylines(QPolygon& blue, QPolygon& red) {
  PlotOnScreen screen;
  screen.plot->DrawProcess();
  const ProcessDrawing& drawing = screen.plot->LastDrawing();
  for (const ProcessSample& s : drawing.samples) {
    blue.append(QPoint(s.column, static_cast<int>(*ProcessY(drawing.view, s.before))));
    red.append(QPoint(s.column, static_cast<int>(*ProcessY(drawing.view, s.after))));
  }
}

void DrawPolylines(QImage& image, const QPolygon& blue, const QPolygon& red) {
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setPen(QPen(Qt::blue, 0));
  painter.drawPolyline(blue);
  painter.setPen(QPen(Qt::red, 0));
  painter.drawPolyline(red);
}

void BM_TwoPolylinesOnWhite(benchmark::State& state) {
  QPolygon blue, red;
  Polylines(blue, red);
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  for (auto _ : state) {
    DrawPolylines(image, blue, red);
    benchmark::DoNotOptimize(image.constBits());
  }
  state.counters["points"] = blue.size();
}
BENCHMARK(BM_TwoPolylinesOnWhite)->Unit(benchmark::kMicrosecond);

// The unavoidable parts in one go: the sum the drawing is measured against.
void BM_UnavoidableParts(benchmark::State& state) {
  const Columns columns = PictureColumns();
  QPolygon blue, red;
  Polylines(blue, red);
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  std::vector<double> before, after;
  for (auto _ : state) {
    Simulate(columns, before, after);
    DrawPolylines(image, blue, red);
    benchmark::DoNotOptimize(image.constBits());
  }
}
BENCHMARK(BM_UnavoidableParts)->Unit(benchmark::kMicrosecond);

// The drawing and the unavoidable parts in alternation: the ratio is the
// figure to watch.
void BM_DrawingOverUnavoidable(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  PlotOnScreen screen;
  const Columns columns = PictureColumns();
  QPolygon blue, red;
  Polylines(blue, red);
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  std::vector<double> before, after;
  screen.plot->DrawProcess();
  if (!SameAsThePlot(columns, screen.plot->LastDrawing())) return state.SkipWithError("the bare loops disagree");
  Clock::duration drawing{}, unavoidable{};
  for (auto _ : state) {
    const auto t0 = Clock::now();
    benchmark::DoNotOptimize(screen.plot->DrawProcess());
    const auto t1 = Clock::now();
    Simulate(columns, before, after);
    DrawPolylines(image, blue, red);
    benchmark::DoNotOptimize(image.constBits());
    const auto t2 = Clock::now();
    drawing += t1 - t0;
    unavoidable += t2 - t1;
  }
  state.counters["ratio"] = static_cast<double>(drawing.count()) / static_cast<double>(unavoidable.count());
}
BENCHMARK(BM_DrawingOverUnavoidable)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace veltrane::looptuner

int main(int argc, char** argv) { return veltrane::bench::RunQtBenchmarks(argc, argv); }
