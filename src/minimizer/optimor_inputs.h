// SPDX-License-Identifier: GPL-3.0-or-later
// Optimor's input page as plain data: the lists it offers, the texts it
// starts with, and what it holds, in the one struct that the window,
// optimor-cli and the data file share.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "minimizer/optimor_methods.h"  // cbMethod
#include "shell/run/run_settings.h"

namespace veltrane::minimizer {

// The variables x1..x8.
inline constexpr int kMaxVariables = 8;

// cbAccuracy: item i is 10^-(i+1), and the log writes numbers with
// AccuracyFormats[i], i + 1 decimals.
inline constexpr std::array<std::string_view, 12> kAccuracyItems = {"1.0E-1", "1.0E-2",  "1.0E-3",  "1.0E-4",
                                                                    "1.0E-5", "1.0E-6",  "1.0E-7",  "1.0E-8",
                                                                    "1.0E-9", "1.0E-10", "1.0E-11", "1.0E-12"};
inline constexpr std::array<std::string_view, 12> AccuracyFormats = {
    "0.0",       "0.00",       "0.000",       "0.0000",       "0.00000",       "0.000000",
    "0.0000000", "0.00000000", "0.000000000", "0.0000000000", "0.00000000000", "0.000000000000"};
inline constexpr int kDefaultAccuracyItem = 5;  // "1.0E-6"
inline constexpr run::AccuracyList kAccuracyList{kAccuracyItems, AccuracyFormats, kDefaultAccuracyItem};

// cbStep's list.
inline constexpr std::array<std::string_view, 8> kStepItems = {"0.005", "0.01", "0.05", "0.1", "0.5", "1", "5", "10"};

// What a row of the start-point grid shows when the grid is built.
inline constexpr std::string_view kStartValue = "0";

// What the input page holds; the defaults are the page's after a start with
// no settings stored.
struct InputPage {
  std::string formula = "x1^2+x2^2";    // cbFunction, UTF-8
  int method = kSimplestGradientItem;   // cbMethod's item; -1: none selected
  int variableCount = 2;                // seXCount, 1..kMaxVariables
  std::vector<std::string> startValues  // sgInitX column 1: x1..xn as typed
      {std::string(kStartValue), std::string(kStartValue)};
  std::string step = "0.1";             // cbStep as typed
  int accuracy = kDefaultAccuracyItem;  // cbAccuracy's item
  bool pointChange = false;             // rbEpsilon checked; false: rbDelta, the gradient norm
};

}  // namespace veltrane::minimizer
