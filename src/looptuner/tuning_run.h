// Tunivar's search methods and its run sequence, without the window: what
// a press of the calculate button does between reading the input page and
// the last log line. The window and tunivar-cli both run it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "looptuner/tuning.h"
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

// The two methods. Each copies the task's period and exponent into the
// module settings and builds every loop of its run with them, starts at the
// task's (Kp, Tp), logs one "Kp=/Tp=/I=" line per iteration, and on an end
// through its iteration checks stores the last setting into KpOpt, TpOpt.
// An error is logged as an empty line and "ПОМИЛКА! " + message.
search::MethodEnd RunBlindSearch(const TuningRunData& run, search::SearchHost& host);
search::MethodEnd RunSimplex(const TuningRunData& run, search::SearchHost& host);

// The method list: 0 "Метод сліпого пошуку", 1 "Симплексний метод
// оптимізації". Any other item runs the blind search; its name is empty, as
// a list with no item selected shows nothing.
std::string_view MethodName(int item);

// What the calculate button reads from the input page besides the task.
struct RunInputs {
  TaskTexts task;
  std::string step = "10";
  int method = 0;
};

// The window's part of a run. Every hook has a default that does nothing,
// which is all the command-line tool and the tests need.
class TuningHost : public search::SearchHost {
 public:
  // Input read: disable the input page, menus and plot controls.
  virtual void BeginRun() {}
  // The log is cleared before the header.
  virtual void ClearLog() {}
  // Header written and run flags set: mark the plots stale, hide the read-out.
  virtual void AfterHeader() {}
  // After the one event pass: open the log's update bracket, show progress.
  virtual void BeforeMethod() {}
  // The method returned and `running` is cleared: restore the idle controls.
  virtual void EndRun() {}
  // Verdict written: draw the transient responses. An exception from here
  // leaves the run without its time line.
  virtual void AfterVerdict() {}
  // The millisecond tick count the run time is measured with.
  virtual std::uint32_t Ticks();
};

enum class Verdict { kAborted, kCriterionReached, kCriterionNotReached };

inline constexpr std::string_view kAbortedLine = "УВАГА! Виконання було перервано. Результат обчислень неостаточний.";
inline constexpr std::string_view kReachedLine = "Критерій зупинки досягнуто.";
inline constexpr std::string_view kNotReachedLine =
    "Критерій зупинки НЕ досягнуто. Спробуйте змінити крок, зменшити точність, або збільшити max кількість "
    "ітерацій.";

// One run: reads the task and the step (a conversion error propagates before
// anything else changes), writes the header, runs the method, writes the
// verdict and "Час виконання: " + ms + " мсек.". Returns the verdict.
Verdict RunTuning(const TuningRunData& run, const RunInputs& inputs, TuningHost& host);

}  // namespace veltrane::looptuner
