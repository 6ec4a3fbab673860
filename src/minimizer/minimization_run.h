// SPDX-License-Identifier: GPL-3.0-or-later
// Optimor's run without its widgets: what a press of the calculate button
// does from reading the input page to the time line. The window and
// optimor-cli both run it, each through its own RunHost:
//
//   1. The start point (ReadInitialPoint) and the step are read before
//      anything changes; a text that is not a number ends the run here with
//      its message, which the window shows in its error box.
//   2. RunSequence (shell/run) with Optimor's header, the method of the
//      page's item and Optimor's lines for the verdict and the time.
//
// The window's own steps lie in its host's hooks: BeginRun the formula
// history, the disabled pages and menu, the progress bar's range and the
// caption "Прервать"; AfterHeader the plot's buttons and read-out;
// BeforeMethod the log's update batch and the progress display; EndRun the
// idle controls. After the time line it scrolls and closes the log, enables
// miCopyX, switches the page, redraws the plot and offers to save.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "minimizer/method_context.h"
#include "minimizer/optimor_inputs.h"
#include "shell/run/run_host.h"
#include "shell/run/run_sequence.h"

namespace veltrane::minimizer {

inline constexpr run::RunTexts kRunTexts{
    "ВНИМАНИЕ! Выполнение было прервано. Результат вычислений неокончательный.",
    "Критерий останова достигнут.",
    "Критерий останова НЕ достигнут. Попробуйте поменять шаг, уменьшить точность либо увеличить max количество "
    "итераций.",
    "Время выполнения: ",
};

// What a run works on besides its host (RunContext without the host).
struct RunData {
  formula::TFormulaEvaluator& function;             // ceFunction: F of x1..xn
  formula::TFormulaEvaluator& function2;            // ceFunction2: phi'(s) of steepest descent
  formula::TFormulaDifferentiator& differentiator;  // Differentiator
  SearchSettings& settings;
  RunState& state;
  TrajectoryStore& store;
};

struct RunResult {
  std::optional<std::string> inputError;  // set when the run did not start
  run::RunOutcome outcome;                // how it ended, when it started
};

// Parses start value i into start[i] for each of the page's rows; at the
// first text that is not a number returns "Ошибка! Вы ввели недопустимое
// значение переменной "x<i+1>"" (the rows before it are already stored).
std::optional<std::string> ReadInitialPoint(const InputPage& page, PointVector& start);

// The header lines: the method's name, the formula, the start values and
// the step as typed, the accuracy item, an empty line.
std::vector<std::string> HeaderLines(const InputPage& page);

// The function of the item's entry in kMethodList; a group header or an
// item outside the list runs nothing.
std::optional<search::MethodEnd> RunMethod(int item, RunContext& context);

// One run of `page`: the input checks, then the sequence.
RunResult RunMinimization(const RunData& run, const InputPage& page, run::RunHost& host);

}  // namespace veltrane::minimizer
