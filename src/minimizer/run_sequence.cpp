/*
 * Carries a minimisation from typed texts to a logged verdict. The start point and step text are
 * checked first, so bad input returns before the log or the run flags are touched. After that the
 * header is logged, the flags and clock are set, the chosen method works on the shared RunContext,
 * and the verdict is derived from the flags it leaves there. The steps rely on this order, since
 * later ones use what earlier ones checked or reset.
 */
#include "minimizer/run_sequence.h"

#include <algorithm>

#include "shell/core/errors.h"
#include "shell/core/numtext.h"
#include "shell/core/rng.h"

namespace veltrane::minimizer {
namespace {

// Keeps row indices inside the eight slots of a PointVector: a count of 0 becomes 1 and 12 becomes
// 8.
int ClampedVariableCount(const RunRequest& request) { return std::clamp(request.variableCount, 1, 8); }

// The fallback is static because a reference is returned; a reference to a local string would
// dangle. The row must not be negative.
const std::string& StartText(const RunRequest& request, int row) {
  static const std::string missing;
  return row < static_cast<int>(request.startTexts.size()) ? request.startTexts[row] : missing;
}

}  // namespace

// Slots past the clamped count are not written, so they keep what the point held before, possibly
// an earlier run's values.
std::optional<std::string> ReadInitialPoint(const RunRequest& request, PointVector& start) {
  const int rows = ClampedVariableCount(request);
  for (int row = 0; row < rows; ++row) {
    const std::optional<long double> value = TryParseFloat(StartText(request, row));
    if (!value) return "Ошибка! Вы ввели недопустимое значение переменной \"x" + std::to_string(row + 1) + "\"";
    start[row] = *value;
  }
  return std::nullopt;
}

std::optional<std::string> CheckStep(std::string_view stepText) {
  try {
    // Parsed only for its exception; the number is dropped and StartClock parses the text again.
    ParseFloat(stepText);
  } catch (const EConvertError& error) {
    return error.what();
  }
  return std::nullopt;
}

// Logs the start values and the step as typed, not as parsed, so the header shows the user's own
// spelling.
void BeginRun(const RunRequest& request, RunContext& context) {
  search::SearchHost& host = context.host;
  // 7.
  host.AppendLine(request.methodText);
  host.AppendLine("Уравнение: F(x)=" + request.formulaText);
  for (int i = 1; i <= ClampedVariableCount(request); ++i) {
    host.AppendLine("x" + std::to_string(i) + "=" + StartText(request, i - 1));
  }
  host.AppendLine("Шаг поиска: " + request.stepText);
  host.AppendLine("Точность: " + request.accuracyText);
  host.AppendLine("");
  // 9.
  context.state.abortRequested = false;
  // The stop request is cleared before the caller lets events run, and StartClock does not clear
  // it again, so a stop asked for during those events still counts.
  context.state.running = true;
  context.state.criterionReached = false;
}

// Needs a step text that CheckStep accepted: SetStep raises on a bad one, and by now running is
// already true.
void StartClock(const RunRequest& request, RunContext& context) {
  context.state.iterationsAtLastTick = 0;
  context.state.startTicks = TickCount();
  context.settings.variableCount = ClampedVariableCount(request);
  SetStep(context.settings, request.stepText);
}

bool RunMethod(int methodIndex, RunContext& context) {
  // The cases are list rows with headers counted, which is why 3 is skipped between steepest
  // descent and blind search.
  switch (methodIndex) {
    case kSimplestGradientItem:
      return search::CompletedNormally(RunSimplestGradient(context));
    case kSteepestDescentItem:
      return search::CompletedNormally(RunSteepestDescent(context));
    case kBlindSearchItem:
      return search::CompletedNormally(RunBlindSearch(context));
    case kSimplexItem:
      return search::CompletedNormally(RunSimplex(context));
    default:
      return false;  // a group header: nothing runs
  }
}

// Reads the flags the method left in the state, so it must follow RunMethod and precede the next
// BeginRun.
Verdict FinishRun(RunContext& context) {
  RunState& state = context.state;
  search::SearchHost& host = context.host;
  // 16.
  state.running = false;
  // 17. The stop request wins over a criterion met in the same iteration.
  const Verdict verdict = state.abortRequested     ? Verdict::kAborted
                          : state.criterionReached ? Verdict::kCriterionReached
                                                   : Verdict::kNotReached;
  host.AppendLine("");
  host.AppendLine(verdict == Verdict::kAborted            ? kAbortedVerdict
                  : verdict == Verdict::kCriterionReached ? kCriterionReachedVerdict
                                                          : kNotReachedVerdict);
  // 18. The tick count wraps: the difference is taken modulo 2^32.
  const std::uint32_t elapsed = TickCount() - state.startTicks;
  host.AppendLine("");
  // Unsigned subtraction keeps the time right across one wrap: a start at 4294967290 and an end at
  // 10 give 16.
  host.AppendLine("Время выполнения: " + std::to_string(elapsed) + " мсек.");
  return verdict;
}

// On an input error the result keeps its defaults, drawable false and kNotReached, so callers
// should test inputError first. A header item still gets the full log, with a verdict but nothing
// drawable.
RunResult RunWithoutWindow(const RunRequest& request, RunContext& context) {
  RunResult result;
  // 2.
  result.inputError = ReadInitialPoint(request, context.store.points[0]);
  // The step is checked only when the point was read, so the first error is the one reported.
  if (!result.inputError) result.inputError = CheckStep(request.stepText);
  if (result.inputError) return result;
  // 7., 9.
  BeginRun(request, context);
  // 11.
  context.host.ProcessEvents();
  // 13.
  StartClock(request, context);
  // 15.
  result.drawable = RunMethod(request.methodIndex, context);
  // 16.-18.
  result.verdict = FinishRun(context);
  return result;
}

}  // namespace veltrane::minimizer
