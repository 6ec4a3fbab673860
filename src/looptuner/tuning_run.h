// SPDX-License-Identifier: GPL-3.0-or-later
// Tunivar's run sequence and what its methods (looptuner/tunivar_methods.h)
// work on, without the window: what a press of the calculate button does
// between reading the input page and the last log line. The window and
// tunivar-cli both run it.
#pragma once

#include <string>
#include <vector>

#include "looptuner/toolbox.h"
#include "looptuner/tuning.h"
#include "looptuner/tunivar_inputs.h"
#include "looptuner/tunivar_methods.h"
#include "shell/run/run_host.h"
#include "shell/run/run_sequence.h"
#include "shell/search/search_host.h"
#include "shell/search/zero_order.h"

namespace veltrane::looptuner {

// The run data one search works on.
struct TuningRunData {
  TuningTask& task;
  SearchSettings& settings;
  RunState& state;
  TrajectoryStore& store;
};

// The criterion of the task's loop, built with `loop`, at the setting
// (Kp, Tp) as the methods evaluate it: the two values reach the loop in
// double. Raises the loop's faults and its capacity error.
long double SettingCriterion(const TuningTask& task, const LoopSettings& loop, const long double* setting);

inline constexpr run::RunTexts kRunTexts{
    "УВАГА! Виконання було перервано. Результат обчислень неостаточний.",
    "Критерій зупинки досягнуто.",
    "Критерій зупинки НЕ досягнуто. Спробуйте змінити крок, зменшити точність, або збільшити max кількість "
    "ітерацій.",
    "Час виконання: ",
};

// The header lines: the plant's three texts as typed (the second begins
// with a Latin T), an empty line, the method's name (empty with no item
// selected), an empty line.
std::vector<std::string> HeaderLines(const InputPage& page);

// One run of `page`: the task and the step are read first (a conversion
// error propagates before anything else changes), then the sequence of
// shell/run with Tunivar's header and the function of the item's entry in
// kMethodList (the blind search for no item or one outside the list). The
// window's own steps lie in its host's hooks: BeginRun the disabled page,
// menus and plot controls, the progress bar's range and the caption
// "Припинити"; AfterHeader the stale notices, the hidden read-out and, on a
// narrow window, the hidden plot buttons; BeforeMethod the log's update
// batch and the progress display; EndRun the idle controls; AfterVerdict
// the transient responses.
run::RunOutcome RunTuning(const TuningRunData& run, const InputPage& page, run::RunHost& host);

}  // namespace veltrane::looptuner
