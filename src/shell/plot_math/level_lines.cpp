// SPDX-License-Identifier: GPL-3.0-or-later
// The levels, marching squares and label places of the level lines.
#include "shell/plot_math/level_lines.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "shell/core/errors.h"
#include "shell/core/numtext.h"
#include "shell/plot_math/level_trace.h"

namespace veltrane::plot {

long double Interpolate(long double min, long double max, long double fraction) {
  // A weighted sum rather than min + (max - min) * fraction: the difference
  // of two finite bounds can overflow, the weighted sum cannot.
  return min * (1 - fraction) + max * fraction;
}

namespace detail {

long double SamplePoint(LevelFunction& function, long double x, long double y) {
  constexpr long double kUndefined = std::numeric_limits<long double>::quiet_NaN();
  try {
    const long double value = function.Value(x, y);
    return std::isfinite(value) ? value : kUndefined;
  } catch (const EAppError&) {
    return kUndefined;
  }
}

std::pair<long double, long double> Extremes(std::span<const long double> values) {
  long double min = std::numeric_limits<long double>::infinity(), max = -min;
  for (const long double v : values) {
    if (v < min) min = v;
    if (v > max) max = v;
  }
  return {min, max};
}

std::vector<long double> GatherSample(std::span<const long double> values, int sampleSize) {
  std::vector<long double> sample;
  if (values.empty() || sampleSize <= 0) return sample;
  const std::size_t stride = SampleStride(values.size(), static_cast<std::size_t>(sampleSize));
  sample.reserve(values.size() / stride + 1);
  for (std::size_t p = 0; p < values.size(); p += stride) {
    if (!std::isnan(values[p])) sample.push_back(values[p]);
  }
  return sample;
}

}  // namespace detail

namespace {

constexpr int kMaxLevels = 250;  // bands 0..250 fit a byte beside kUndefined

// `value` rounded to a multiple of a power of ten no larger than `tolerance`,
// or `value` itself when no such rounding exists in range.
long double ShortDecimal(long double value, long double tolerance) {
  if (!(tolerance > 0) || !std::isfinite(tolerance)) return value;
  const long double unit = std::pow(10.0L, std::floor(std::log10(tolerance)));
  if (!(unit > 0) || !std::isfinite(unit)) return value;
  const long double rounded = std::round(value / unit) * unit;
  return std::isfinite(rounded) && std::fabs(rounded - value) <= tolerance ? rounded : value;
}

// The value at rank q (0..1) of the sample, which is reordered.
long double Quantile(std::span<long double> sample, double q) {
  const double clamped = std::clamp(q, 0.0, 1.0);
  const auto rank = static_cast<std::size_t>(std::floor(clamped * static_cast<double>(sample.size() - 1)));
  std::nth_element(sample.begin(), sample.begin() + rank, sample.end());
  return sample[rank];
}

}  // namespace

LevelSet ChooseLevelSet(long double min, long double max, std::span<long double> sample,
                        const LevelLineSettings& settings) {
  LevelSet set;
  const int count = std::clamp(settings.levelCount, 0, kMaxLevels);
  if (sample.empty() || !(max > min) || count == 0) return set;
  // 1. The top level: the quantile, or the maximum where most values lie at
  // the minimum (a plateau with a small pit).
  long double top = Quantile(sample, settings.levelQuantile);
  if (!(top > min)) top = max;
  // 2. Each level as a fraction of the way from min to top, which no range
  // can overflow: evenly spaced in sqrt(F - min), level k at (k / n)^2 ...
  std::vector<long double> fractions(count);
  for (int k = 1; k <= count; ++k) {
    fractions[k - 1] = static_cast<long double>(k) * k / (static_cast<long double>(count) * count);
  }
  // ... unless the values span decades: then evenly spaced in
  // log(F - min + offset) from the low quantile up. Excesses in halves: the
  // excess of two finite values may overflow, its half cannot.
  long double low = Quantile(sample, settings.logLowQuantile);
  if (!(low > min)) {
    // More than the low quantile at the minimum itself: the least value
    // above it.
    low = top;
    for (const long double v : sample) {
      if (v > min && v < low) low = v;
    }
  }
  const long double halfLow = low / 2 - min / 2, halfTop = top / 2 - min / 2;
  if (count > 1 && halfLow > 0 && halfTop > std::pow(10.0L, settings.logSpacingDecades) * halfLow) {
    const long double halfOffset = settings.logOffsetShare * halfLow;
    const long double logLow = std::log(halfLow + halfOffset), logTop = std::log(halfTop + halfOffset);
    set.spacing = {true, 2 * halfOffset};
    for (int k = 1; k <= count; ++k) {
      const long double halfExcess = std::exp(logLow + (logTop - logLow) * (k - 1) / (count - 1)) - halfOffset;
      fractions[k - 1] = std::clamp(halfExcess / halfTop, 0.0L, 1.0L);
    }
  }
  // 3. Each rounded to a short decimal within 1/200 of its distance to the
  // level below, so that labels read "4.44" rather than "4.43712881523346",
  // and circles stay evenly spaced to a small fraction of their spacing.
  long double below = min;
  set.values.reserve(count);
  for (int k = 1; k <= count; ++k) {
    const long double exact = k == count ? top : Interpolate(min, top, fractions[k - 1]);
    const long double halfGap = exact / 2 - below / 2;
    below = exact;
    const long double level = ShortDecimal(exact, halfGap / 100);
    // Levels too close for the precision collapse into one.
    if (!set.values.empty() && !(level > set.values.back())) continue;
    if (!(level > min)) continue;
    set.values.push_back(level);
  }
  return set;
}

std::vector<long double> ChooseLevels(long double min, long double max, std::span<long double> sample,
                                      const LevelLineSettings& settings) {
  return ChooseLevelSet(min, max, sample, settings).values;
}

std::vector<long double> ChooseLevels(std::span<const long double> values, const LevelLineSettings& settings) {
  const auto [min, max] = detail::Extremes(values);
  std::vector<long double> sample = detail::GatherSample(values, settings.quantileSampleSize);
  return ChooseLevels(min, max, sample, settings);
}

namespace detail {

namespace {

// Cell corners: 0 at (i, j), 1 at (i + 1, j), 2 at (i + 1, j + 1), 3 at
// (i, j + 1); bit c of a cell's case is set when corner c is inside (its
// value at least the level). Edges: 0 bottom (corners 0-1), 1 right (1-2),
// 2 top (3-2), 3 left (0-3).
//
// The edges a line crosses in each case; the saddles 5 and 10 have four.
constexpr std::array<std::array<std::int8_t, 2>, 16> kCrossedEdges = {{
    {-1, -1},
    {3, 0},
    {0, 1},
    {1, 3},
    {1, 2},
    {-1, -1},
    {0, 2},
    {2, 3},
    {2, 3},
    {0, 2},
    {-1, -1},
    {1, 2},
    {1, 3},
    {0, 1},
    {3, 0},
    {-1, -1},
}};

constexpr int kCaseSaddleA = 5;   // corners 0 and 2 inside
constexpr int kCaseSaddleB = 10;  // corners 1 and 3 inside

int OppositeEdge(int edge) { return edge ^ 2; }

}  // namespace

// One cell for the current level: its case and, for a saddle, which pair of
// corners its two segments cut off.
struct LevelTracer::Cell {
  int kase;
  // Saddles only: true when the segments cut off corners 1 and 3 (edges
  // 0-1 and 2-3), false when they cut off corners 0 and 2 (3-0 and 1-2).
  bool cutsOneAndThree;

  bool Saddle() const { return kase == kCaseSaddleA || kase == kCaseSaddleB; }
  // The segment an edge belongs to (0, or 1 for the second of a saddle).
  int Segment(int edge) const {
    if (!Saddle()) return 0;
    return cutsOneAndThree ? (edge >= 2 ? 1 : 0) : (edge == 1 || edge == 2 ? 1 : 0);
  }
  int OtherEnd(int edge) const {
    if (!Saddle()) return kCrossedEdges[kase][0] == edge ? kCrossedEdges[kase][1] : kCrossedEdges[kase][0];
    return cutsOneAndThree ? edge ^ 1 : 3 - edge;
  }
  // The two edges of segment s.
  std::array<int, 2> Ends(int s) const {
    if (!Saddle()) return {kCrossedEdges[kase][0], kCrossedEdges[kase][1]};
    if (cutsOneAndThree) return s == 0 ? std::array<int, 2>{0, 1} : std::array<int, 2>{2, 3};
    return s == 0 ? std::array<int, 2>{3, 0} : std::array<int, 2>{1, 2};
  }
};

LevelTracer::LevelTracer(const LevelGrid& grid, const float* field, const LevelScale& scale, double tolerancePixels)
    : field_(field),
      values_(grid.values.data()),
      scale_(scale),
      tolerancePixels_(tolerancePixels),
      bendsBelow_(scale.BendsBelow()),
      columns_(grid.columns),
      cellColumns_(grid.columns - 1),
      cellRows_(grid.rows - 1),
      pixelsPerColumn_(cellColumns_ > 0 ? static_cast<double>(grid.pixelWidth) / cellColumns_ : 0),
      pixelsPerRow_(cellRows_ > 0 ? static_cast<double>(grid.pixelHeight) / cellRows_ : 0),
      differencesFinite_(std::isfinite(grid.maxX - grid.minX) && std::isfinite(grid.maxY - grid.minY)) {
  for (int i = 0; i < grid.columns; ++i) xs_.push_back(grid.X(i));
  for (int j = 0; j < grid.rows; ++j) ys_.push_back(grid.Y(j));
  for (int i = 0; i + 1 < grid.columns; ++i) dxs_.push_back(xs_[i + 1] - xs_[i]);
  for (int j = 0; j + 1 < grid.rows; ++j) dys_.push_back(ys_[j + 1] - ys_[j]);
}

int LevelTracer::Find(int i, int j) const {
  const int cell = CellKey(i, j);
  const auto begin = cells_.begin() + rowBegin_[j], end = cells_.begin() + rowBegin_[j + 1];
  const auto at = std::lower_bound(begin, end, cell);
  return at != end && *at == cell ? static_cast<int>(at - cells_.begin()) : -1;
}

LevelTracer::Cell LevelTracer::Examine(int i, int j) const {
  const float* below = &field_[static_cast<std::size_t>(j) * columns_ + i];
  const float* above = below + columns_;
  const float c0 = below[0], c1 = below[1], c2 = above[1], c3 = above[0];
  const int kase = (c0 >= level_ ? 1 : 0) | (c1 >= level_ ? 2 : 0) | (c2 >= level_ ? 4 : 0) | (c3 >= level_ ? 8 : 0);
  bool cutsOneAndThree = false;
  if (kase == kCaseSaddleA || kase == kCaseSaddleB) {
    // The centre value decides whether the inside corners join through the
    // middle.
    const bool centreInside = (static_cast<double>(c0) + c1 + c2 + c3) / 4 >= level_;
    // Inside corners joined: the segments cut off the outside ones.
    cutsOneAndThree = (kase == kCaseSaddleA) == centreInside;
  }
  return {kase, cutsOneAndThree};
}

LevelTracer::GridPoint LevelTracer::EdgePoint(int i, int j, int edge) const {
  // The edge from its lower-left end p to q, whichever cell asks: the two
  // cells beside an edge compute the same point, so closed lines close
  // exactly.
  int pi = i, pj = j;
  bool horizontal = true;
  switch (edge) {
    case 0:
      break;
    case 1:
      pi = i + 1, horizontal = false;
      break;
    case 2:
      pj = j + 1;
      break;
    default:
      horizontal = false;
      break;
  }
  // The ends' distances from the level as floats, which lie in this
  // worker's cache; the extended values only where the floats' rounding
  // would move the crossing by a noticeable part of the tolerance (a level
  // barely above a flat stretch).
  const float* p = &field_[static_cast<std::size_t>(pj) * columns_ + pi];
  const double vp = p[0], vq = horizontal ? p[1] : p[columns_];
  double fa = vp - level_, fb = vq - level_;
  const double rounding = 2 * std::numeric_limits<float>::epsilon() * std::max({std::fabs(vp), std::fabs(vq), 1.0});
  const double edgePixels = horizontal ? pixelsPerColumn_ : pixelsPerRow_;
  if (rounding * edgePixels > tolerancePixels_ / 8 * std::fabs(fb - fa)) {
    const auto [exactA, exactB] = EndDistances(pi, pj, horizontal, exactLevel_);
    // The floats put the ends on either side; the extended values disagree
    // only for an end on the level within a float's rounding.
    if ((exactA >= 0) == (exactB >= 0)) {
      return {pi, pj, std::fabs(exactA) <= std::fabs(exactB) ? 0.0 : 1.0, horizontal, false};
    }
    fa = static_cast<double>(exactA);
    fb = static_cast<double>(exactB);
  }
  // vp and vq lie on either side of the level, so the chord's crossing is
  // in [0, 1] but for rounding.
  const double chord = std::clamp(fa / (fa - fb), 0.0, 1.0);
  // Without F, plain marching squares.
  if (pending_ == nullptr) return {pi, pj, chord, horizontal, false};
  // Where the curves through the neighbouring values agree on it, the
  // crossing needs no evaluation.
  const double curved = CurvedCrossing(pi, pj, horizontal, fa, fb, chord);
  if (!std::isnan(curved)) return {pi, pj, curved, horizontal, false};
  return {pi, pj, chord, horizontal, true};
}

std::pair<long double, long double> LevelTracer::EndDistances(int i, int j, bool horizontal,
                                                              long double exactLevel) const {
  const std::size_t at = static_cast<std::size_t>(j) * columns_ + i;
  const std::size_t next = at + (horizontal ? 1 : columns_);
  return {scale_.Exact(values_[at]) - exactLevel, scale_.Exact(values_[next]) - exactLevel};
}

CrossingBudget::CrossingBudget(const LevelLineSettings& settings, std::size_t gridPoints, std::size_t pending) {
  const double total = std::max(settings.crossingEvaluationShare * static_cast<double>(gridPoints), 0.0);
  if (pending == 0) return;
  const double each = std::floor(total / static_cast<double>(pending));
  if (each >= 1) {
    each_ = static_cast<int>(std::min<double>(each, std::max(settings.maxCrossingEvaluations, 0)));
    full_ = pending;
  } else {
    each_ = settings.maxCrossingEvaluations > 0 ? 1 : 0;
    full_ = static_cast<std::size_t>(total);
  }
}

namespace {

// The root on [0, 1] of g0 + c1 t + c2 t^2 + c3 t^3 with c1 = g1 - g0 - c2 -
// c3 (the curve through g0 at 0 and g1 at 1), by Newton's method from `t`;
// NaN where the curve turns back on the edge or its root lies off it.
double CurveRoot(double g0, double g1, double c2, double c3, double t) {
  const double c1 = g1 - g0 - c2 - c3;
  for (int k = 0; k < 8; ++k) {
    const double value = g0 + t * (c1 + t * (c2 + t * c3));
    const double slope = c1 + t * (2 * c2 + t * 3 * c3);
    if (!(slope * (g1 - g0) > 0)) break;
    const double next = t - value / slope;
    if (!(next >= 0 && next <= 1)) break;
    const bool settled = std::fabs(next - t) < 1e-7;
    t = next;
    if (settled) return t;
  }
  return std::numeric_limits<double>::quiet_NaN();
}

}  // namespace

double LevelTracer::CurvedCrossing(int i, int j, bool horizontal, double g0, double g1, double t) const {
  // The mapped values along the edge's line one point before p and one
  // after q, less the level; NaN where the grid has none or F is undefined.
  const std::ptrdiff_t step = horizontal ? 1 : columns_;
  const int along = horizontal ? i : j, last = horizontal ? cellColumns_ : cellRows_;
  const float* p = &field_[static_cast<std::size_t>(j) * columns_ + i];
  constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
  const double level = level_;
  const double before = along > 0 ? p[-step] - level : kNone;
  const double after = along + 1 < last ? p[2 * step] - level : kNone;
  // Below its offset the logarithm bends from flat to steep within a
  // fraction of a cell, which four points cannot tell from a smooth curve.
  const double bend = static_cast<double>(bendsBelow_) - level;
  if (!(std::min(g0, g1) > bend) || before <= bend || after <= bend) return kNone;
  // The parabolas through the ends and either neighbour part by up to a
  // quarter of their curvatures' difference (the third derivative), which
  // must keep within half the tolerance; the cubic through all four then
  // errs far less. With one neighbour only, its parabola must keep that
  // close to the chord.
  const double tolerance = tolerancePixels_ / 2 / (horizontal ? pixelsPerColumn_ : pixelsPerRow_);
  const double slope = std::fabs(g1 - g0);
  const double c2Before = (g1 - 2 * g0 + before) / 2, c2After = (after - 2 * g1 + g0) / 2;
  if (!std::isnan(before) && !std::isnan(after)) {
    if (!(std::fabs(c2Before - c2After) / 4 <= tolerance * slope)) return kNone;
    // A chord that stays that close to both parabolas is as good as the
    // cubic (most crossings of a fine grid): no need to solve it.
    if (std::max(std::fabs(c2Before), std::fabs(c2After)) / 4 <= tolerance / 4 * slope) return t;
    return CurveRoot(g0, g1, c2Before, (c2After - c2Before) / 3, t);
  }
  const double c2 = std::isnan(before) ? c2After : c2Before;
  if (!(std::fabs(c2) / 4 <= tolerance / 2 * slope)) return kNone;  // NaN for no neighbour
  return CurveRoot(g0, g1, c2, 0, t);
}

int LevelTracer::Refine(const PendingCrossing& crossing, LevelLine& line, LevelFunction& function, int evaluations,
                        const std::atomic<bool>* stop) const {
  const int i = crossing.i, j = crossing.j;
  const bool horizontal = crossing.horizontal;
  const long double exactLevel = scale_.Exact(line.value);
  auto [fa, fb] = EndDistances(i, j, horizontal, exactLevel);
  // The floats put the ends on either side; in the extended values an end
  // may lie on the level's side after all, within a float's rounding of
  // it: the crossing is there.
  if ((fa >= 0) == (fb >= 0)) {
    line.vertices[crossing.vertex] = Vertex(i, j, horizontal, std::fabs(fa) <= std::fabs(fb) ? 0 : 1);
    return 0;
  }
  long double a = 0, b = 1;
  double t = crossing.t;
  const double tolerance = tolerancePixels_ / (horizontal ? pixelsPerColumn_ : pixelsPerRow_);  // of the edge
  int spent = 0;
  int keptEnd = 0;  // -1: a was kept by the last probe, +1: b
  // F at s, which narrows the bracket [a, b] that holds the crossing; false
  // where F is undefined (a hole inside the cell), the budget is spent or
  // the pass stops.
  auto probe = [&](double s) {
    if (spent == evaluations) return false;
    if (stop != nullptr && stop->load(std::memory_order_relaxed)) return false;
    const LevelPoint at = Vertex(i, j, horizontal, s);
    const long double v = SamplePoint(function, at.x, at.y);
    ++spent;
    if (std::isnan(v)) return false;
    // Regula falsi the Illinois way: an end kept twice in a row has its
    // distance halved, so that both ends close in.
    const long double g = scale_.Exact(v) - exactLevel;
    if ((g >= 0) == (fa >= 0)) {
      a = s;
      fa = g;
      if (keptEnd > 0) fb /= 2;
      keptEnd = 1;
    } else {
      b = s;
      fb = g;
      if (keptEnd < 0) fa /= 2;
      keptEnd = -1;
    }
    return true;
  };
  // The estimate strictly inside the bracket.
  auto estimate = [&] {
    const double next = static_cast<double>(a + (b - a) * (fa / (fa - fb)));
    return next > a && next < b ? next : static_cast<double>((a + b) / 2);
  };
  // 1. Half the tolerance either side of the estimate: where it was nearly
  // right, these two hold the crossing and end it.
  bool defined = true;
  for (const double s : {t - tolerance / 2, t + tolerance / 2}) {
    if (defined && s > a && s < b) defined = probe(s);
  }
  // 2. Regula falsi until the bracket is narrow enough; a step that did not
  // halve it is followed by a bisection, so that even F flat on one side
  // (the map below its offset) gets there within the budget.
  bool bisect = false;
  while (defined && (b - a) > tolerance) {
    const long double width = b - a;
    defined = probe(bisect ? static_cast<double>((a + b) / 2) : estimate());
    bisect = !bisect && (b - a) > width / 2;
  }
  // Within the bracket, unless a hole or the budget ended it first.
  if (a > 0 || b < 1) t = estimate();
  line.vertices[crossing.vertex] = Vertex(i, j, horizontal, t);
  return spent;
}

bool LevelTracer::Walk(int i, int j, int edge, std::vector<GridPoint>& points) {
  for (;;) {
    switch (edge) {
      case 0:
        --j;
        break;
      case 1:
        ++i;
        break;
      case 2:
        ++j;
        break;
      default:
        --i;
        break;
    }
    if (i < 0 || j < 0 || i >= cellColumns_ || j >= cellRows_) return false;
    const int at = Find(i, j);
    if (at < 0) return false;
    std::uint8_t& flags = walked_[at];
    const Cell into = Examine(i, j);
    const int entry = OppositeEdge(edge);
    const std::uint8_t walked = static_cast<std::uint8_t>(1 << into.Segment(entry));
    if (flags & walked) return true;
    flags |= walked;
    edge = into.OtherEnd(entry);
    points.push_back(EdgePoint(i, j, edge));
  }
}

void LevelTracer::Emit(const GridPoint* begin, const GridPoint* end, bool closed, LevelLine& line) {
  LevelPolyline polyline;
  polyline.first = static_cast<int>(line.vertices.size());
  polyline.closed = closed;
  double lastColumn = -1, lastRow = -1, length = 0;
  for (const GridPoint* p = begin; p != end; ++p) {
    const double column = p->Column(), row = p->Row();
    if (p != begin) {
      // A line through a grid point meets it from two edges: one vertex.
      if (column == lastColumn && row == lastRow) continue;
      const double dx = (column - lastColumn) * pixelsPerColumn_;
      const double dy = (row - lastRow) * pixelsPerRow_;
      length += std::sqrt(dx * dx + dy * dy);
    }
    lastColumn = column;
    lastRow = row;
    // The point in the plot's values, between the edge's ends.
    if (p->pending) {
      pending_->push_back({static_cast<int>(line.vertices.size()), p->i, p->j, p->horizontal, p->t});
    }
    line.vertices.push_back(Vertex(p->i, p->j, p->horizontal, p->t));
  }
  polyline.count = static_cast<int>(line.vertices.size()) - polyline.first;
  if (polyline.count < 2) {
    line.vertices.resize(polyline.first);
    if (pending_ != nullptr) {
      while (!pending_->empty() && pending_->back().vertex >= polyline.first) pending_->pop_back();
    }
    return;
  }
  polyline.pixelLength = length;
  line.polylines.push_back(polyline);
}

void LevelTracer::Trace(std::span<const std::span<const int>> cellLists, float level, LevelLine& line,
                        std::vector<PendingCrossing>* pending) {
  level_ = level;
  exactLevel_ = scale_.Exact(line.value);
  pending_ = pending;
  cells_.clear();
  for (const std::span<const int> cells : cellLists) cells_.insert(cells_.end(), cells.begin(), cells.end());
  rowBegin_.assign(cellRows_ + 1, 0);
  for (const int cell : cells_) ++rowBegin_[CellRow(cell) + 1];
  for (int j = 0; j < cellRows_; ++j) rowBegin_[j + 1] += rowBegin_[j];
  walked_.assign(cells_.size(), 0);
  // A vertex per crossed cell, two in a saddle, one more per open line.
  line.vertices.reserve(line.vertices.size() + cells_.size() + cells_.size() / 8 + 8);
  for (std::size_t at = 0; at < cells_.size(); ++at) {
    const int i = CellColumn(cells_[at]), j = CellRow(cells_[at]);
    const Cell start = Examine(i, j);
    for (int s = 0; s < (start.Saddle() ? 2 : 1); ++s) {
      if (walked_[at] & (1 << s)) continue;
      walked_[at] |= static_cast<std::uint8_t>(1 << s);
      // Out through one end and, unless the line closes, back out through
      // the other.
      const std::array<int, 2> ends = start.Ends(s);
      // Grown as far as the longest line needs, and kept for the next: a
      // buffer for the worst case would be fresh memory, slow to touch.
      backward_.clear();
      forward_.clear();
      forward_.push_back(EdgePoint(i, j, ends[0]));
      forward_.push_back(EdgePoint(i, j, ends[1]));
      const bool closed = Walk(i, j, ends[1], forward_);
      if (!closed) Walk(i, j, ends[0], backward_);
      // The backward part comes first, in the line's order.
      std::reverse(backward_.begin(), backward_.end());
      backward_.insert(backward_.end(), forward_.begin(), forward_.end());
      Emit(backward_.data(), backward_.data() + backward_.size(), closed, line);
    }
  }
}

}  // namespace detail

std::size_t TraceLevel(const LevelGrid& grid, LevelLine& line, const LevelSpacing& spacing, LevelFunction* function,
                       const LevelLineSettings& settings) {
  constexpr int kMaxSide = 1 << 15;  // cell keys hold a column in 16 bits
  if (grid.columns < 2 || grid.rows < 2 || grid.columns > kMaxSide || grid.rows > kMaxSide) return 0;
  const auto [min, max] = detail::Extremes(grid.values);
  const detail::LevelScale scale(min, max, spacing);
  detail::LevelField field(grid.values.size());
  scale.Map(grid.values.data(), static_cast<int>(grid.values.size()), field.data());
  const float level = scale(line.value);
  const int cellColumns = grid.columns - 1;
  std::vector<int> cells;
  for (int j = 0; j + 1 < grid.rows; ++j) {
    for (int i = 0; i < cellColumns; ++i) {
      const float* below = &field[static_cast<std::size_t>(j) * grid.columns + i];
      const float corners[4] = {below[0], below[1], below[grid.columns + 1], below[grid.columns]};
      int inside = 0;
      bool defined = true;
      for (const float c : corners) {
        defined = defined && !std::isnan(c);
        inside += c >= level ? 1 : 0;
      }
      if (defined && inside > 0 && inside < 4) cells.push_back(detail::CellKey(i, j));
    }
  }
  detail::LevelTracer tracer(grid, field.data(), scale, settings.crossingTolerancePixels);
  const std::span<const int> lists[] = {cells};
  std::vector<detail::PendingCrossing> pending;
  tracer.Trace(lists, level, line, function != nullptr ? &pending : nullptr);
  const detail::CrossingBudget budget(settings, grid.values.size(), pending.size());
  std::size_t spent = 0;
  for (std::size_t n = 0; n < pending.size(); ++n)
    spent += tracer.Refine(pending[n], line, *function, budget(n), nullptr);
  return spent;
}

// --- Labels ------------------------------------------------------------------

namespace {

struct Pixel {
  double x, y;
};

// Points of the plot's values in pixels of the grid's picture area, counted
// from minX and minY. Halves, so that no difference overflows.
class PixelMap {
 public:
  explicit PixelMap(const LevelGrid& grid)
      : halfMinX_(grid.minX / 2),
        halfMinY_(grid.minY / 2),
        perX_(grid.pixelWidth / (grid.maxX / 2 - grid.minX / 2)),
        perY_(grid.pixelHeight / (grid.maxY / 2 - grid.minY / 2)) {}
  Pixel operator()(const LevelPoint& p) const {
    return {static_cast<double>((p.x / 2 - halfMinX_) * perX_), static_cast<double>((p.y / 2 - halfMinY_) * perY_)};
  }

 private:
  long double halfMinX_, halfMinY_, perX_, perY_;
};

double SquaredDistance(const Pixel& a, const Pixel& b) {
  const double dx = a.x - b.x, dy = a.y - b.y;
  return dx * dx + dy * dy;
}

}  // namespace

std::vector<LevelLabel> PlaceLabels(const LevelGrid& grid, const std::vector<LevelLine>& levels,
                                    const LevelLineSettings& settings, const LabelRoom& room) {
  std::vector<LevelLabel> labels;
  const int levelCount = static_cast<int>(levels.size());
  const int wanted = std::min(settings.labelledLevelCount, levelCount);
  if (wanted <= 0 || grid.pixelWidth <= 0 || grid.pixelHeight <= 0) return labels;
  const double border = settings.labelBorderPixels;
  const double spacing = settings.labelSpacingPixels * settings.labelSpacingPixels;
  const PixelMap toPixel(grid);
  std::vector<Pixel> placed;
  for (int m = 0; m < wanted; ++m) {
    // Levels spread evenly: with 12 levels and 4 labels, levels 1, 4, 7, 10.
    const int level = static_cast<int>((m + 0.5) * levelCount / wanted);
    const LevelLine& line = levels[level];
    const std::string text = FormatGeneral(line.value);
    std::vector<const LevelPolyline*> byLength;
    for (const LevelPolyline& p : line.polylines) {
      if (p.pixelLength >= settings.labelMinPolylinePixels) byLength.push_back(&p);
    }
    std::stable_sort(byLength.begin(), byLength.end(),
                     [](const LevelPolyline* a, const LevelPolyline* b) { return a->pixelLength > b->pixelLength; });
    // On the longest polyline that has room: the vertex farthest from the
    // labels placed (beyond twice the spacing all count alike), nearest the
    // polyline's middle among equals.
    for (const LevelPolyline* polyline : byLength) {
      const double enough = 4 * spacing;
      int best = -1;
      double bestScore = -1;
      int bestFromMiddle = 0;
      // A few hundred candidates are plenty on any polyline.
      const int stride = std::max(1, polyline->count / 256);
      for (int v = 0; v < polyline->count; v += stride) {
        const Pixel p = toPixel(line.vertices[polyline->first + v]);
        if (p.x < border || p.x > grid.pixelWidth - border || p.y < border || p.y > grid.pixelHeight - border) {
          continue;
        }
        double score = enough;
        for (const Pixel& q : placed) score = std::min(score, SquaredDistance(p, q));
        const int fromMiddle = std::abs(2 * v - polyline->count);
        if (score > bestScore || (score == bestScore && fromMiddle < bestFromMiddle)) {
          // Asked only of a vertex that would be chosen: the picture's test
          // costs more than the score.
          if (room && !room({level, text, line.vertices[polyline->first + v]})) continue;
          best = v;
          bestScore = score;
          bestFromMiddle = fromMiddle;
        }
      }
      if (best < 0 || bestScore < spacing) continue;
      const LevelPoint at = line.vertices[polyline->first + best];
      placed.push_back(toPixel(at));
      labels.push_back({level, text, at});
      break;
    }
  }
  return labels;
}

}  // namespace veltrane::plot
