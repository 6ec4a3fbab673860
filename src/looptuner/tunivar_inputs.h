// SPDX-License-Identifier: GPL-3.0-or-later
// Tunivar's input page as plain data: the lists it offers, the texts it
// starts with, and what it holds, in the one struct that the window,
// tunivar-cli and the data file share.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "looptuner/tunivar_methods.h"  // cbMethod
#include "shell/run/run_settings.h"

namespace veltrane::looptuner {

// The lists of the editable boxes.
inline constexpr std::array<std::string_view, 5> kAlfaItems = {"1", "2", "3", "4", "5"};                   // cbAlfa
inline constexpr std::array<std::string_view, 6> kPeriodItems = {"0.01", "0.05", "0.1", "0.5", "1", "5"};  // cbPeriod
inline constexpr std::array<std::string_view, 5> kStopTimeItems = {"100", "200", "300", "500", "1000"};    // cbStopTime
inline constexpr std::array<std::string_view, 8> kStepItems = {"0.005", "0.01", "0.05", "0.1",
                                                               "0.5",   "1",    "5",    "10"};  // cbStep

// cbAccuracy: item i is 10^-(i+1), and the log writes numbers with
// AccuracyFormats[i], i + 1 decimals.
inline constexpr std::array<std::string_view, 8> kAccuracyItems = {"1.0E-1", "1.0E-2", "1.0E-3", "1.0E-4",
                                                                   "1.0E-5", "1.0E-6", "1.0E-7", "1.0E-8"};
inline constexpr std::array<std::string_view, 8> AccuracyFormats = {"0.0",     "0.00",     "0.000",     "0.0000",
                                                                    "0.00000", "0.000000", "0.0000000", "0.00000000"};
inline constexpr int kDefaultAccuracyItem = 2;  // "1.0E-3"
inline constexpr run::AccuracyList kAccuracyList{kAccuracyItems, AccuracyFormats, kDefaultAccuracyItem};

// The task's fields as typed; the defaults are the page's design-time texts.
struct TaskTexts {
  std::string Kobj = "1.23";     // edKobj
  std::string Tobj = "145";      // edTobj
  std::string Delay = "15";      // edDelay
  std::string Kp = "5.5";        // edKp
  std::string Tp = "100";        // edTp
  std::string Alfa = "3";        // cbAlfa
  std::string dT = "0.5";        // cbPeriod
  std::string StopTime = "300";  // cbStopTime
  bool setpointChannel = true;   // rbByZ "Завдання-вихід"; false: rbByV "Збурення-вихід"
};

// What the input page holds; the defaults are the page's after a start with
// no settings stored.
struct InputPage {
  TaskTexts task;
  std::string step = "10";              // cbStep as typed
  int accuracy = kDefaultAccuracyItem;  // cbAccuracy's item
  int method = kBlindSearchItem;        // cbMethod's item; -1: none selected
};

}  // namespace veltrane::looptuner
