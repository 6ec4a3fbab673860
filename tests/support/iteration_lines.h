// SPDX-License-Identifier: GPL-3.0-or-later
// What a method's log says of its iterations, read from its lines.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "shell/search/replay_record.h"

namespace veltrane::testing {

// k of the last iteration line ("k=12:   X=(..."); -1 when there is none.
inline int LastIterationIndex(const std::vector<std::string>& lines) {
  for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
    if (line->starts_with("k=")) return std::stoi(line->substr(2));
  }
  return -1;
}

// The two numbers printed after `key` in a line ("X=(" or "grad=(" of an
// iteration line, "]=(" of a simplex vertex); zero when the key is missing.
inline search::PlanePoint PairAfter(const std::string& line, const std::string& key) {
  search::PlanePoint p;
  const auto at = line.find(key);
  if (at != std::string::npos) std::sscanf(line.c_str() + at + key.size(), "%lf, %lf", &p.x, &p.y);
  return p;
}

}  // namespace veltrane::testing
