// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/run/run_settings.h"

#include <string>

#include "shell/core/numtext.h"

namespace veltrane::run {

void SetAccuracy(search::SearchSettings& settings, const AccuracyList& list, int item) {
  item = list.Checked(item);
  // 10^(i+1) by repeated multiplication is exact for every list item (up to
  // 10^27 would be), so its reciprocal is the correctly rounded 10^-(i+1).
  long double power = 1;
  for (int i = 0; i <= item; ++i) power *= 10;
  settings.accuracy = 1 / power;
  settings.numberFormat = std::string(list.formats[static_cast<std::size_t>(item)]);
}

search::SearchSettings PageSettings(search::SearchSettings initial, const AccuracyList& list, int item,
                                    int maxIterations) {
  SetAccuracy(initial, list, item);
  initial.maxIterations = maxIterations;
  return initial;
}

void SetStep(search::SearchSettings& settings, std::string_view text) { settings.step = ParseFloat(text); }

const char* InitialIterationLimitCaption() {
  for (const IterationLimitItem& item : kIterationLimitItems)
    if (item.tag == kInitialIterationLimit) return item.caption;
  return "";
}

}  // namespace veltrane::run
