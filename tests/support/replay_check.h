// SPDX-License-Identifier: GPL-3.0-or-later
// The replay under a trajectory plot against the runs it stands for: at
// iteration i, with the bounds fixed and its highlight off, the picture is
// the one of the same run stopped by an iteration limit of i.
#pragma once

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QImage>
#include <functional>
#include <utility>
#include <vector>

#include "shell/plot/plot_fixture.h"

namespace veltrane::testing {

using PlotPath = std::vector<std::pair<long double, long double>>;

// The plot test's window, held by a program's test.
class ReplayPlot final : public plot::testing::PlotTest {
 public:
  // `bounds`: min x, max x, min y, max y as typed.
  ReplayPlot(plot::GraphConfig config, const char* const (&bounds)[4]) {
    Make(std::move(config));
    Find<QCheckBox>("cbShowPoints")->setChecked(true);
    TypeBounds(bounds[0], bounds[1], bounds[2], bounds[3]);
    plot->SetReplayHighlight(false);
  }
  void TestBody() override {}

  // `runToLimit(limit)`: the path of the run stopped by that limit, the
  // generator as at every start; `limit` the whole run's.
  void ExpectEachIterationIsTheRunStoppedThere(const std::function<PlotPath(int limit)>& runToLimit, int limit) {
    source.points = runToLimit(limit);
    const int last = source.PointCount() - 1;
    ASSERT_GT(last, 5);
    const QImage whole = Drawn();
    std::vector<QImage> replayed;
    for (int i = 0; i <= last; ++i) {
      plot->ShowIteration(i);
      replayed.push_back(plot->Picture().copy());
    }
    EXPECT_EQ(plot->ShownIteration(), std::nullopt) << "the last iteration is the end";
    EXPECT_EQ(replayed.back(), whole);
    EXPECT_NE(replayed.front(), whole) << "the path shows in the bounds";
    for (int i = 0; i < last; ++i) {
      SCOPED_TRACE(i);
      source.points = runToLimit(i);
      ASSERT_EQ(source.PointCount(), i + 1);
      EXPECT_EQ(Drawn(), replayed[static_cast<std::size_t>(i)]);
    }
  }

 private:
  QImage Drawn() {
    plot->DrawGraph(false);
    return plot->Picture().copy();
  }
};

}  // namespace veltrane::testing
