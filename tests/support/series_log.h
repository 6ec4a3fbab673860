// SPDX-License-Identifier: GPL-3.0-or-later
// A run host that keeps each run's log apart, a run beginning where its log
// is cleared, and measures no time: a series' logs can be compared whole
// with those of single runs.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "shell/run/run_host.h"

namespace veltrane::testing {

class SeriesLog : public run::RunHost {
 public:
  explicit SeriesLog(bool pointChange = false) : pointChange_(pointChange) {}
  void ClearLog() override { runs.emplace_back(); }
  void AppendLine(std::string_view line) override { runs.back().emplace_back(line); }
  void ProcessEvents() override {}
  bool PointChangeCriterion() override { return pointChange_; }
  std::uint32_t Ticks() override { return 0; }

  std::vector<std::vector<std::string>> runs;

 private:
  bool pointChange_;
};

}  // namespace veltrane::testing
