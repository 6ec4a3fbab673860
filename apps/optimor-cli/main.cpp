// optimor-cli: the formula engine and the search methods without a window.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "command_line/command_line.h"
#include "commands.h"
#include "shell/core/file_size_signal.h"

namespace veltrane::cli {

const std::string& UsageText() {
  static const std::string usage =
      "usage:\n"
      "  optimor-cli diff FORMULA VARIABLE       the simplified derivative\n"
      "  optimor-cli eval FORMULA [V1 ... V8]    the value at x1..x8 (missing ones 0)\n"
      "  optimor-cli run [options]               one search; prints the result log\n"
      "  optimor-cli --help | --version          this text, or the version\n"
      "run options:\n"
      "  --formula TEXT  --variables N  --x V1,V2,...  --method " +
      UsageChoices(MethodOptionWords()) +
      "\n"
      "  --step TEXT  --accuracy I  --criterion delta|epsilon  --max-iterations N  --seed N\n"
      "  --data FILE.opn  the inputs from a data file; options beside it override\n"
      "  --export FILE.csv  the iterations as a table: k, x1..xn, F\n";
  return usage;
}

int Usage(std::string_view error) {
  if (!error.empty()) std::fprintf(stderr, "optimor-cli: %.*s\n", static_cast<int>(error.size()), error.data());
  const std::string& usage = UsageText();
  std::fwrite(usage.data(), 1, usage.size(), stderr);
  return kBadInput;
}

}  // namespace veltrane::cli

int main(int argc, char** argv) {
  veltrane::IgnoreFileSizeSignal();
  using namespace veltrane::cli;
  if (const std::optional<int> status = HelpOrVersion(argc, argv, "optimor-cli", UsageText())) return *status;
  if (argc < 2) return Usage();
  const std::string command = argv[1];
  const std::vector<std::string> args(argv + 2, argv + argc);
  if (command == "diff") return DiffCommand(args);
  if (command == "eval") return EvalCommand(args);
  if (command == "run") return RunCommand(args);
  return Usage();
}
