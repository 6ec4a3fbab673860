// Optimor's run data: the point type, the trajectory store of a run, the
// settings and their initial values, the number formats of the accuracy
// list, and the texts of the method and accuracy lists.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "shell/search/run_data.h"

namespace veltrane::minimizer {

using search::RunState;
using search::SearchSettings;

// One search point: x1..x8. A run uses the first variableCount values, but
// the evaluator always receives all eight.
using PointVector = std::array<long double, 8>;

// The history of a run: entry 0 is the start point, entry k the point after
// iteration k. Zero at program start and never cleared, so entries beyond a
// run's last index keep an earlier run's data.
struct TrajectoryStore {
  static constexpr int kEntries = search::kStoreEntries;  // indices 0..250 001
  std::array<PointVector, kEntries> points;               // every method
  std::array<PointVector, kEntries> gradients;            // the gradient methods: the gradient at points[k]
  std::array<long double, kEntries> values;               // the zero-order methods: the objective at points[k]
};

// The process-wide store, allocated once (zero-filled, about 68 MB).
TrajectoryStore& Trajectory();

// Fixed-point formats of the log numbers, by the item index i of the
// accuracy list: i + 1 decimals.
inline constexpr std::array<std::string_view, 12> AccuracyFormats = {
    "0.0",       "0.00",       "0.000",       "0.0000",       "0.00000",       "0.000000",
    "0.0000000", "0.00000000", "0.000000000", "0.0000000000", "0.00000000000", "0.000000000000"};
inline constexpr int kDefaultAccuracyIndex = 5;  // "1.0E-6"

// Items of the method list; 1, 2, 4 and 5 are methods, 0 and 3 group headers.
inline constexpr std::array<std::string_view, 6> kMethodItems = {
    "» » » градиентные методы « « «",      "Простейший градиентный метод", "Метод наискорейшего спуска",
    "» » » методы нулевого порядка « « «", "Метод слепого поиска",         "Симплексный метод оптимизации"};
inline constexpr int kSimplestGradientItem = 1;
inline constexpr int kSteepestDescentItem = 2;
inline constexpr int kBlindSearchItem = 4;
inline constexpr int kSimplexItem = 5;

// The accuracy list's item text: "1.0E-1" for item 0 .. "1.0E-12" for item 11.
std::string AccuracyItemText(int index);

// The settings at program start: step 0.2, accuracy 1.0E-6 with
// "0.000000", limit 10 000, no variables yet.
SearchSettings InitialSettings();

// step := the text as a number ("." decimals); raises EConvertError.
void SetStep(SearchSettings& settings, std::string_view stepText);

// accuracy := 10^-(i+1), an integer power of ten in extended precision, and
// numberFormat := AccuracyFormats[i]. An index outside 0..11 is taken as 5.
void SetAccuracy(SearchSettings& settings, int index);

// "x1".."xn", the evaluator's variable list for n variables.
std::vector<std::string> VariableNames(int count);

}  // namespace veltrane::minimizer
