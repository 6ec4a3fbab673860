// SPDX-License-Identifier: GPL-3.0-or-later
// The replay record of the zero-order searches, held against the points the
// objective saw and the lines the log shows.
#include "shell/search/replay_record.h"

#include <gtest/gtest.h>

#include "search_fixture.h"
#include "support/iteration_lines.h"

namespace veltrane::search::testing {
namespace {

using ReplayRecordTest = ZeroOrderTest;

long double Quadratic(const long double* x) { return (x[0] - 1) * (x[0] - 1) + 4 * (x[1] + 2) * (x[1] + 2); }

bool Near(const PlanePoint& a, const PlanePoint& b, double tolerance) {
  return std::abs(a.x - b.x) <= tolerance && std::abs(a.y - b.y) <= tolerance;
}

using veltrane::testing::PairAfter;

// How one simplex became the next, told from the vertices alone.
enum class Move { kReflection, kReduction, kUnexplained };

PlanePoint Mirror(const SimplexShape& s, int i) {
  const int a = (i + 1) % 3, b = (i + 2) % 3;
  return {s.vertices[a].x + s.vertices[b].x - s.vertices[i].x, s.vertices[a].y + s.vertices[b].y - s.vertices[i].y};
}

constexpr double kGeometryTolerance = 1e-12;

// A reflection replaces one vertex, `reflected`, by its mirror image through
// the centre of the other two.
bool IsReflection(const SimplexShape& from, const SimplexShape& to, int& reflected) {
  for (int i = 0; i < 3; ++i) {
    bool othersKept = true;
    for (int j = 0; j < 3; ++j) {
      if (j != i && !Near(from.vertices[j], to.vertices[j], kGeometryTolerance)) othersKept = false;
    }
    if (othersKept && Near(to.vertices[i], Mirror(from, i), kGeometryTolerance)) {
      reflected = i;
      return true;
    }
  }
  return false;
}

// A reduction moves the others halfway to one kept vertex; an iteration may
// reduce several times before a reflection is taken or the simplex is small
// enough.
Move Classify(const SimplexShape& from, const SimplexShape& to, int& reflected) {
  if (IsReflection(from, to, reflected)) return Move::kReflection;
  for (int best = 0; best < 3; ++best) {
    SimplexShape reduced = from;
    for (int times = 0; times < 40; ++times) {
      for (int i = 0; i < 3; ++i) {
        if (i == best) continue;
        reduced.vertices[i] = {(reduced.vertices[best].x + reduced.vertices[i].x) / 2,
                               (reduced.vertices[best].y + reduced.vertices[i].y) / 2};
      }
      int unused = 0;
      bool same = true;
      for (int j = 0; j < 3; ++j) same = same && Near(reduced.vertices[j], to.vertices[j], kGeometryTolerance);
      if (same || IsReflection(reduced, to, unused)) return Move::kReduction;
    }
  }
  return Move::kUnexplained;
}

TEST_F(ReplayRecordTest, SimplexEntriesAreTheSimplexTheLogShowsAndEachStepIsAReflectionOrReduction) {
  int reflectionsOfWorst = 0, reflectionsOfSecondWorst = 0, reductions = 0;
  for (const TestFunction& t : kTestFunctions) {
    SCOPED_TRACE(t.name);
    ReplayRecord record;
    host.record = &record;
    host.lines.clear();
    settings.step = 0.5L;
    settings.accuracy = 1e-3L;
    SetStart({t.start[0], t.start[1]});
    ASSERT_EQ(RunSimplex(Run(t.f)), MethodEnd::kByIterationChecks);
    const int last = state.currentIteration;
    ASSERT_EQ(record.Size(), last + 1) << "entry 0 is the initial simplex";

    // Entry 0 is the initial simplex the log lists.
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(record[0].kind, IterationKind::kSimplex);
      EXPECT_TRUE(Near(record[0].simplex.vertices[i], PairAfter(host.lines[1 + i], "]=("), 1e-6)) << i;
    }
    // The point of line k is the vertex the iteration took (the last line may
    // be a rejected trial after the final reduction).
    bool reducedBefore = false;
    for (int k = 1; k <= last; ++k) {
      SCOPED_TRACE(k);
      const SimplexShape& from = record[k - 1].simplex;
      const SimplexShape& to = record[k].simplex;
      const PlanePoint logged = PairAfter(host.lines[5 + k], "X=(");
      if (k < last) {
        bool isVertex = false;
        for (const PlanePoint& v : to.vertices) isVertex = isVertex || Near(v, logged, 1e-6);
        EXPECT_TRUE(isVertex);
      }
      int reflected = -1;
      const Move move = Classify(from, to, reflected);
      ASSERT_NE(move, Move::kUnexplained);
      if (move == Move::kReduction) {
        ++reductions;
        reducedBefore = true;
      } else if (!reducedBefore) {
        // Until the first reduction every vertex's value is its current one,
        // so the worst is the vertex of the largest F.
        long double f[3];
        for (int i = 0; i < 3; ++i) {
          const long double x[kMaxCoordinates] = {from.vertices[i].x, from.vertices[i].y};
          f[i] = t.f(x);
        }
        bool worst = true;
        for (int i = 0; i < 3; ++i) worst = worst && f[reflected] >= f[i];
        ++(worst ? reflectionsOfWorst : reflectionsOfSecondWorst);
      }
    }
  }
  // Counted by the geometry above: Booth's and Himmelblau's runs reflect the
  // worst vertex, Himmelblau's the second worst (once, before it first reduces),
  // every run reduces.
  EXPECT_GT(reflectionsOfWorst, 0);
  EXPECT_GT(reflectionsOfSecondWorst, 0);
  EXPECT_GT(reductions, 0);
}

TEST_F(ReplayRecordTest, BlindTrialsAreTheObjectivesPointsInOrder) {
  ReplayRecord record;
  host.record = &record;
  settings.step = 0.5L;
  settings.accuracy = 1e-4L;
  SetStart({0, 0});
  ASSERT_EQ(RunBlindSearch(Run(Counted(Quadratic))), MethodEnd::kByIterationChecks);
  const int last = state.currentIteration;
  ASSERT_EQ(record.Size(), last) << "the final point has no trials";

  // seen[0] is the start; then each iteration's rejected trials, then the
  // accepted one when there is one.
  std::size_t next = 1;
  bool keptFour = false;
  for (int k = 0; k < last; ++k) {
    SCOPED_TRACE(k);
    ASSERT_EQ(record[k].kind, IterationKind::kBlindTrials);
    const BlindTrials& trials = record[k].trials;
    next += trials.rejectedCount;
    ASSERT_LE(next + (trials.accepted ? 1 : 0), seen.size());
    ASSERT_EQ(trials.rejectedKept, std::min<std::uint32_t>(trials.rejectedCount, 4));
    keptFour = keptFour || trials.rejectedCount > 4;
    for (int i = 0; i < trials.rejectedKept; ++i) {
      const std::vector<long double>& probe = seen[next - trials.rejectedKept + i];
      EXPECT_EQ(trials.rejected[i].x, static_cast<float>(probe[0]));
      EXPECT_EQ(trials.rejected[i].y, static_cast<float>(probe[1]));
    }
    if (trials.accepted) {
      EXPECT_EQ(trials.next.x, static_cast<double>(seen[next][0]));
      EXPECT_EQ(trials.next.y, static_cast<double>(seen[next][1]));
      ++next;
    }
    // The next path point, as stored and as the next line prints it.
    EXPECT_EQ(trials.next.x, static_cast<double>(Point(k + 1)[0]));
    EXPECT_EQ(trials.next.y, static_cast<double>(Point(k + 1)[1]));
    EXPECT_TRUE(Near(trials.next, PairAfter(host.lines[k + 1], "X=("), 1e-6));
  }
  EXPECT_EQ(next, seen.size()) << "every trial is in the record";
  EXPECT_TRUE(keptFour) << "some iteration rejected more than the record keeps";
}

// Same log with and without a record, and a run of n != 2 records nothing
// (and leaves no earlier run's record behind).
TEST_F(ReplayRecordTest, RecordingLeavesTheLogAsItIsAndOnlyTwoVariablesRecord) {
  using Method = MethodEnd (*)(const ZeroOrderRun&);
  for (const Method method : {&RunBlindSearch, &RunSimplex}) {
    for (const LogStyle style : {kOptimorLogStyle, kTunivarLogStyle}) {
      std::vector<std::string> logs[2];
      ReplayRecord record;
      for (int recording = 0; recording < 2; ++recording) {
        settings = {2, 0.5L, 1e-4L, "0.000000", 10000};
        Random::SetState(12345);
        SetStart({0, 0});
        host.lines.clear();
        host.record = recording ? &record : nullptr;
        method(Run(Quadratic, style));
        logs[recording] = host.lines;
      }
      EXPECT_EQ(logs[0], logs[1]);
      EXPECT_GT(record.Size(), 1);

      settings = {3, 0.5L, 1e-4L, "0.000000", 10000};
      SetStart({0, 0, 0});
      method(Run(Quadratic, style));
      EXPECT_EQ(record.Size(), 0);
    }
  }
}

}  // namespace
}  // namespace veltrane::search::testing
