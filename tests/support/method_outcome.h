// SPDX-License-Identifier: GPL-3.0-or-later
// How one run of a search method ended, to compare two runs whole: its
// lines, its end and its last iteration.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "shell/search/zero_order.h"

namespace veltrane::testing {

struct MethodOutcome {
  std::vector<std::string> lines;
  search::MethodEnd end = search::MethodEnd::kFailed;
  int iterations = 0;

  bool operator==(const MethodOutcome&) const = default;
};

inline void PrintTo(const MethodOutcome& o, std::ostream* out) {
  *out << "end " << static_cast<int>(o.end) << " after " << o.iterations << " iterations, "
       << (o.lines.empty() ? "no line" : "last line \"" + o.lines.back() + "\"");
}

}  // namespace veltrane::testing
