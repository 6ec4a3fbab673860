// SPDX-License-Identifier: GPL-3.0-or-later
#include <cmath>

#include "shell/core/errors.h"
#include "shell/core/fpfault.h"
#include "shell/search/log_line.h"
#include "shell/search/zero_order.h"

namespace veltrane::search {
namespace {

using Vertex = long double[kMaxCoordinates];

void CopyPoint(long double* to, const long double* from, int n) {
  for (int j = 0; j < n; ++j) to[j] = from[j];
}

// The simplex of one run: n + 1 vertices, zero beyond coordinate n.
struct Simplex {
  int n = 0;
  Vertex vertices[kMaxCoordinates + 1] = {};
  long double values[kMaxCoordinates + 1] = {};  // recorded per vertex, not refreshed by a reduction
  int worst = 0;                                 // both keep their value from one selection to the next,
  int best = 0;                                  // so among equal values the index chosen earlier stays

  // The selection of an iteration: the worst, the best, then the largest
  // value strictly below the worst (the best when there is none).
  int Select() {
    for (int i = 0; i <= n; ++i) {
      if (values[i] > values[worst]) {
        worst = i;
      } else if (values[i] < values[best]) {
        best = i;
      }
    }
    int secondWorst = best;
    for (int i = 0; i <= n; ++i) {
      if (values[i] > values[secondWorst] && values[i] < values[worst]) secondWorst = i;
    }
    return secondWorst;
  }

  // Vertex `reflected` mirrored through the centre of the others.
  void Reflect(int reflected, long double* trial) const {
    for (int j = 0; j < n; ++j) {
      long double centroid = 0;
      for (int i = 0; i <= n; ++i) {
        if (i != reflected) centroid += vertices[i][j] / n;
      }
      trial[j] = 2 * centroid - vertices[reflected][j];
      CheckFinite(trial[j]);
    }
  }

  // Every vertex but the best halfway to the best; the values stay. False
  // when no coordinate changed: every vertex is then within a unit in the
  // last place of the best, the halfway points round back onto the
  // vertices, and no further reduction can shrink the simplex.
  bool Reduce() {
    bool moved = false;
    for (int i = 0; i <= n; ++i) {
      if (i == best) continue;
      for (int j = 0; j < n; ++j) {
        const long double halfway = (vertices[best][j] + vertices[i][j]) / 2;
        CheckFinite(halfway);
        if (halfway != vertices[i][j]) moved = true;
        vertices[i][j] = halfway;
      }
    }
    return moved;
  }

  // The simplex as the replay draws it (two variables: three vertices).
  void RecordAt(ReplayRecord& record, int k) const {
    IterationRecord* entry = record.Put(k);
    if (entry == nullptr) return;
    entry->kind = IterationKind::kSimplex;
    for (int i = 0; i < 3; ++i) entry->simplex.vertices[i] = PlaneOf(vertices[i]);
  }

  // Squared length of the edge between vertices 0 and 1.
  long double EdgeSquared() const {
    long double sum = 0;
    for (int j = 0; j < n; ++j) {
      const long double d = vertices[0][j] - vertices[1][j];
      sum += d * d;
    }
    CheckFinite(sum);
    return sum;
  }
};

}  // namespace

MethodEnd RunSimplex(const ZeroOrderRun& run) {
  const SearchSettings& settings = run.settings;
  RunState& state = run.state;
  const PointStoreView& store = run.store;
  Simplex simplex;
  const int n = simplex.n = detail::CoordinateCount(run);
  WorkCounts work;
  const auto objective = [&run, &work](const long double* point) {
    ++work.evaluations;
    return run.objective(point);
  };
  try {
    ClearFpFaults();
    // Initial simplex (its vertices start zeroed).
    state.currentIteration = 0;
    // Offsets of a regular simplex of edge h.
    const long double h = settings.step;
    long double p = (std::sqrt(n + 1.0L) - 1 + n) * h / (n * std::sqrt(2.0L));
    long double q = (std::sqrt(n + 1.0L) - 1) * h / (n * std::sqrt(2.0L));
    CheckFinite(p);
    CheckFinite(q);
    // Vertex 0 at the start point, vertex i offset by p along x_i and by q
    // along the others.
    CopyPoint(simplex.vertices[0], store.Point(0), n);
    for (int i = 1; i <= n; ++i) {
      for (int j = 0; j < n; ++j) {
        simplex.vertices[i][j] = simplex.vertices[0][j] + (j == i - 1 ? p : q);
        CheckFinite(simplex.vertices[i][j]);
      }
    }
    // Host calls may leave floating-point flags behind; each is followed by a discard.
    const auto log = [&run](std::string_view text) {
      run.host.AppendLine(text);
      DiscardStrayFpFlags();
    };
    LogLine line;
    if (run.style.logInitialSimplex) log("Точки начального симплекса:");
    simplex.worst = 0;
    simplex.best = 0;
    // Each vertex's value, logged in the programs that log the simplex.
    for (int i = 0; i <= n; ++i) {
      simplex.values[i] = objective(simplex.vertices[i]);
      if (run.style.logInitialSimplex) {
        log(line.Start(settings.numberFormat)
                .Text("S[")
                .Integer(i)
                .Text("]=(")
                .Numbers(simplex.vertices[i], n)
                .Text(");   F=")
                .Number(simplex.values[i])
                .View());
      }
    }
    if (run.style.logInitialSimplex) {
      log("");
      log("Последующие точки:");
    }
    // Entry 0 keeps the start point with its value.
    store.values[0] = simplex.values[0];
    state.criterionReached = false;

    const int limit = detail::IterationLimit(run);
    ReplayRecord* const record = BeginRecord(run.host, n, store.entries);
    if (record != nullptr) simplex.RecordAt(*record, 0);
    for (int k = 1; k <= limit; ++k) {
      long double* trial = store.Point(k);
      state.currentIteration = k;
      // Selections until a reflection is taken or the simplex has become
      // small enough; a reduction that leaves it larger selects again.
      for (;;) {
        const int secondWorst = simplex.Select();
        bool secondTry = false;
        // The worst vertex, then the second worst, through the centre of the others.
        bool accepted = false;
        for (;;) {
          simplex.Reflect(simplex.worst, trial);
          store.values[k] = objective(trial);
          // Strictly better than the reflected vertex: it takes the trial.
          if (store.values[k] < simplex.values[simplex.worst]) {
            simplex.values[simplex.worst] = store.values[k];
            CopyPoint(simplex.vertices[simplex.worst], trial, n);
            accepted = true;
            break;
          }
          // Else the second worst is reflected next.
          simplex.worst = secondWorst;
          if (secondTry) break;
          secondTry = true;
        }
        if (accepted) break;
        // Both failed: the simplex shrinks towards the best vertex.
        const bool moved = simplex.Reduce();
        // The stop test comes only after a reduction. A simplex that has
        // collapsed to the resolution of the numbers has reached it too:
        // its edge may still be above eps, but nothing can shrink it.
        if (simplex.EdgeSquared() >= settings.accuracy * settings.accuracy && moved) continue;
        if (simplex.values[simplex.best] < store.values[k]) {
          store.values[k] = simplex.values[simplex.best];
          CopyPoint(trial, simplex.vertices[simplex.best], n);
        }
        state.criterionReached = true;
        break;
      }
      if (record != nullptr) simplex.RecordAt(*record, k);
      // The iteration's line and events; nothing of the method's runs
      // between the two host calls, so one discard after both serves.
      run.host.AppendLine(detail::PointLine(line, run, k, trial, nullptr, store.values[k]));
      run.host.ProcessEvents();
      DiscardStrayFpFlags();
      if (state.abortRequested || state.criterionReached) break;
    }
    ReportWork(run.host, state, work);
    return limit >= 1 ? MethodEnd::kByIterationChecks : MethodEnd::kBeforeIterations;
  } catch (const EAppError& error) {
    LogMethodError(run.host, run.style.errorPrefix, error);
    ReportWork(run.host, state, work);
    return MethodEnd::kFailed;
  }
}

}  // namespace veltrane::search
