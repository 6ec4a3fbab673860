// SPDX-License-Identifier: GPL-3.0-or-later
#include "looptuner/tuning_run.h"

#include "looptuner/toolbox.h"
#include "looptuner/tunivar_texts.h"
#include "shell/core/fpfault.h"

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

  auto criterion = [task, loop](const long double* setting) { return SettingCriterion(task, loop, setting); };
  const search::ZeroOrderRun zeroOrder{run.store.View(), criterion, run.settings, run.state, host, kTunivarLogStyle};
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

long double SettingCriterion(const TuningTask& task, const LoopSettings& loop, const long double* setting) {
  // The setting reaches the loop in double; a coordinate beyond the double
  // range overflows there.
  const double Kp = FpChecked([&] { return static_cast<double>(setting[0]); });
  const double Tp = FpChecked([&] { return static_cast<double>(setting[1]); });
  return QualityCriterion(task.Kobj, task.Tobj, task.Delay, Kp, Tp, task.StopTime, task.Z, task.V, loop);
}

search::MethodEnd RunBlindSearch(const TuningRunData& run, search::SearchHost& host) {
  return RunMethod(&search::RunBlindSearch, run, host);
}

search::MethodEnd RunSimplex(const TuningRunData& run, search::SearchHost& host) {
  return RunMethod(&search::RunSimplex, run, host);
}

std::vector<std::string> HeaderLines(const InputPage& page) {
  // The texts are copied as typed. "Tоб=" has a Latin T.
  return {"Коб=" + page.task.Kobj,
          "Tоб=" + page.task.Tobj,
          "Запізнювання=" + page.task.Delay,
          "",
          std::string(run::ItemText(kMethodItems, page.method)),
          ""};
}

run::RunOutcome RunTuning(const TuningRunData& run, const InputPage& page, run::RunHost& host) {
  // Everything typed is converted before anything else changes.
  ReadTask(page.task, run.task);
  run::SetStep(run.settings, page.step);
  const std::vector<std::string> header = HeaderLines(page);
  const MethodEntry& method = MethodOfItem(page.method);
  const run::RunPlan plan{header, 2, [&]() -> std::optional<search::MethodEnd> { return method.run(run, host); }};
  return run::RunSequence(plan, kRunTexts, run.settings, run.state, host);
}

}  // namespace veltrane::looptuner
