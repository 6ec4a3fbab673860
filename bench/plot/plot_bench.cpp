// Drawing the longest trajectory (250 001 points) against the cheapest
// thing Qt offers for the same path: one QPainter polyline of the same
// pixels on an image of the same size.
//
// The trajectory is an Archimedean spiral walked at 1.5 pixels per point,
// so consecutive points seldom share a pixel and nearly every point costs
// a segment (and, by default, a marker).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QPainter>
#include <QPolygon>
#include <QPolygonF>
#include <QToolButton>
#include <cmath>
#include <memory>
#include <vector>

#include "shell/plot/plot_math.h"
#include "shell/plot/trajectory_plot.h"
#include "support/qt_main.h"

namespace {

using veltrane::plot::GraphHooks;
using veltrane::plot::TrajectorySource;
using veltrane::plot::TTrajectoryPlot;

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
  PlotOnScreen(bool countEventsOnly, bool showPoints, bool showNumbers = false) {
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
    window.resize(kWidth + 42, kHeight + 21);
    plot = new TTrajectoryPlot(veltrane::plot::OptimorGraphConfig(), TheSpiral(), std::move(hooks), &window);
    plot->setGeometry(0, 0, kWidth + 42, kHeight + 21);
    window.show();
    plot->ArrangeGraph();  // an 800 x 600 image
    plot->findChild<QCheckBox*>("cbShowPoints")->setChecked(showPoints);
    plot->findChild<QCheckBox*>("cbShowNumbers")->setChecked(showNumbers);
    plot->DrawButton()->setEnabled(true);
    QCoreApplication::processEvents();
  }
  QWidget window;
  TTrajectoryPlot* plot = nullptr;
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
BENCHMARK(BM_DrawGraph_Markers_CountedEvents)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawGraph_Numbers_CountedEvents)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawGraph_Markers_RealEvents)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawGraph_NoMarkers_CountedEvents)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawGraph_NoMarkers_RealEvents)->Unit(benchmark::kMillisecond);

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
