// SPDX-License-Identifier: GPL-3.0-or-later
// A series of four runs for the comparison page, one of each verdict: the
// fault left no value, the steepest descent reads no step.
#pragma once

#include <optional>

#include "shell/compare/comparison_table.h"

namespace veltrane::testing {

inline compare::ComparisonTable ComparisonSample() {
  using compare::ComparisonVerdict;
  compare::ComparisonTable table{{{"x1", "x2"}, "F"}, true, "0.000", {}};
  table.rows = {
      {"gradient",
       "Простейший градиентный метод",
       ComparisonVerdict::kFault,
       {12, 13, 26},
       {1e30L, -2},
       std::nullopt,
       3},
      {"steepest", "Метод наискорейшего спуска", ComparisonVerdict::kReached, {15, 16, 1234}, {1, 1}, 1e-12L, 12},
      {"blind",
       "Метод слепого поиска",
       ComparisonVerdict::kNotReached,
       {10000, 20001, 0},
       {0.9L, 0.8125L},
       0.0125L,
       1234567},
      {"simplex", "Симплексный метод оптимизации", ComparisonVerdict::kStopped, {7, 20, 0}, {-1.5L, 2.25L}, 6.25L, 0},
  };
  for (compare::ComparisonRow& row : table.rows) {
    row.start = {0.5L, -1};
    row.step = 0.1L;
    row.accuracy = 0.001L;
  }
  table.rows[1].step.reset();
  return table;
}

}  // namespace veltrane::testing
