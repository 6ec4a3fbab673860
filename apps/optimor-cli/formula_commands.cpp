// Placeholder until the command is built.
#include <cstdio>

#include "commands.h"

namespace veltrane::cli {
int DiffCommand(const std::vector<std::string>&) { std::fputs("diff: not built yet\n", stderr); return 2; }
int EvalCommand(const std::vector<std::string>&) { std::fputs("eval: not built yet\n", stderr); return 2; }
}  // namespace veltrane::cli
