// SPDX-License-Identifier: GPL-3.0-or-later
// Both methods end within their iteration limit on tasks whose best setting
// lies far from the origin: time constants of 1E15 or 1E300 units push Tp
// that far, a plant gain of 1E-15 or 1E-300 pushes Kp.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "looptuner/tuning_run.h"
#include "shell/core/rng.h"

namespace veltrane::looptuner {
namespace {

// The default task with every time multiplied by 10^scale and the gain
// divided by the given text's number, so that the best setting scales with it.
TaskTexts ScaledTask(const std::string& scale, const std::string& Kobj, const std::string& Kp) {
  TaskTexts texts;
  texts.Kobj = Kobj;
  texts.Tobj = "1.45E" + std::to_string(std::stoi(scale) + 2);
  texts.Delay = "1.5E" + std::to_string(std::stoi(scale) + 1);
  texts.dT = "5E" + std::to_string(std::stoi(scale) - 1);
  texts.StopTime = "3E" + std::to_string(std::stoi(scale) + 2);
  texts.Kp = Kp;
  texts.Tp = "1E" + std::to_string(std::stoi(scale) + 2);
  return texts;
}

// Keeps the last line, which names an error if one ended the run early.
class LastLineHost : public run::RunHost {
 public:
  std::string lastIterationLine;
  void AppendLine(std::string_view line) override {
    if (line.rfind("k=", 0) == 0 || line.rfind("ПОМИЛКА", 0) == 0) lastIterationLine = line;
  }
  void ProcessEvents() override {}
};

TEST(TuningTermination, BothMethodsEndOnFarSettings) {
  struct Case {
    const char* name;
    const char* scale;  // decimal exponent of the times
    const char* Kobj;
    const char* Kp;  // the start, near the best gain for Kobj
    const char* step;
    int accuracyItem;
  };
  const Case cases[] = {
      {"Kp 4E15, Tp 1E17, step 1", "15", "1.23E-15", "4.5E15", "1", 2},
      {"Kp 4E15, Tp 1E17, step 1, finest accuracy", "15", "1.23E-15", "4.5E15", "1", 7},
      {"Kp -4E15, Tp 1E17", "15", "-1.23E-15", "-4.5E15", "1", 7},
      {"Kp 4E15, Tp 1E302", "300", "1.23E-15", "4.5E15", "10", 7},
      {"Kp 4E300, Tp 1E302", "300", "1.23E-300", "4.5E300", "10", 7},
      {"Kp -4E300, Tp 1E17", "15", "-1.23E-300", "-4.5E300", "1", 7},
  };
  for (const Case& c : cases) {
    for (int method : {0, 1}) {
      SCOPED_TRACE(std::string(c.name) + ", " + std::string(run::ItemText(kMethodItems, method)));
      TuningTask task;
      SearchSettings settings = TunivarSearchSettings();
      run::SetAccuracy(settings, kAccuracyList, c.accuracyItem);
      RunState state;
      auto store = std::make_unique<TrajectoryStore>();
      LastLineHost host;
      InputPage page;
      page.task = ScaledTask(c.scale, c.Kobj, c.Kp);
      page.step = c.step;
      page.method = method;
      Random::SetState(20240601);
      const run::RunOutcome outcome = RunTuning({task, settings, state, *store}, page, host);
      EXPECT_EQ(outcome.verdict, run::Verdict::kCriterionReached) << host.lastIterationLine;
      EXPECT_LT(state.currentIteration, settings.maxIterations);
    }
  }
}

}  // namespace
}  // namespace veltrane::looptuner
