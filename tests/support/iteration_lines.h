// What a method's log says of its iterations, read from its lines.
#pragma once

#include <string>
#include <vector>

namespace veltrane::testing {

// k of the last iteration line ("k=12:   X=(..."); -1 when there is none.
inline int LastIterationIndex(const std::vector<std::string>& lines) {
  for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
    if (line->starts_with("k=")) return std::stoi(line->substr(2));
  }
  return -1;
}

}  // namespace veltrane::testing
