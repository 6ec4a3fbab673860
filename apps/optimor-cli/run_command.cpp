// Placeholder until the command is built.
#include <cstdio>

#include "commands.h"

namespace veltrane::cli {
int RunCommand(const std::vector<std::string>&) { std::fputs("run: not built yet\n", stderr); return 2; }
}  // namespace veltrane::cli
