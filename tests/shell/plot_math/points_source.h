// SPDX-License-Identifier: GPL-3.0-or-later
// A trajectory held in a vector, for the plot tests.
#pragma once

#include <utility>
#include <vector>

#include "shell/plot_math/plot_math.h"

namespace veltrane::plot::testing {

class PointsSource final : public TrajectorySource {
 public:
  PointsSource() = default;
  explicit PointsSource(std::vector<std::pair<long double, long double>> path) : points(std::move(path)) {}
  int PointCount() const override { return static_cast<int>(points.size()); }
  long double Horizontal(int i) const override { return points[i].first; }
  long double Vertical(int i) const override { return points[i].second; }

  std::vector<std::pair<long double, long double>> points;
};

}  // namespace veltrane::plot::testing
