// SPDX-License-Identifier: GPL-3.0-or-later
// The settings every run takes the same way in both programs: the step typed
// as text, the item chosen in the accuracy list, and the iteration limit.
// What differs, the lists themselves, is each program's data.
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "shell/search/search_settings.h"

namespace veltrane::run {

// items[item], or "" for an item outside the list: a list without a selection
// shows no text.
constexpr std::string_view ItemText(std::span<const std::string_view> items, int item) {
  return item >= 0 && item < static_cast<int>(items.size()) ? items[static_cast<std::size_t>(item)]
                                                            : std::string_view();
}

// A program's accuracy list: item i stands for 10^-(i+1), and the log writes
// numbers with formats[i] (i+1 decimals).
struct AccuracyList {
  std::span<const std::string_view> items;    // "1.0E-1", "1.0E-2", ...
  std::span<const std::string_view> formats;  // "0.0", "0.00", ...
  int defaultItem;                            // the item taken for one outside the list

  // `item` when the list has it, else defaultItem.
  constexpr int Checked(int item) const {
    return item >= 0 && item < static_cast<int>(formats.size()) ? item : defaultItem;
  }
};

// accuracy := 10^-(i+1), an integer power of ten in extended precision, and
// numberFormat := formats[i], for the item i = list.Checked(item).
void SetAccuracy(search::SearchSettings& settings, const AccuracyList& list, int item);

// A program's `initial` settings with the accuracy of `item` in `list` and
// the iteration limit: what a run of an input page starts from.
search::SearchSettings PageSettings(search::SearchSettings initial, const AccuracyList& list, int item,
                                    int maxIterations);

// step := the text as a number with "." as the decimal separator. A text
// that is not a number raises EConvertError and leaves the step as it was.
void SetStep(search::SearchSettings& settings, std::string_view text);

// The items of the iteration-limit menu; the limit is not stored, so every
// start uses kInitialIterationLimit.
struct IterationLimitItem {
  const char* objectName;
  int tag;              // the limit, in iterations
  const char* caption;  // also the caption of the progress bar's right label
};
inline constexpr std::array<IterationLimitItem, 9> kIterationLimitItems{{
    {"N500", 500, "500"},
    {"N1000", 1000, "1 000"},
    {"N2500", 2500, "2 500"},
    {"N5000", 5000, "5 000"},
    {"N10000", 10000, "10 000"},
    {"N25000", 25000, "25 000"},
    {"N50000", 50000, "50 000"},
    {"N100000", 100000, "100 000"},
    {"N250000", 250000, "250 000"},
}};
inline constexpr int kInitialIterationLimit = 10000;
// The caption of kInitialIterationLimit's item, "10 000".
const char* InitialIterationLimitCaption();

}  // namespace veltrane::run
