// run: one search without a window; prints the result log as the result
// page shows it (UTF-8), so reference logs can be made and checked.
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "commands.h"
#include "formula/formula_differentiator.h"
#include "formula/formula_evaluator.h"
#include "minimizer/run_sequence.h"
#include "shell/core/numtext.h"
#include "shell/core/rng.h"
#include "shell/store/file_io.h"
#include "shell/store/ini_document.h"
#include "shell/store/optimor_store.h"

namespace veltrane::cli {
namespace {

using namespace veltrane::minimizer;

// The inputs of one run, each with the program's default.
struct RunOptions {
  std::string formula = "x1^2+x2^2";
  int variableCount = 2;
  std::vector<std::string> startTexts;      // as typed; missing ones are "0"
  int methodIndex = kSimplestGradientItem;  // -1: none selected (a data file can leave it so)
  std::string stepText = "0.1";
  int accuracyIndex = kDefaultAccuracyIndex;
  bool pointChangeCriterion = false;
  int maxIterations = 10000;
  std::optional<std::uint32_t> seed;  // without it the clock seeds the generator
};

std::optional<int> IntegerIn(const std::string& text, int lowest, int highest) {
  const std::optional<std::int32_t> value = TryParseInteger(text);
  if (!value || *value < lowest || *value > highest) return std::nullopt;
  return *value;
}

std::optional<std::uint32_t> Seed(const std::string& text) {
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value > UINT32_MAX) return std::nullopt;
  return static_cast<std::uint32_t>(value);
}

std::optional<int> MethodIndex(const std::string& text) {
  if (text == "1" || text == "gradient") return kSimplestGradientItem;
  if (text == "2" || text == "steepest") return kSteepestDescentItem;
  if (text == "4" || text == "blind") return kBlindSearchItem;
  if (text == "5" || text == "simplex") return kSimplexItem;
  return std::nullopt;
}

std::vector<std::string> SplitAtCommas(const std::string& text) {
  std::vector<std::string> parts;
  std::size_t from = 0;
  for (;;) {
    const std::size_t comma = text.find(',', from);
    parts.push_back(text.substr(from, comma - from));
    if (comma == std::string::npos) return parts;
    from = comma + 1;
  }
}

// The method list after a change of its index: a group header passes the
// selection on to the method below it, as the window's list does.
int SelectableMethod(int index) {
  return index == kSimplestGradientItem - 1 || index == kBlindSearchItem - 1 ? index + 1 : index;
}

// The inputs a data file holds replace those of `options` whose option was
// not given. `options` holds the defaults or the given values; the file's
// missing keys fall back to the defaults (the current choice for the method
// and the accuracy) as the window's load command does.
void TakeFromDataFile(const store::OptimorData& loaded, const std::set<std::string>& given, RunOptions& options) {
  const auto keep = [&given](const char* name) { return given.contains(name); };
  if (!keep("--formula")) options.formula = loaded.formula;
  if (!keep("--variables")) options.variableCount = loaded.variableCount;
  if (!keep("--x")) options.startTexts = loaded.startValues;
  if (!keep("--method")) options.methodIndex = SelectableMethod(loaded.method);
  if (!keep("--step")) options.stepText = loaded.step;
  if (!keep("--accuracy")) options.accuracyIndex = loaded.accuracy;
  if (!keep("--criterion")) options.pointChangeCriterion = loaded.pointChange;
}

// Every option of the command, "--name value" each. Wrong usage gives
// nothing; so does a data file that cannot be read, with the reason in
// `fileError`. An option beside --data wins over the file wherever it stands.
std::optional<RunOptions> ParseRunOptions(const std::vector<std::string>& args, std::string& fileError) {
  RunOptions options;
  std::optional<std::string> startList;
  std::optional<std::string> dataFile;
  std::set<std::string> given;
  for (std::size_t i = 0; i < args.size(); i += 2) {
    if (i + 1 >= args.size()) return std::nullopt;
    const std::string& name = args[i];
    const std::string& value = args[i + 1];
    given.insert(name);
    if (name == "--formula") {
      options.formula = value;
    } else if (name == "--variables") {
      const auto n = IntegerIn(value, 1, 8);
      if (!n) return std::nullopt;
      options.variableCount = *n;
    } else if (name == "--x") {
      startList = value;
    } else if (name == "--method") {
      const auto index = MethodIndex(value);
      if (!index) return std::nullopt;
      options.methodIndex = *index;
    } else if (name == "--step") {
      options.stepText = value;
    } else if (name == "--accuracy") {
      const auto index = IntegerIn(value, 0, static_cast<int>(AccuracyFormats.size()) - 1);
      if (!index) return std::nullopt;
      options.accuracyIndex = *index;
    } else if (name == "--criterion") {
      if (value != "delta" && value != "epsilon") return std::nullopt;
      options.pointChangeCriterion = value == "epsilon";
    } else if (name == "--max-iterations") {
      const auto limit = IntegerIn(value, 1, search::kLargestIterationLimit);
      if (!limit) return std::nullopt;
      options.maxIterations = *limit;
    } else if (name == "--seed") {
      options.seed = Seed(value);
      if (!options.seed) return std::nullopt;
    } else if (name == "--data") {
      dataFile = value;
    } else {
      return std::nullopt;
    }
  }
  if (dataFile) {
    // The store reads a missing file as all defaults; a file named on the
    // command line must be there.
    const store::FileRead file = store::ReadWholeFile(*dataFile);
    if (file.status != store::FileRead::Status::kRead) {
      fileError = "Cannot read data file \"" + *dataFile + "\". " + file.reason;
      return std::nullopt;
    }
    const RunOptions defaults;
    store::OptimorData current;
    current.method = defaults.methodIndex;
    current.accuracy = defaults.accuracyIndex;
    TakeFromDataFile(store::ReadOptimorData(store::IniDocument(file.bytes), current), given, options);
  }
  // The start values fill the grid of the chosen size; the rest stay "0".
  if (startList) {
    options.startTexts = SplitAtCommas(*startList);
    if (static_cast<int>(options.startTexts.size()) > options.variableCount) return std::nullopt;
  }
  options.startTexts.resize(options.variableCount, "0");
  return options;
}

int ReportInputError(const std::string& message) {
  std::fprintf(stderr, "%s\n", message.c_str());
  return 2;
}

}  // namespace

int RunCommand(const std::vector<std::string>& args) {
  std::string fileError;
  const std::optional<RunOptions> options = ParseRunOptions(args, fileError);
  if (!fileError.empty()) return ReportInputError(fileError);
  if (!options) return Usage();

  // The objective as the input page sets it: variables x1..xn, then the formula.
  formula::TFormulaEvaluator function;
  bool formulaRejected = false;
  function.SetRejectHandler([&formulaRejected](const std::string&) { formulaRejected = true; });
  function.SetVariables(VariableNames(options->variableCount));
  function.SetFormula(options->formula);
  if (formulaRejected || !function.IsValid()) return ReportInputError("Ошибка в формуле!");
  formula::TFormulaEvaluator function2;
  function2.SetVariables({"s"});
  formula::TFormulaDifferentiator differentiator;

  SearchSettings settings = InitialSettings();
  SetAccuracy(settings, options->accuracyIndex);
  settings.maxIterations = options->maxIterations;
  RunState state;
  search::BufferHost host;
  host.pointChange = options->pointChangeCriterion;
  if (options->seed) {
    Random::SetState(*options->seed);
  } else {
    Random::SeedFromClock();
  }

  RunRequest request;
  request.methodIndex = options->methodIndex;
  // With no method selected the list shows no text, and no method runs.
  request.methodText = options->methodIndex < 0 ? "" : std::string(kMethodItems[options->methodIndex]);
  request.formulaText = options->formula;
  request.variableCount = options->variableCount;
  request.startTexts = options->startTexts;
  request.stepText = options->stepText;
  request.accuracyText = AccuracyItemText(options->accuracyIndex);

  RunContext context{function, function2, differentiator, settings, state, Trajectory(), host};
  const RunResult result = RunWithoutWindow(request, context);
  if (result.inputError) return ReportInputError(*result.inputError);

  std::string log;
  for (const std::string& line : host.lines) {
    log += line;
    log += '\n';
  }
  std::fwrite(log.data(), 1, log.size(), stdout);
  return result.verdict == Verdict::kCriterionReached ? 0 : 1;
}

}  // namespace veltrane::cli
