// One drawing of the transient responses at 1920 x 1080 against what no
// drawing can avoid: the two simulations of one step per column (~1 840
// steps each, stepped and read as the plot does) and two plain QPainter
// polylines of the same points on a white image of the same size.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPolygon>
#include <QWidget>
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

// Both loops stepped once per column and read before each step, as the
// plot's sampling does; the values go into a buffer.
void Simulate(const Columns& columns, std::vector<double>& before, std::vector<double>& after) {
  const TuningTask& task = columns.task;
  const LoopSettings settings{columns.period, 0};
  TObj plant1(task.Kobj, task.Tobj, task.Delay, settings);
  TReg controller1(task.Kp, task.Tp, settings);
  TSys loop1(plant1, controller1, task.Z, task.V, settings);
  TObj plant2(task.Kobj, task.Tobj, task.Delay, settings);
  TReg controller2(task.KpOpt, task.TpOpt, settings);
  TSys loop2(plant2, controller2, task.Z, task.V, settings);
  before.clear();
  after.clear();
  for (long double t = 0; t <= columns.view.tMax; t = t + columns.period) {
    before.push_back(static_cast<double>(loop1.Y()));
    after.push_back(static_cast<double>(loop2.Y()));
    loop1.Step();
    loop2.Step();
  }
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

}  // namespace
}  // namespace veltrane::looptuner

int main(int argc, char** argv) { return veltrane::bench::RunQtBenchmarks(argc, argv); }
