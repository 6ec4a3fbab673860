// SPDX-License-Identifier: GPL-3.0-or-later
// The subcommands of optimor-cli. Each returns the process exit status:
// 0 success, 1 a failure the command reports, 2 wrong usage or bad input.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "command_line/command_line.h"

namespace veltrane::cli {

int DiffCommand(const std::vector<std::string>& args);
int EvalCommand(const std::vector<std::string>& args);
int RunCommand(const std::vector<std::string>& args);
int CompareCommand(const std::vector<std::string>& args);

// The words --method takes: the items' numbers, then the methods' names.
ItemWords MethodOptionWords();
// The options of run and compare, as the usage text lists them.
std::string RunOptionsUsage();

// Prints `error` (when there is one) after the program's name, then the
// usage text, to standard error, and returns 2.
int Usage(std::string_view error = {});

}  // namespace veltrane::cli
