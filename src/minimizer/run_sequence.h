// The run of btnCalcClick without its widgets: reading the start point,
// the header of the log, the state resets, the method by its item index,
// the verdict and the run time. The window and optimor-cli both run it.
//
// The window's btnCalcClick, with the calls of this module where they lie:
//   1. If running: abortRequested := true and return.
//   2. ReadInitialPoint(request, store.points[0]) and then CheckStep(request.stepText):
//      on an error message, show it in the error box and return (nothing
//      else has changed; the window stays idle).
//   3.-6. Formula history, disable tsData/tsGraph, pbProgress max/position,
//      disable miSettings, caption "Прервать".
//   7. Clear the log; BeginRun(request, context) writes the header and makes
//      the resets of step 9 (abortRequested, running, criterionReached).
//   8. Disable sbDrawGraph and sbZoomGraph.
//  10. Hide lblX1, lblX2.
//  11. Let events run once (host.ProcessEvents()).
//  12. Begin the log's update batch.
//  13. StartClock(request, context): iterationsAtLastTick, startTicks,
//      variableCount, step (from the request's checked step text).
//  14. ShowProgress(true) unless the plot page is active.
//  15. drawable := RunMethod(request.methodIndex, context); enable
//      sbDrawGraph when drawable.
//  16. Caption "Рассчитать", enable miSettings/tsData/tsGraph, ShowProgress(false).
//  17.-18. FinishRun(context): running := false, the verdict, the run time.
//  19.-23. Scroll, end the batch, enable miCopyX, switch page, plotStale :=
//      true and redraw, offer to save.
// RunWithoutWindow makes the non-widget steps in this order.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "minimizer/methods.h"

namespace veltrane::minimizer {

// The inputs of a run as the input page holds them, texts as typed.
struct RunRequest {
  int methodIndex = kSimplestGradientItem;                      // item index of cbMethod
  std::string methodText{kMethodItems[kSimplestGradientItem]};  // its text, the header's first line
  std::string formulaText = "x1^2+x2^2";                        // text of cbFunction (ceFunction was set from it)
  int variableCount = 2;                                        // seXCount, 1..8
  std::vector<std::string> startTexts{"0", "0"};  // sgInitX column 1, rows 0..n-1; a missing row reads as ""
  std::string stepText = "0.1";                   // text of cbStep
  std::string accuracyText = "1.0E-6";            // text of cbAccuracy (the accuracy itself is set by SetAccuracy)
};

// The verdict line of a run.
enum class Verdict { kAborted, kCriterionReached, kNotReached };
inline constexpr std::string_view kAbortedVerdict =
    "ВНИМАНИЕ! Выполнение было прервано. Результат вычислений неокончательный.";
inline constexpr std::string_view kCriterionReachedVerdict = "Критерий останова достигнут.";
inline constexpr std::string_view kNotReachedVerdict =
    "Критерий останова НЕ достигнут. Попробуйте поменять шаг, уменьшить точность либо увеличить max количество "
    "итераций.";

// Parses start value i into start[i] for each row; at the first text that
// is not a number returns "Ошибка! Вы ввели недопустимое значение переменной
// "x<i+1>"" (the rows before it are already stored).
std::optional<std::string> ReadInitialPoint(const RunRequest& request, PointVector& start);

// The conversion error's message when the step text is not a number. Checked
// before anything changes, so that a bad step never starts a run.
std::optional<std::string> CheckStep(std::string_view stepText);

// Step 7's header lines and step 9's resets.
void BeginRun(const RunRequest& request, RunContext& context);

// Step 13: the progress counters, the start time, n and the step.
void StartClock(const RunRequest& request, RunContext& context);

// Step 15: the method of item 1, 2, 4 or 5; any other index runs nothing.
// True when a method completed normally (the plot may be drawn).
bool RunMethod(int methodIndex, RunContext& context);

// Steps 16 to 18 without widgets: running := false, an empty line and the
// verdict, an empty line and "Время выполнения: " + ms + " мсек.".
Verdict FinishRun(RunContext& context);

struct RunResult {
  std::optional<std::string> inputError;  // set when the run did not start
  bool drawable = false;                  // a method completed normally
  Verdict verdict = Verdict::kNotReached;
};

// The whole sequence for a host that is not a window.
RunResult RunWithoutWindow(const RunRequest& request, RunContext& context);

}  // namespace veltrane::minimizer
