#include "looptuner/tuning_run.h"

#include "looptuner/toolbox.h"
#include "shell/core/fpfault.h"
#include "shell/core/rng.h"

namespace veltrane::looptuner {
namespace {

using MethodFunction = search::MethodEnd (*)(const search::ZeroOrderRun&);

// The contract both methods share with the driver.
search::MethodEnd RunMethod(MethodFunction method, const TuningRunData& run, search::SearchHost& host) {
  // The period and exponent of this run, fixed for all its loops, whatever
  // is drawn meanwhile.
  const LoopSettings loop{run.task.dT, run.task.Alfa};
  SimulationSettings() = loop;
  const TuningTask task = run.task;
  run.settings.variableCount = 2;
  run.store.SetPoint(0, task.Kp, task.Tp);

  // The trial setting reaches the loop in double; a coordinate beyond the
  // double range overflows there.
  auto criterion = [task, loop](const long double* setting) {
    const double Kp = FpChecked([&] { return static_cast<double>(setting[0]); });
    const double Tp = FpChecked([&] { return static_cast<double>(setting[1]); });
    return QualityCriterion(task.Kobj, task.Tobj, task.Delay, Kp, Tp, task.StopTime, task.Z, task.V, loop);
  };
  const search::ZeroOrderRun zeroOrder{run.store.View(), criterion, run.settings, run.state, host, search::kTunivarLog};
  const search::MethodEnd end = method(zeroOrder);
  if (end == search::MethodEnd::kByIterationChecks) {
    // Every logged setting has been evaluated, so it fits in double.
    const int k = run.state.currentIteration;
    run.task.KpOpt = static_cast<double>(run.store.Kp(k));
    run.task.TpOpt = static_cast<double>(run.store.Tp(k));
  }
  return end;
}

}  // namespace

search::MethodEnd RunBlindSearch(const TuningRunData& run, search::SearchHost& host) {
  return RunMethod(&search::RunBlindSearch, run, host);
}

search::MethodEnd RunSimplex(const TuningRunData& run, search::SearchHost& host) {
  return RunMethod(&search::RunSimplex, run, host);
}

std::string_view MethodName(int item) {
  if (item == 0) return "Метод сліпого пошуку";
  if (item == 1) return "Симплексний метод оптимізації";
  return "";
}

std::uint32_t TuningHost::Ticks() { return TickCount(); }

Verdict RunTuning(const TuningRunData& run, const RunInputs& inputs, TuningHost& host) {
  RunState& state = run.state;
  // 3. Everything typed is converted before anything else changes.
  ReadTask(inputs.task, run.task);
  SetStep(inputs.step, run.settings);
  // 4.
  host.BeginRun();
  // 5. The header copies the texts as typed. "Tоб=" has a Latin T.
  host.ClearLog();
  host.AppendLine("Коб=" + inputs.task.Kobj);
  host.AppendLine("Tоб=" + inputs.task.Tobj);
  host.AppendLine("Запізнювання=" + inputs.task.Delay);
  host.AppendLine("");
  host.AppendLine(MethodName(inputs.method));
  host.AppendLine("");
  // 6, 7.
  state.abortRequested = false;
  state.running = true;
  state.criterionReached = false;
  host.AfterHeader();
  // 8.
  host.ProcessEvents();
  // 9.
  state.iterationsAtLastTick = 0;
  state.startTicks = host.Ticks();
  run.settings.variableCount = 2;
  host.BeforeMethod();
  // 10. Any item but the simplex runs the blind search.
  const search::MethodEnd end = inputs.method == 1 ? RunSimplex(run, host) : RunBlindSearch(run, host);
  // 11.
  state.running = false;
  host.EndRun();
  // 12. A failed method gets the third line, or the first if a stop was asked.
  Verdict verdict = Verdict::kCriterionNotReached;
  if (state.abortRequested) {
    verdict = Verdict::kAborted;
  } else if (state.criterionReached && end != search::MethodEnd::kFailed) {
    verdict = Verdict::kCriterionReached;
  }
  host.AppendLine("");
  host.AppendLine(verdict == Verdict::kAborted            ? kAbortedLine
                  : verdict == Verdict::kCriterionReached ? kReachedLine
                                                          : kNotReachedLine);
  host.AppendLine("");
  // 13.
  host.AfterVerdict();
  // 14. An unsigned difference survives the tick count's wrap.
  const std::uint32_t elapsed = host.Ticks() - state.startTicks;
  host.AppendLine("Час виконання: " + std::to_string(elapsed) + " мсек.");
  return verdict;
}

}  // namespace veltrane::looptuner
