// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing the longest trajectory (250 001 points) against the cheapest
// thing Qt offers for the same path: one QPainter polyline of the same
// pixels on an image of the same size.
//
// The trajectory is an Archimedean spiral walked at 1.5 pixels per point,
// so consecutive points seldom share a pixel and nearly every point costs
// a segment (and, by default, a marker).
#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QByteArray>
#include <QCheckBox>
#include <QDeadlineTimer>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPolygon>
#include <QPolygonF>
#include <QToolButton>
#include <chrono>
#include <cmath>
#include <ctime>
#include <memory>
#include <vector>

#include "minimizer/optimor_level_objective.h"
#include "minimizer/optimor_run_data.h"
#include "minimizer/window/optimor_kit.h"
#include "shell/compare/kept_runs.h"
#include "shell/core/numtext.h"
#include "shell/plot/kept_runs_layers.h"
#include "shell/plot/plot_picture.h"
#include "shell/plot/trajectory_plot.h"
#include "shell/plot_math/plot_math.h"
#include "support/qt_main.h"

namespace {

using veltrane::plot::GraphHooks;
using veltrane::plot::TrajectoryPlot;
using veltrane::plot::TrajectorySource;

constexpr int kPoints = 250001;
constexpr int kWidth = 800;
constexpr int kHeight = 600;

class Spiral final : public TrajectorySource {
 public:
  Spiral() {
    // r = a * theta reaches 270 at the last point; arc length s = a theta^2 / 2.
    const long double arc = 1.5L * (kPoints - 1);
    const long double thetaMax = 2 * arc / 270;
    const long double a = 270 / thetaMax;
    for (int i = 0; i < kPoints; ++i) {
      const long double theta = std::sqrt(2 * 1.5L * i / a);
      x_.push_back(a * theta * std::cos(theta));
      y_.push_back(a * theta * std::sin(theta));
    }
  }
  int PointCount() const override { return kPoints; }
  long double Horizontal(int i) const override { return x_[i]; }
  long double Vertical(int i) const override { return y_[i]; }

 private:
  std::vector<long double> x_, y_;
};

const Spiral& TheSpiral() {
  static const Spiral spiral;
  return spiral;
}

struct PlotOnScreen {
  PlotOnScreen(bool countEventsOnly, bool showPoints, bool showNumbers = false, int width = kWidth,
               int height = kHeight) {
    GraphHooks hooks;
    hooks.accuracy = [] { return 1e-6L; };
    hooks.numberFormat = [] { return std::string("0.000000"); };
    hooks.plotStale = &stale;
    if (countEventsOnly)
      hooks.processEvents = [this] { ++eventPasses; };
    else
      hooks.processEvents = [this] {
        ++eventPasses;
        QCoreApplication::processEvents();
      };
    window.resize(width + 42, height + 21);
    plot = new TrajectoryPlot(veltrane::minimizer::OptimorKit().graph, TheSpiral(), std::move(hooks), &window);
    plot->setGeometry(0, 0, width + 42, height + 21);
    window.show();
    plot->ArrangeGraph();  // a width x height image
    plot->findChild<QCheckBox*>("cbShowPoints")->setChecked(showPoints);
    plot->findChild<QCheckBox*>("cbShowNumbers")->setChecked(showNumbers);
    plot->DrawButton()->setEnabled(true);
    QCoreApplication::processEvents();
  }
  QWidget window;
  TrajectoryPlot* plot = nullptr;
  bool stale = false;
  long long eventPasses = 0;
};

// The pixels the plot maps the spiral to, with its same-pixel skipping.
QPolygon SpiralPixels(const veltrane::plot::PlotAxes& axes) {
  QPolygon polygon;
  polygon.reserve(kPoints);
  for (int i = 0; i < kPoints; ++i) {
    const auto x = veltrane::plot::GraphX(axes, TheSpiral().Horizontal(i));
    const auto y = veltrane::plot::GraphY(axes, TheSpiral().Vertical(i));
    const QPoint p(static_cast<int>(*x), static_cast<int>(*y));
    if (polygon.isEmpty() || polygon.back() != p) polygon.append(p);
  }
  return polygon;
}

void DrawGraph(benchmark::State& state, bool realEvents, bool showPoints, bool showNumbers = false) {
  PlotOnScreen screen(!realEvents, showPoints, showNumbers);
  long long drawings = 0;
  screen.eventPasses = 0;
  for (auto _ : state) {
    screen.plot->DrawGraph(true);
    ++drawings;
  }
  state.counters["eventPasses"] = static_cast<double>(screen.eventPasses) / static_cast<double>(drawings);
  state.counters["drawnPoints"] = SpiralPixels(screen.plot->View()).size();
}

void BM_DrawGraph_Markers_CountedEvents(benchmark::State& state) { DrawGraph(state, false, true); }
void BM_DrawGraph_Markers_RealEvents(benchmark::State& state) { DrawGraph(state, true, true); }
void BM_DrawGraph_NoMarkers_CountedEvents(benchmark::State& state) { DrawGraph(state, false, false); }
void BM_DrawGraph_NoMarkers_RealEvents(benchmark::State& state) { DrawGraph(state, true, false); }
// Every point numbered: a text per point, far beyond the rest.
void BM_DrawGraph_Numbers_CountedEvents(benchmark::State& state) { DrawGraph(state, false, true, true); }
// The longest trajectory's picture as an SVG document (the save command's
// part after the dialog), beside its PNG file.
enum class PictureForm { kSvg, kPlainSvg, kPng };
QByteArray PictureBytes(const TrajectoryPlot& plot, PictureForm form) {
  switch (form) {
    case PictureForm::kSvg:
      return veltrane::plot::PictureToSvg(plot, QStringLiteral("Optimor"));
    case PictureForm::kPlainSvg:
      return veltrane::plot::PictureToPlainSvg(plot, QStringLiteral("Optimor"));
    default:
      return veltrane::plot::PictureToPng(plot.Picture());
  }
}
void PictureFile(benchmark::State& state, PictureForm form) {
  PlotOnScreen screen(true, true);
  screen.plot->DrawGraph(true);
  std::size_t bytes = 0;
  for (auto _ : state) {
    const QByteArray file = PictureBytes(*screen.plot, form);
    bytes = static_cast<std::size_t>(file.size());
    benchmark::DoNotOptimize(file.constData());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
void BM_PictureFile_Svg(benchmark::State& state) { PictureFile(state, PictureForm::kSvg); }
void BM_PictureFile_Png(benchmark::State& state) { PictureFile(state, PictureForm::kPng); }
BENCHMARK(BM_PictureFile_Svg)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PictureFile_Png)->Unit(benchmark::kMillisecond);

// The SVG against its plain form (Qt's generator writing every segment and
// marker), alternately in one loop so that a busy machine slows both alike:
// svg_ms, plain_ms, their ratio (goal <= 1/3) and the two sizes (goal: the
// SVG at most 5 MB).
void BM_PictureFile_SvgOverPlain(benchmark::State& state) {
  PlotOnScreen screen(true, true);
  screen.plot->DrawGraph(true);
  using Clock = std::chrono::steady_clock;
  Clock::duration svg{}, plain{};
  std::size_t svgBytes = 0, plainBytes = 0;
  long long round = 0;
  for (auto _ : state) {
    for (const bool own : {round % 2 == 0, round % 2 != 0}) {
      const Clock::time_point t0 = Clock::now();
      const QByteArray file = PictureBytes(*screen.plot, own ? PictureForm::kSvg : PictureForm::kPlainSvg);
      (own ? svg : plain) += Clock::now() - t0;
      (own ? svgBytes : plainBytes) = static_cast<std::size_t>(file.size());
    }
    ++round;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["svg_ms"] = std::chrono::duration<double, std::milli>(svg).count() / n;
  state.counters["plain_ms"] = std::chrono::duration<double, std::milli>(plain).count() / n;
  state.counters["ratio"] = static_cast<double>(svg.count()) / static_cast<double>(plain.count());
  state.counters["svg_bytes"] = static_cast<double>(svgBytes);
  state.counters["plain_bytes"] = static_cast<double>(plainBytes);
}
BENCHMARK(BM_PictureFile_SvgOverPlain)->Unit(benchmark::kMillisecond)->MinTime(3);

BENCHMARK(BM_DrawGraph_Markers_CountedEvents)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawGraph_Numbers_CountedEvents)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawGraph_Markers_RealEvents)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawGraph_NoMarkers_CountedEvents)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawGraph_NoMarkers_RealEvents)->Unit(benchmark::kMillisecond);

// One step of the replay, forward and back in turn, about entry
// state.range(0) (the middle; the end, where a step forward shows the
// whole path again) of the longest trajectory on a 1920 x 1080 picture with markers, against
// one whole drawing of the same picture: step_ms, full_ms and their ratio
// (goal: step_ms <= 50).
void BM_ReplayStep(benchmark::State& state) {
  PlotOnScreen screen(true, true, false, 1920, 1080);
  TrajectoryPlot& plot = *screen.plot;
  plot.DrawGraph(true);
  using Clock = std::chrono::steady_clock;
  const Clock::time_point fullStart = Clock::now();
  constexpr int kFullDrawings = 3;
  for (int i = 0; i < kFullDrawings; ++i) plot.DrawGraph(false);
  const double fullMs = std::chrono::duration<double, std::milli>(Clock::now() - fullStart).count() / kFullDrawings;
  int iteration = static_cast<int>(state.range(0));
  plot.ShowIteration(iteration);
  long long steps = 0;
  Clock::duration stepping{};
  for (auto _ : state) {
    iteration += steps % 2 == 0 ? 1 : -1;
    const Clock::time_point start = Clock::now();
    plot.ShowIteration(iteration);
    stepping += Clock::now() - start;
    ++steps;
  }
  const double stepMs = std::chrono::duration<double, std::milli>(stepping).count() / static_cast<double>(steps);
  state.counters["step_ms"] = stepMs;
  state.counters["full_ms"] = fullMs;
  state.counters["ratio"] = stepMs / fullMs;
}
BENCHMARK(BM_ReplayStep)->Arg(kPoints / 2)->Arg(kPoints - 2)->Unit(benchmark::kMillisecond);

double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// The drawing with level lines against the same drawing without them, in
// one loop so that a busy machine slows both alike. The objective is
// Rosenbrock's function scaled to the spiral (its valley crosses the
// picture). "fresh": every picture has new bounds (alternately shifted by a
// pixel), so a pass starts with the drawing and its lines are merged at the
// drawing's last step or after it; "kept": the same bounds, the lines at
// hand go in before the grid. Between two drawings the lines are waited for
// (not timed), so that no pass competes with the next drawing. on_ms and
// off_ms are the mean drawing times, ratio their quotient (goal <= 1.03).
void DrawGraphWithLevelLines(benchmark::State& state, bool fresh) {
  PlotOnScreen screen(false, true);
  TrajectoryPlot& plot = *screen.plot;
  plot.SetLevelObjective(veltrane::minimizer::FormulaLevelObjective("100*(x2/135-(x1/135)^2)^2+(1-x1/135)^2",
                                                                    veltrane::minimizer::VariableNames(2)),
                         "rosenbrock");
  plot.DrawGraph(true);
  const veltrane::plot::PlotAxes fitted = plot.View();
  auto* edMinX = plot.findChild<QLineEdit*>("edMinX");
  auto* edMaxX = plot.findChild<QLineEdit*>("edMaxX");
  auto wait = [&plot] {
    for (QDeadlineTimer deadline(10000); plot.LevelLinesAwaited() && !deadline.hasExpired();)
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
  };
  using Clock = std::chrono::steady_clock;
  Clock::duration on{}, off{};
  double onCpu = 0, offCpu = 0;
  long long round = 0;
  long long merged = 0;
  for (auto _ : state) {
    const long double shift = fresh ? (round % 2) / fitted.scaleX : 0;
    edMinX->setText(QString::fromStdString(veltrane::FormatGeneral(fitted.minX + shift)));
    edMaxX->setText(QString::fromStdString(veltrane::FormatGeneral(fitted.maxX + shift)));
    // Each in turn first, so that neither always finds the other's data in
    // the caches.
    for (const bool withLines : {round % 4 < 2, round % 4 >= 2}) {
      plot.LevelLinesItem()->setChecked(withLines);
      const Clock::time_point t0 = Clock::now();
      const double cpu0 = ThreadCpuMs();
      plot.DrawGraph(false);
      (withLines ? on : off) += Clock::now() - t0;
      (withLines ? onCpu : offCpu) += ThreadCpuMs() - cpu0;
      if (withLines) merged += plot.PictureLevelLines() != nullptr ? 1 : 0;
      wait();
    }
    ++round;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["on_ms"] = std::chrono::duration<double, std::milli>(on).count() / n;
  state.counters["off_ms"] = std::chrono::duration<double, std::milli>(off).count() / n;
  state.counters["ratio"] = static_cast<double>(on.count()) / static_cast<double>(off.count());
  state.counters["in_drawing"] = static_cast<double>(merged) / n;  // lines in the picture when the drawing ended
  // The drawing thread's own processor time: what the drawing costs it,
  // without the waits for a processor that a busy machine adds.
  state.counters["on_cpu_ms"] = onCpu / n;
  state.counters["off_cpu_ms"] = offCpu / n;
  state.counters["cpu_ratio"] = onCpu / offCpu;
}
void BM_DrawGraph_LevelLinesFresh(benchmark::State& state) { DrawGraphWithLevelLines(state, true); }
void BM_DrawGraph_LevelLinesKept(benchmark::State& state) { DrawGraphWithLevelLines(state, false); }
BENCHMARK(BM_DrawGraph_LevelLinesFresh)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_DrawGraph_LevelLinesKept)->Unit(benchmark::kMillisecond)->MinTime(3);

// A comparison's eight kept runs of 250 001 points (the current spiral and
// seven earlier ones, each turned by another angle about the centre, so
// that each costs what the spiral costs) against the spiral drawn alone, in
// one loop so that a busy machine slows both alike. ratio is the drawing of
// the eight over eight drawings of the one (goal <= 1.10); kept_bytes what
// the seven earlier paths keep (goal: 20 bytes a point at most).
class TurnedSpiral final : public TrajectorySource {
 public:
  explicit TurnedSpiral(double angle) : cos_(std::cos(angle)), sin_(std::sin(angle)) {}
  int PointCount() const override { return kPoints; }
  long double Horizontal(int i) const override {
    return cos_ * TheSpiral().Horizontal(i) - sin_ * TheSpiral().Vertical(i);
  }
  long double Vertical(int i) const override {
    return sin_ * TheSpiral().Horizontal(i) + cos_ * TheSpiral().Vertical(i);
  }

 private:
  long double cos_, sin_;
};

void BM_DrawGraph_EightKeptRuns(benchmark::State& state) {
  PlotOnScreen screen(true, false);
  TrajectoryPlot& plot = *screen.plot;
  veltrane::compare::KeptRuns runs;
  const veltrane::compare::ComparisonTable columns{{{"x1", "x2"}, "F"}, true, "0.000000", {}};
  for (int run = 1; run <= 8; ++run) {
    veltrane::compare::ComparisonRow row;
    row.caption = "Симплексный метод оптимизации";
    row.work = {kPoints - 1, 2 * kPoints, 0};
    row.value = 1e-6L * run;
    const TurnedSpiral turned(run == 8 ? 0 : run * 0.7);
    runs.Add("spiral", columns, row, veltrane::plot::KeepPath(turned));
  }
  std::size_t keptBytes = 0;
  for (std::size_t run = 0; run + 1 < runs.Count(); ++run)
    keptBytes += runs.Path(run).capacity() * sizeof(veltrane::compare::PathPoint);
  using Clock = std::chrono::steady_clock;
  Clock::duration eight{}, one{};
  long long round = 0;
  for (auto _ : state) {
    for (const bool kept : {round % 2 == 0, round % 2 != 0}) {
      plot.ShowKeptRuns(kept ? &runs : nullptr);
      const Clock::time_point t0 = Clock::now();
      plot.DrawGraph(true);
      (kept ? eight : one) += Clock::now() - t0;
    }
    ++round;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["eight_ms"] = std::chrono::duration<double, std::milli>(eight).count() / n;
  state.counters["one_ms"] = std::chrono::duration<double, std::milli>(one).count() / n;
  state.counters["ratio"] = static_cast<double>(eight.count()) / (8.0 * static_cast<double>(one.count()));
  state.counters["kept_bytes"] = static_cast<double>(keptBytes);
  state.counters["bytes_per_point"] = static_cast<double>(keptBytes) / (7.0 * kPoints);
}
BENCHMARK(BM_DrawGraph_EightKeptRuns)->Unit(benchmark::kMillisecond)->MinTime(3);

// One white image and one drawPolyline call per iteration.
template <typename Polygon>
void TimePolyline(benchmark::State& state, const Polygon& polygon) {
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  for (auto _ : state) {
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(QPen(Qt::red, 0));
    painter.drawPolyline(polygon);
    painter.end();
    benchmark::DoNotOptimize(image.constBits());
  }
  state.counters["points"] = polygon.size();
}

// The plot's pixels as one polyline, mapped beforehand: the baseline pays
// for nothing else.
void BM_PlainPolyline(benchmark::State& state) {
  PlotOnScreen screen(true, false);
  screen.plot->DrawGraph(true);
  TimePolyline(state, SpiralPixels(screen.plot->View()));
}
BENCHMARK(BM_PlainPolyline)->Unit(benchmark::kMillisecond);

// All 250 001 points as QPointF, unrounded.
void BM_PlainPolylineF(benchmark::State& state) {
  PlotOnScreen screen(true, false);
  screen.plot->DrawGraph(true);
  const veltrane::plot::PlotAxes axes = screen.plot->View();
  QPolygonF polygon;
  for (int i = 0; i < kPoints; ++i)
    polygon.append(QPointF(static_cast<double>((TheSpiral().Horizontal(i) - axes.minX) * axes.scaleX + 60),
                           static_cast<double>((axes.maxY - TheSpiral().Vertical(i)) * axes.scaleY + 20)));
  TimePolyline(state, polygon);
}
BENCHMARK(BM_PlainPolylineF)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return veltrane::bench::RunQtBenchmarks(argc, argv); }
