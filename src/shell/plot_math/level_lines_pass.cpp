// SPDX-License-Identifier: GPL-3.0-or-later
// The level-line pass on its worker threads.
//
// The pass is five phases, each a set of tasks that go to whichever worker
// is free; the worker that ends a phase's last task prepares the next:
//   1. the rows of the coarsest grid (maxCellPixels), which also time the
//      objective; then the finest cell whose whole grid fits the processor
//      budget;
//   2. the other rows of that grid; then the levels and their spacing,
//      from the grid's extremes and a sample of its values;
//   3. bands of cell rows: the cells each level crosses;
//   4. the levels, by marching squares; the crossings that the grid cannot
//      place within the tolerance are listed, and the refinement's budget
//      is shared out among them;
//   5. bands of those crossings, each placed by evaluating F on its edge;
//      then the labels, and the result is final.
// A phase waits for its tasks, not for the workers: one that starts late
// (still ending an older pass's last evaluation) or is descheduled between
// tasks holds nobody up. Each value and each level's
// lines are computed one way only, so the result does not depend on the
// number of workers.
#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <limits>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <thread>

#ifdef __linux__
#include <sched.h>
#endif

#include "shell/core/fpfault.h"
#include "shell/plot_math/level_lines.h"
#include "shell/plot_math/level_trace.h"
#include "shell/plot_math/level_workers.h"

namespace veltrane::plot {

namespace {

// The processors this process may run on (the hardware's count ignores an
// affinity mask such as taskset's).
int AvailableProcessors() {
#ifdef __linux__
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) return CPU_COUNT(&set);
#endif
  return static_cast<int>(std::thread::hardware_concurrency());
}

}  // namespace

int WorkerCount(const LevelLineSettings& settings) {
  if (settings.workerCount > 0) return std::min(settings.workerCount, 64);
  // The thread that started the pass goes on drawing meanwhile: it keeps
  // a processor of its own.
  return std::clamp(AvailableProcessors() - 1, 1, 8);
}

namespace {

using Clock = std::chrono::steady_clock;

constexpr long double kNaN = std::numeric_limits<long double>::quiet_NaN();

// How long a worker without a task spins before it sleeps until the next
// phase: a cheap objective's phases last well under a millisecond, and a
// wake-up would cost more than the spin.
constexpr std::chrono::microseconds kSpin{300};

void Pause() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#else
  std::this_thread::yield();
#endif
}

// The lowest set byte of a word, counted in memory order.
int ByteIndex(std::uint64_t word) {
  if constexpr (std::endian::native == std::endian::little) return std::countr_zero(word) / 8;
  return std::countl_zero(word) / 8;
}

// Cell rows per band of the crossing phase.
constexpr int kBandRows = 8;
// Pending crossings per task of the refinement: a few dozen evaluations.
constexpr std::size_t kRefineBand = 16;

bool CoversArea(const LevelRequest& r) {
  return std::isfinite(r.minX) && std::isfinite(r.maxX) && std::isfinite(r.minY) && std::isfinite(r.maxY) &&
         r.minX != r.maxX && r.minY != r.maxY && r.pixelWidth > 0 && r.pixelHeight > 0;
}

// Makes `grid` one of columns x rows points over the request's bounds, its
// values not yet written; storage already reserved is kept.
void Shape(LevelGrid& grid, const LevelRequest& request, int columns, int rows) {
  grid.minX = request.minX;
  grid.maxX = request.maxX;
  grid.minY = request.minY;
  grid.maxY = request.maxY;
  grid.columns = columns;
  grid.rows = rows;
  grid.pixelWidth = request.pixelWidth;
  grid.pixelHeight = request.pixelHeight;
  grid.values.resize(static_cast<std::size_t>(columns) * rows);
}

LevelGrid GridShape(const LevelRequest& request, int columns, int rows) {
  LevelGrid grid;
  Shape(grid, request, columns, rows);
  return grid;
}

// What one worker learnt, on a cache line of its own.
struct alignas(64) WorkerStats {
  long double min = std::numeric_limits<long double>::infinity();
  long double max = -std::numeric_limits<long double>::infinity();
};

// The request to stop, on a cache line of its own: every evaluation reads
// it, and nothing else may make it travel between the cores.
struct alignas(64) StopFlag {
  std::atomic<bool> requested{false};
  bool operator()() const { return requested.load(std::memory_order_relaxed); }
  void Request() { requested.store(true, std::memory_order_relaxed); }
};

// Row j of `grid` at columns first, first + step, ...; `xs` holds the
// columns' values. With a scale, each value also goes mapped into the field
// row while it is at hand.
void SampleRow(LevelFunction& function, LevelGrid& grid, const std::vector<long double>& xs, int j, int first, int step,
               WorkerStats& stats, const StopFlag& stop, const detail::LevelScale* scale = nullptr,
               float* mapped = nullptr) {
  const long double y = grid.Y(j);
  long double* row = &grid.values[static_cast<std::size_t>(j) * grid.columns];
  // The extremes in registers: a store of an extended value cannot be
  // forwarded to the next load, which would stall every point.
  long double min = stats.min, max = stats.max;
  for (int i = first; i < grid.columns; i += step) {
    if (stop()) break;
    const long double v = detail::SamplePoint(function, xs[i], y);
    row[i] = v;
    if (scale) mapped[i] = (*scale)(v);
    if (v < min) min = v;
    if (v > max) max = v;
  }
  stats.min = min;
  stats.max = max;
}

std::vector<long double> ColumnValues(const LevelGrid& grid) {
  std::vector<long double> xs(grid.columns);
  for (int i = 0; i < grid.columns; ++i) xs[i] = grid.X(i);
  return xs;
}

// The most intervals along a side: cell keys hold a column in 16 bits.
constexpr int kMaxIntervals = (1 << 15) - 1;

// Intervals of the coarsest grid along a side of `pixels`.
int CoarseIntervals(int pixels, double cellPixels) {
  const double intervals = std::ceil(pixels / std::max(cellPixels, 1.0));
  return static_cast<int>(std::clamp(intervals, 1.0, static_cast<double>(kMaxIntervals)));
}

// Points of the coarse grid refined r times.
double GridPoints(int coarseColumns, int coarseRows, int r) {
  return (static_cast<double>(coarseColumns) * r + 1) * (static_cast<double>(coarseRows) * r + 1);
}

// The largest refinement, a power of two, that keeps cells of at least
// minCellPixels and at most maxGridPoints points.
int MaxRefinement(int coarseColumns, int coarseRows, const LevelLineSettings& settings) {
  int refine = 1;
  for (int r = 2; r <= 1 << 12 && settings.maxCellPixels / r >= settings.minCellPixels; r *= 2) {
    if (GridPoints(coarseColumns, coarseRows, r) > settings.maxGridPoints) break;
    if (static_cast<double>(coarseColumns) * r > kMaxIntervals || static_cast<double>(coarseRows) * r > kMaxIntervals) {
      break;
    }
    refine = r;
  }
  return refine;
}

}  // namespace

void SampleGrid(const LevelRequest& request, const LevelObjective& objective, int columns, int rows,
                LevelWorkers& workers, LevelGrid& grid) {
  if (!CoversArea(request) || columns < 2 || rows < 2) {
    Shape(grid, request, 0, 0);
    return;
  }
  Shape(grid, request, columns, rows);
  const std::vector<long double> xs = ColumnValues(grid);
  std::atomic<int> nextRow{0};
  std::vector<WorkerStats> stats(std::max(workers.Count(), 1));
  const StopFlag stop;
  const std::shared_ptr<LevelWorkers::Job> job = workers.Run([&](int w) {
    std::unique_ptr<LevelFunction> function;
    try {
      function = objective();
    } catch (...) {
    }
    for (int j; (j = nextRow.fetch_add(1)) < rows;) {
      if (function) {
        SampleRow(*function, grid, xs, j, 0, 1, stats[w], stop);
      } else {
        std::fill_n(&grid.values[static_cast<std::size_t>(j) * columns], columns, kNaN);
      }
    }
  });
  workers.Wait(*job);
}

LevelGrid SampleGrid(const LevelRequest& request, const LevelObjective& objective, int columns, int rows, int workers) {
  LevelWorkers threads(std::max(workers, 1));
  LevelGrid grid;
  SampleGrid(request, objective, columns, rows, threads, grid);
  return grid;
}

// --- The pass ------------------------------------------------------------------

struct LevelPass::State {
  LevelRequest request;
  LevelObjective objective;
  LevelLineSettings settings;
  std::function<void()> onFinished;
  StopFlag stop;

  // The phases' tasks. `next` holds the open phase and its next task, so
  // that a ticket always names the phase it belongs to.
  static constexpr int kPhases = 5;
  std::array<int, kPhases> taskCount{};
  alignas(64) std::atomic<std::uint64_t> next{0};
  struct alignas(64) Counter {
    std::atomic<int> value{0};
  };
  std::array<Counter, kPhases> done;
  alignas(64) std::atomic<int> open{0};  // the open phase; kPhases once final
  std::vector<WorkerStats> stats;

  // What a worker keeps between its tasks.
  struct Worker {
    WorkerStats* stats;
    std::unique_ptr<LevelFunction> function;
    bool functionMade = false;
    std::optional<detail::LevelTracer> tracer;
    std::vector<std::uint8_t> lower, upper;
    std::vector<float> borrowed;
  };

  // Phase 1: the coarsest grid, `refine` times coarser than the final one.
  bool covers = false;
  int coarseColumns = 0, coarseRows = 0;
  LevelGrid coarse;
  std::vector<long double> coarseXs;
  std::vector<double> coarseRowSeconds;  // what each row's evaluations took
  int refine = 1;
  int maxRefine = 1;
  // Phase 2 on: the grid.
  std::vector<long double> xs;
  std::size_t sampleStride = 1;
  std::vector<long double> sampleSlots;
  // Phase 2 on: the grid's values mapped into the field, by the scale of the
  // coarse grid's extremes while the values are made. That scale serves the
  // lines unless the finest grid reaches far beyond it (a pit or a spike
  // between the coarse points); then phase 3 maps the values again by the
  // grid's own extremes.
  std::optional<detail::LevelScale> scale;
  LevelSpacing scaleSpacing;  // how `scale` maps
  detail::LevelField field;
  bool remap = true;
  // Phase 3: per band of cell rows and per level, the cells crossed.
  std::vector<float> mappedLevels;
  std::optional<detail::LevelBands> bands;
  int bandCount = 0;
  std::vector<std::vector<int>> crossed;  // [band * levels + level]
  // Phase 4: the levels by the cells they cross, most first, so that the
  // longest lines start first and the workers end together.
  std::vector<int> levelOrder;
  // Phase 4 on: per level, the crossings that F must place.
  std::vector<std::vector<detail::PendingCrossing>> pending;
  // Phase 5: all of them in the levels' order, as (level, index), and what
  // each may spend.
  std::vector<std::pair<int, int>> refineOrder;
  std::optional<detail::CrossingBudget> budget;
  std::atomic<std::size_t> crossingEvaluations{0};

  std::mutex failureMutex;
  bool failed = false;
  LevelLines result;
  LevelValues spareValues;  // the grid's storage when the result holds none
  mutable std::mutex finishedMutex;
  mutable std::condition_variable finishedSignal;
  std::atomic<bool> finished{false};

  std::shared_ptr<LevelWorkers> workers;
  std::shared_ptr<LevelWorkers::Job> job;  // the pass on the workers

  bool Stopped() const { return stop(); }

  void Fail(const char* what) {
    {
      std::lock_guard lock(failureMutex);
      if (!failed) result.error = what;
      failed = true;
    }
    stop.Request();
  }

  template <class F>
  void Guarded(F&& work) noexcept {
    try {
      work();
    } catch (const std::exception& e) {
      Fail(e.what());
    } catch (...) {
      Fail("unknown error");
    }
  }

  void Work(int w) {
    Worker worker{&stats[w], {}, false, {}, {}, {}, {}};
    for (;;) {
      const std::uint64_t ticket = next.fetch_add(1, std::memory_order_acq_rel);
      const auto phase = static_cast<int>(ticket >> 32);
      const auto task = static_cast<int>(ticket & 0xFFFFFFFFu);
      if (phase >= kPhases) return;
      if (task >= taskCount[phase]) {
        WaitBeyond(phase);
        continue;
      }
      Guarded([&] { RunTask(phase, task, worker); });
      if (done[phase].value.fetch_add(1, std::memory_order_acq_rel) + 1 == taskCount[phase]) Open(phase + 1);
    }
  }

  void WaitBeyond(int phase) {
    const Clock::time_point spinUntil = Clock::now() + kSpin;
    for (unsigned k = 0;; ++k) {
      const int current = open.load(std::memory_order_acquire);
      if (current > phase) return;
      if (k % 64 == 63 && Clock::now() > spinUntil) {
        open.wait(current, std::memory_order_acquire);
      } else {
        Pause();
      }
    }
  }

  // Ends the phases before `phase` that are done and opens the next one
  // with tasks; past the last, the result is final.
  void Open(int phase) {
    for (;; ++phase) {
      EndPhase(phase - 1);
      if (phase == kPhases || taskCount[phase] > 0) break;
    }
    if (phase == kPhases) Finish();
    next.store(static_cast<std::uint64_t>(phase) << 32, std::memory_order_release);
    open.store(phase, std::memory_order_release);
    open.notify_all();
  }

  void RunTask(int phase, int task, Worker& worker) {
    if (Stopped() || !covers) return;
    // Sampling and the crossings' refinement evaluate F.
    if ((phase < 2 || phase == 4) && !worker.functionMade) {
      worker.functionMade = true;
      worker.function = objective();
      if (!worker.function) throw std::runtime_error("the objective made no evaluation function");
    }
    switch (phase) {
      case 0:
        SampleCoarse(task, worker);
        break;
      case 1:
        SampleFine(task, worker);
        break;
      case 2:
        FindCrossings(task, worker);
        break;
      case 3:
        TraceLevel(task, worker);
        break;
      default:
        RefineCrossings(task, worker);
        break;
    }
  }

  // Phase 1: a row of the coarsest grid.
  void SampleCoarse(int j, Worker& worker) {
    const Clock::time_point start = Clock::now();
    SampleRow(*worker.function, coarse, coarseXs, j, 0, 1, *worker.stats, stop);
    coarseRowSeconds[j] = std::chrono::duration<double>(Clock::now() - start).count();
  }

  // The extremes of the values sampled so far, over all workers.
  std::pair<long double, long double> GridExtremes() const {
    long double min = std::numeric_limits<long double>::infinity(), max = -min;
    for (const WorkerStats& s : stats) {
      min = std::min(min, s.min);
      max = std::max(max, s.max);
    }
    return {min, max};
  }

  // End of phase 1: the finest grid that the budget allows, holding the
  // coarse one's points.
  void PlanGrid() {
    const auto [min, max] = GridExtremes();
    if (max > min) {
      std::vector<long double> sample = detail::GatherSample(coarse.values, static_cast<int>(coarse.values.size()));
      scaleSpacing = ChooseLevelSet(min, max, sample, settings).spacing;
      scale.emplace(min, max, scaleSpacing);
    }
    // The cost of a point from the median row: a row whose worker was
    // descheduled or met cold memory says nothing about the objective.
    std::vector<double> rows = coarseRowSeconds;
    std::nth_element(rows.begin(), rows.begin() + rows.size() / 2, rows.end());
    const double perPoint = rows[rows.size() / 2] / coarse.columns;
    refine = 1;
    for (int r = 2; r <= maxRefine; r *= 2) {
      if (GridPoints(coarseColumns, coarseRows, r) * perPoint > settings.gridCpuSeconds) break;
      refine = r;
    }
    // The storage was reserved by the thread that started the pass: no
    // allocation here, and each page is first touched by its rows' worker.
    Shape(result.grid, request, coarseColumns * refine + 1, coarseRows * refine + 1);
    field.resize(result.grid.values.size());
    result.cellPixels = static_cast<double>(request.pixelWidth) / (coarseColumns * refine);
    xs = ColumnValues(result.grid);
    taskCount[1] = refine > 1 ? result.grid.rows : 0;
    const std::size_t points = result.grid.values.size();
    const auto sampleSize = static_cast<std::size_t>(std::max(settings.quantileSampleSize, 1));
    sampleStride = detail::SampleStride(points, sampleSize);
    sampleSlots.assign((points + sampleStride - 1) / sampleStride, kNaN);
    // Without a finer grid the coarse one is the grid, and no worker
    // passes its rows again.
    if (refine == 1) {
      for (int j = 0; j < result.grid.rows; ++j) {
        CopyCoarseRow(j);
        TakeSample(j);
      }
    }
  }

  // The coarse grid's row j into the finest grid, whose memory is first
  // touched by the worker of that row.
  void CopyCoarseRow(int j) {
    const std::size_t start = static_cast<std::size_t>(j) * refine * result.grid.columns;
    long double* row = &result.grid.values[start];
    float* mapped = &field[start];
    for (int i = 0; i < coarse.columns; ++i) {
      row[i * refine] = coarse.At(i, j);
      if (scale) mapped[i * refine] = (*scale)(coarse.At(i, j));
    }
  }

  // Phase 2: a row of the finest grid; those on the coarse grid need only
  // their new columns.
  void SampleFine(int j, Worker& worker) {
    LevelGrid& grid = result.grid;
    const detail::LevelScale* mapping = scale ? &*scale : nullptr;
    float* mapped = &field[static_cast<std::size_t>(j) * grid.columns];
    if (j % refine != 0) {
      SampleRow(*worker.function, grid, xs, j, 0, 1, *worker.stats, stop, mapping, mapped);
    } else {
      CopyCoarseRow(j / refine);
      for (int first = 1; first < refine; ++first) {
        SampleRow(*worker.function, grid, xs, j, first, refine, *worker.stats, stop, mapping, mapped);
      }
    }
    TakeSample(j);
  }

  // The quantiles' sample: the values at an even stride through the grid,
  // as GatherSample takes them, copied by the worker that made each row
  // while the row is still in its cache.
  void TakeSample(int j) {
    const LevelGrid& grid = result.grid;
    const std::size_t begin = static_cast<std::size_t>(j) * grid.columns, end = begin + grid.columns;
    for (std::size_t slot = (begin + sampleStride - 1) / sampleStride; slot * sampleStride < end; ++slot) {
      sampleSlots[slot] = grid.values[slot * sampleStride];
    }
  }

  // End of phase 2.
  void SetLevels() {
    const auto [min, max] = GridExtremes();
    std::vector<long double> sample;
    sample.reserve(sampleSlots.size());
    for (const long double v : sampleSlots) {
      if (!std::isnan(v)) sample.push_back(v);
    }
    const LevelSet set = ChooseLevelSet(min, max, sample, settings);
    for (const long double value : set.values) result.levels.push_back({value, {}, {}});
    result.spacing = set.spacing;
    // The field as the values were mapped serves if it was mapped the way
    // the levels are spaced and keeps every value and level apart as
    // floats; otherwise it is mapped again by the grid's own extremes.
    remap = !scale || !SameMap(scaleSpacing, set.spacing) || !Faithful(*scale, min, max);
    if (remap) scale.emplace(min, max, set.spacing);
    MapLevels();
    bands.emplace(mappedLevels);
    bandCount = (result.grid.rows - 1 + kBandRows - 1) / kBandRows;
    crossed.assign(static_cast<std::size_t>(bandCount) * result.levels.size(), {});
    taskCount[2] = result.levels.empty() ? 0 : bandCount;
  }

  // Whether values mapped for spacing `made` serve levels spaced as
  // `wanted`: a logarithm's offset far above the levels' flattens them all
  // into its floor (the coarse grid's low quantile can lie far above the
  // finest grid's), one far below them bends the map near the minimum.
  static bool SameMap(const LevelSpacing& made, const LevelSpacing& wanted) {
    if (made.logarithmic != wanted.logarithmic) return false;
    return !wanted.logarithmic || (made.offset <= 2 * wanted.offset && made.offset >= wanted.offset / 2);
  }

  // Whether `s` keeps the grid's extremes finite floats and the levels
  // distinct ones.
  bool Faithful(const detail::LevelScale& s, long double min, long double max) const {
    constexpr float kLargest = std::numeric_limits<float>::max();
    if (!(std::fabs(s(min)) < kLargest && std::fabs(s(max)) < kLargest)) return false;
    for (std::size_t k = 1; k < result.levels.size(); ++k) {
      if (!(s(result.levels[k].value) > s(result.levels[k - 1].value))) return false;
    }
    return true;
  }

  // The levels mapped by the scale. Levels that no float tells apart would
  // draw the same line: only the first of them stays.
  void MapLevels() {
    std::vector<LevelLine> kept;
    for (LevelLine& line : result.levels) {
      const float mapped = (*scale)(line.value);
      if (!mappedLevels.empty() && !(mapped > mappedLevels.back())) continue;
      mappedLevels.push_back(mapped);
      kept.push_back(std::move(line));
    }
    result.levels = std::move(kept);
  }

  // Phase 3: maps a band's rows into the field, classifies each point by its
  // band (the row the next band starts with too, mapped on the side) and
  // lists each cell under the levels between its corners' bands.
  void FindCrossings(int band, Worker& worker) {
    const LevelGrid& grid = result.grid;
    const int levelCount = static_cast<int>(result.levels.size());
    const int columns = grid.columns;
    const int cellColumns = columns - 1;
    // Eight bytes past the row: the last word of cells reads beyond it.
    worker.lower.resize(columns + 8);
    worker.upper.resize(columns + 8);
    worker.borrowed.resize(columns);
    // Row j mapped: into the field if this band owns it, else on the side.
    auto mapped = [&](int j, bool owned) {
      if (!remap) return &field[static_cast<std::size_t>(j) * columns];
      float* out = owned ? &field[static_cast<std::size_t>(j) * columns] : worker.borrowed.data();
      scale->Map(&grid.values[static_cast<std::size_t>(j) * columns], columns, out);
      return out;
    };
    // Cell rows firstRow .. endRow - 1; point rows firstRow .. endRow, the
    // last owned by the next band unless it is the grid's last.
    const int firstRow = band * kBandRows;
    const int endRow = std::min(firstRow + kBandRows, grid.rows - 1);
    std::vector<int>* lists = &crossed[static_cast<std::size_t>(band) * levelCount];
    bands->Classify(mapped(firstRow, true), columns, worker.lower.data());
    for (int j = firstRow; j < endRow; ++j) {
      const bool owned = j + 1 < endRow || j + 1 == grid.rows - 1;
      bands->Classify(mapped(j + 1, owned), columns, worker.upper.data());
      const std::uint8_t* lower = worker.lower.data();
      const std::uint8_t* upper = worker.upper.data();
      // Eight cells at a time: a byte of `differ` is set where a cell's
      // corners are not all in one band, the only cells a level crosses.
      for (int first = 0; first < cellColumns; first += 8) {
        std::uint64_t a, b, c, d;
        std::memcpy(&a, lower + first, 8);
        std::memcpy(&b, lower + first + 1, 8);
        std::memcpy(&c, upper + first, 8);
        std::memcpy(&d, upper + first + 1, 8);
        for (std::uint64_t differ = (a ^ b) | (a ^ c) | (a ^ d); differ != 0;) {
          const int byte = ByteIndex(differ);
          differ &= ~(std::uint64_t{0xFF} << (8 * (std::endian::native == std::endian::little ? byte : 7 - byte)));
          const int i = first + byte;
          if (i >= cellColumns) break;
          const std::uint8_t lo = std::min(std::min(lower[i], lower[i + 1]), std::min(upper[i], upper[i + 1]));
          const std::uint8_t hi = std::max(std::max(lower[i], lower[i + 1]), std::max(upper[i], upper[i + 1]));
          if (hi == detail::LevelBands::kUndefined) continue;
          for (int k = lo; k < hi; ++k) lists[k].push_back(detail::CellKey(i, j));
        }
      }
      worker.lower.swap(worker.upper);
    }
  }

  // A line wanders across the rows, so its walk would wait on the memory at
  // almost every step; read in order, the field (a quarter of the values)
  // comes into this worker's cache at the memory's full speed first.
  void WarmField() const {
    constexpr std::size_t kLine = 64 / sizeof(float);
    float sum = 0;
    for (std::size_t p = 0; p < field.size(); p += kLine) sum += field[p];
    Materialize(sum);
  }

  // End of phase 3.
  void OrderLevels() {
    const int levelCount = static_cast<int>(result.levels.size());
    std::vector<std::size_t> cells(levelCount, 0);
    for (int band = 0; band < bandCount; ++band) {
      for (int k = 0; k < levelCount; ++k) cells[k] += crossed[static_cast<std::size_t>(band) * levelCount + k].size();
    }
    pending.assign(levelCount, {});
    levelOrder.resize(levelCount);
    for (int k = 0; k < levelCount; ++k) levelOrder[k] = k;
    std::stable_sort(levelOrder.begin(), levelOrder.end(), [&](int a, int b) { return cells[a] > cells[b]; });
    taskCount[3] = levelCount;
  }

  // Phase 4: one level, the level with most crossed cells first, so that the
  // longest lines start first and the workers end together.
  void TraceLevel(int task, Worker& worker) {
    const int levelCount = static_cast<int>(result.levels.size());
    const int k = levelOrder[task];
    Tracer(worker);
    std::vector<std::span<const int>> lists(bandCount);
    for (int band = 0; band < bandCount; ++band) {
      lists[band] = crossed[static_cast<std::size_t>(band) * levelCount + k];
    }
    worker.tracer->Trace(lists, mappedLevels[k], result.levels[k], &pending[k]);
  }

  detail::LevelTracer& Tracer(Worker& worker) const {
    if (!worker.tracer) {
      worker.tracer.emplace(result.grid, field.data(), *scale, settings.crossingTolerancePixels);
      WarmField();
    }
    return *worker.tracer;
  }

  // End of phase 4: the pending crossings in one order, whatever worker
  // traced them, so that each one's budget is the same every time.
  void PlanRefinement() {
    refineOrder.clear();
    for (int k = 0; k < static_cast<int>(pending.size()); ++k) {
      for (int n = 0; n < static_cast<int>(pending[k].size()); ++n) refineOrder.push_back({k, n});
    }
    budget.emplace(settings, result.grid.values.size(), refineOrder.size());
    taskCount[4] = static_cast<int>((refineOrder.size() + kRefineBand - 1) / kRefineBand);
  }

  // Phase 5: a band of the pending crossings. Each moves its own vertex:
  // the levels' vertices stay where they are.
  void RefineCrossings(int task, Worker& worker) {
    detail::LevelTracer& tracer = Tracer(worker);
    std::size_t spent = 0;
    const std::size_t end = std::min(refineOrder.size(), static_cast<std::size_t>(task + 1) * kRefineBand);
    for (std::size_t n = static_cast<std::size_t>(task) * kRefineBand; n < end; ++n) {
      const auto [k, index] = refineOrder[n];
      spent += static_cast<std::size_t>(
          tracer.Refine(pending[k][index], result.levels[k], *worker.function, (*budget)(n), &stop.requested));
    }
    crossingEvaluations.fetch_add(spent, std::memory_order_relaxed);
  }

  // The end of a phase, on the worker that ended its last task: prepares the
  // next phase and says how many tasks it has (none once stopped).
  void EndPhase(int phase) noexcept {
    Guarded([&] {
      if (Stopped() || !covers) return;
      switch (phase) {
        case 0:
          PlanGrid();
          break;
        case 1:
          SetLevels();
          break;
        case 2:
          OrderLevels();
          break;
        case 3:
          PlanRefinement();
          break;
        case 4:
          result.labels = PlaceLabels(result.grid, result.levels, settings);
          break;
      }
    });
    if (phase + 1 < kPhases && Stopped()) taskCount[phase + 1] = 0;
  }

  void Finish() noexcept {
    result.crossingEvaluations = crossingEvaluations.load();
    if (failed) {
      result.status = LevelLines::Status::kFailed;
    } else if (Stopped()) {
      result.status = LevelLines::Status::kCancelled;
    }
    if (result.status != LevelLines::Status::kComplete) {
      // A partial result is of no use to anyone: only the status and the
      // error stay (and the grid's storage, for the next pass).
      spareValues = std::move(result.grid.values);
      result.grid = GridShape(request, 0, 0);
      result.levels.clear();
      result.labels.clear();
    }
    {
      std::lock_guard lock(finishedMutex);
      finished = true;
    }
    finishedSignal.notify_all();
    if (onFinished) {
      try {
        onFinished();
      } catch (...) {
        // A callback that throws has nowhere to report to on a worker.
      }
    }
  }
};

LevelPass::LevelPass(const LevelRequest& request, LevelObjective objective, const LevelLineSettings& settings,
                     std::function<void()> onFinished, std::shared_ptr<LevelWorkers> workers)
    : state_(std::make_unique<State>()) {
  State& s = *state_;
  s.request = request;
  s.objective = std::move(objective);
  s.settings = settings;
  s.onFinished = std::move(onFinished);
  s.workers = workers ? std::move(workers) : std::make_shared<LevelWorkers>(WorkerCount(settings));
  s.covers = CoversArea(request) && s.objective;
  s.result.grid = GridShape(request, 0, 0);
  if (s.covers) {
    // The coarsest cells, made larger where a huge picture would give more
    // points than the grid may have.
    double cell = settings.maxCellPixels;
    do {
      s.coarseColumns = CoarseIntervals(request.pixelWidth, cell);
      s.coarseRows = CoarseIntervals(request.pixelHeight, cell);
      cell = std::max(cell, 1.0) * 2;
    } while (GridPoints(s.coarseColumns, s.coarseRows, 1) > std::max(settings.maxGridPoints, 4) &&
             (s.coarseColumns > 1 || s.coarseRows > 1));
    s.coarse = GridShape(request, s.coarseColumns + 1, s.coarseRows + 1);
    // The finest grid's storage is the last pass's where it was given back:
    // its pages are already there.
    s.maxRefine = MaxRefinement(s.coarseColumns, s.coarseRows, settings);
    const auto points = static_cast<std::size_t>(GridPoints(s.coarseColumns, s.coarseRows, s.maxRefine));
    s.result.grid.values = s.workers->TakeValues();
    s.field = s.workers->TakeField();
    s.result.grid.values.reserve(points);
    s.field.reserve(points);
    s.coarseXs = ColumnValues(s.coarse);
    s.coarseRowSeconds.assign(s.coarse.rows, 0);
  }
  const int count = s.workers->Count();
  s.stats.resize(std::max(count, 1));
  // One task even without an area, so that a worker ends the pass.
  s.taskCount[0] = s.covers ? s.coarse.rows : 1;
  if (count == 0) {
    s.Fail("no worker thread could be started");
    s.Finish();
    return;
  }
  s.job = s.workers->Run([&s](int w) { s.Work(w); });
}

LevelPass::~LevelPass() {
  Cancel();
  State& s = *state_;
  if (s.job) s.workers->Wait(*s.job);
  s.workers->Keep(std::move(s.field));
  s.workers->Keep(std::move(s.spareValues));
  // A result never taken (a pass that ended before its cancel, a stale
  // one) gives its grid's storage back too.
  s.workers->Keep(std::move(s.result.grid.values));
}

void LevelPass::Cancel() { state_->stop.Request(); }

bool LevelPass::Finished() const { return state_->finished; }

void LevelPass::Wait() const {
  std::unique_lock lock(state_->finishedMutex);
  state_->finishedSignal.wait(lock, [&] { return state_->finished.load(); });
}

const LevelLines& LevelPass::Result() const {
  Wait();
  return state_->result;
}

LevelLines LevelPass::TakeResult() {
  Wait();
  return std::move(state_->result);
}

LevelLines ComputeLevelLines(const LevelRequest& request, const LevelObjective& objective,
                             const LevelLineSettings& settings, std::shared_ptr<LevelWorkers> workers) {
  LevelPass pass(request, objective, settings, {}, std::move(workers));
  return pass.TakeResult();
}

}  // namespace veltrane::plot
