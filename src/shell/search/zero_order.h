// SPDX-License-Identifier: GPL-3.0-or-later
// The zero-order searches the programs share: blind random search with step
// halving, and the regular-simplex search.
//
// The programs differ only in what the parameters below carry: their
// trajectory store (eight coordinates per entry, or the pair Kp, Tp), their
// objective (a typed formula, or a loop's quality criterion), and the style
// of their log, which each program hands in as a LogStyle of its own. A method runs on the user-interface thread and
// returns normally whatever happens; an error is logged, not thrown.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "shell/search/log_line.h"
#include "shell/search/search_host.h"
#include "shell/search/search_settings.h"

namespace veltrane::search {

// The most coordinates a point has (x1..x8); a simplex has at most 9 vertices.
inline constexpr int kMaxCoordinates = 8;

// The entries of a trajectory store, seen through plain pointers: entry k
// is `stride` contiguous long doubles starting at points + k * stride (its
// first n are the coordinates), and its value is values[k].
struct PointStoreView {
  long double* points = nullptr;
  std::ptrdiff_t stride = 0;
  long double* values = nullptr;
  int entries = kStoreEntries;  // a run reaches at most entry entries - 1

  long double* Point(int k) const { return points + k * stride; }
};

// The objective at a point: `point` is a store entry or a simplex vertex
// (eight values, zero beyond n). It may throw EAppError (a floating-point
// fault, say), which ends the method with the error line.
using Objective = std::function<long double(const long double* point)>;

enum class LineStyle {
  // "k=3:     X=(0.100000, 0.200000);   h=0.100000;   F=0.050000"
  kPointVector,
  // "k=3:     Kp=1.000;   Tp=2.000;   h=1.000;   I=0.500" (two coordinates)
  kControllerSetting,
};

struct LogStyle {
  LineStyle lines;
  std::string_view errorPrefix;  // before the error's message, after an empty line
  bool logInitialSimplex;        // list the start simplex under "Точки начального симплекса:"
};

// How a method ended.
enum class MethodEnd {
  // An error ended it; the log ends with the empty line and the error line.
  kFailed,
  // It ended before its first iteration line because the iteration limit
  // leaves none (blind search: a negative limit; simplex: a limit <= 0).
  kBeforeIterations,
  // It ended at the checks after an iteration line: its criterion, the
  // iteration limit or a stop request. The final point is the store entry
  // RunState::currentIteration.
  kByIterationChecks,
};

// A method completed normally (the window then enables its plot button).
inline bool CompletedNormally(MethodEnd end) { return end != MethodEnd::kFailed; }

struct ZeroOrderRun {
  PointStoreView store;  // entry 0 holds the start point
  Objective objective;
  SearchSettings& settings;  // n = variableCount (1..8); step, accuracy and format read live
  RunState& state;           // currentIteration and criterionReached written, abortRequested read
  SearchHost& host;
  LogStyle style;
};

// Blind random search. From points[k] it tries points[k] + h * e along a
// random unit direction e; a better point is taken and its direction tried
// first at the next iteration; after failLimit (10 n) failures in a row the
// step is halved; the search ends when h < eps. Writes points[0..K+1] and
// values[0..K+1] (entry K+1 a trial), halves settings.step in place.
MethodEnd RunBlindSearch(const ZeroOrderRun& run);

// Regular-simplex search. Builds a regular simplex of edge h at the start
// point, reflects the worst vertex (then the second worst) through the
// centre of the others, halves the simplex towards the best vertex when both
// fail, and ends when the edge is below eps after a halving. Writes
// points[1..K] and values[0..K]; points[0] and settings.step are kept.
MethodEnd RunSimplex(const ZeroOrderRun& run);

namespace detail {
// The iteration line of a zero-order method, built in `line`; `step` is
// null for the simplex.
std::string_view PointLine(LogLine& line, const ZeroOrderRun& run, int k, const long double* x, const long double* step,
                           long double value);
// n of the run, kept within what a point holds.
int CoordinateCount(const ZeroOrderRun& run);
// The iteration limit, kept within what the store holds.
int IterationLimit(const ZeroOrderRun& run);
}  // namespace detail

}  // namespace veltrane::search
