// tunivar-cli: Tunivar's loop model, engineering rule and searches without
// a window.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "looptuner/toolbox.h"
#include "looptuner/tuning.h"
#include "looptuner/tuning_run.h"
#include "options.h"
#include "shell/core/errors.h"
#include "shell/core/file_size_signal.h"
#include "shell/core/numtext.h"
#include "shell/core/rng.h"

namespace veltrane::cli {
namespace {

// Exit statuses.
constexpr int kSuccess = 0;
constexpr int kFailure = 1;  // a fault of the computation, or a run whose criterion was not reached
constexpr int kBadInput = 2;

void PrintLine(FILE* stream, std::string_view line) {
  if (!line.empty()) std::fwrite(line.data(), 1, line.size(), stream);
  std::fputc('\n', stream);
}

// Prints the log as it grows, as the result page shows it.
class PrintingHost : public looptuner::TuningHost {
 public:
  void AppendLine(std::string_view line) override { PrintLine(stdout, line); }
  void ProcessEvents() override {}
};

// The task as the input page would hand it over; false (message printed)
// for a field that is not a number.
bool ReadTaskOrReport(const CliOptions& options, looptuner::TuningTask& task) {
  try {
    looptuner::ReadTask(options.inputs.task, task);
    return true;
  } catch (const EAppError& error) {
    PrintLine(stderr, error.what());
    return false;
  }
}

// Runs `compute`; a fault of the computation is printed and exits with 1.
template <class Compute>
int ReportingFaults(Compute&& compute) {
  try {
    compute();
    return kSuccess;
  } catch (const EAppError& error) {
    PrintLine(stderr, error.what());
    return kFailure;
  }
}

int CriterionCommand(const CliOptions& options) {
  looptuner::TuningTask task;
  if (!ReadTaskOrReport(options, task)) return kBadInput;
  return ReportingFaults([&] {
    const long double I = looptuner::QualityCriterion(task.Kobj, task.Tobj, task.Delay, task.Kp, task.Tp, task.StopTime,
                                                      task.Z, task.V, looptuner::LoopSettings{task.dT, task.Alfa});
    PrintLine(stdout, FormatGeneral(I));
  });
}

int SuggestCommand(const CliOptions& options) {
  looptuner::TuningTask task;
  if (!ReadTaskOrReport(options, task)) return kBadInput;
  looptuner::SearchSettings settings = looptuner::TunivarSearchSettings();
  looptuner::SetAccuracy(options.accuracyItem, settings);
  return ReportingFaults([&] {
    const looptuner::SettingTexts texts = looptuner::SuggestSettingTexts(task, settings);
    PrintLine(stdout, texts.Kp);
    PrintLine(stdout, texts.Tp);
  });
}

int RunCommand(const CliOptions& options) {
  looptuner::TuningTask task;
  looptuner::SearchSettings settings = looptuner::TunivarSearchSettings();
  looptuner::SetAccuracy(options.accuracyItem, settings);
  settings.maxIterations = options.maxIterations;
  looptuner::RunState state;
  if (options.seed) {
    Random::SetState(*options.seed);
  } else {
    Random::SeedFromClock();
  }
  PrintingHost host;
  try {
    const looptuner::Verdict verdict =
        looptuner::RunTuning({task, settings, state, looptuner::ProcessTrajectory()}, options.inputs, host);
    std::fflush(stdout);
    return verdict == looptuner::Verdict::kCriterionReached ? kSuccess : kFailure;
  } catch (const EAppError& error) {
    // Only the input is read before the first line; the methods log their own errors.
    PrintLine(stderr, error.what());
    return kBadInput;
  }
}

}  // namespace
}  // namespace veltrane::cli

int main(int argc, char** argv) {
  veltrane::IgnoreFileSizeSignal();
  using namespace veltrane::cli;
  std::string error;
  std::optional<CliOptions> options = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!options) {
    std::fprintf(stderr, "tunivar-cli: %s\n%s", error.c_str(), UsageText());
    return kBadInput;
  }
  if (!LoadDataFile(*options, error)) {
    std::fprintf(stderr, "tunivar-cli: %s\n", error.c_str());
    return kBadInput;
  }
  if (options->command == "criterion") return CriterionCommand(*options);
  if (options->command == "suggest") return SuggestCommand(*options);
  return RunCommand(*options);
}
