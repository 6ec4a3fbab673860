// SPDX-License-Identifier: GPL-3.0-or-later
#include "command_line/command_line.h"

#include "shell/core/errors.h"
#include "shell/core/rng.h"
#include "shell/core/version.h"

namespace veltrane::cli {

// Printing, message building and exit statuses for a command-line tool. Text goes out through C
// streams, which may hold it in a buffer, so a failed write can stay unnoticed until the flush. A
// command therefore passes its status through OutputWritten last, after everything it prints;
// HelpOrVersion does the same for its own text.
std::optional<int> HelpOrVersion(int argc, char** argv, std::string_view program, std::string_view usage) {
  if (argc != 2) return std::nullopt;
  const std::string_view option = argv[1];
  if (option == "--help") {
    std::fwrite(usage.data(), 1, usage.size(), stdout);
  } else if (option == "--version") {
    PrintLine(stdout, std::string(program) + " " + std::string(ProgramVersion()));
  } else {
    return std::nullopt;
  }
  return OutputWritten(kSuccess);
}

std::string OptionError(std::string_view option, std::string_view value, std::string_view expected) {
  return std::string(option) + ": '" + std::string(value) + "' is not " + std::string(expected);
}

std::string UsageChoices(const ItemWords& words) {
  std::string text;
  for (const ItemWord& word : words) text += (text.empty() ? "" : "|") + word.word;
  return text;
}

std::vector<std::string> SplitAtCommas(const std::string& text) {
  std::vector<std::string> parts;
  std::size_t from = 0;
  for (;;) {
    const std::size_t comma = text.find(',', from);
    // After the last comma `comma` is npos, and substr cuts the oversized count at the end of the
    // text. "a,b" gives "a" from 0 to 1, then "b" from 2. An empty text gives one empty part, not
    // none.
    parts.push_back(text.substr(from, comma - from));
    if (comma == std::string::npos) return parts;
    from = comma + 1;
  }
}

void SeedGenerator(std::optional<std::uint32_t> seed) {
  if (seed) {
    Random::SetState(*seed);
  } else {
    Random::SeedFromClock();
  }
}

std::string CannotReadDataFile(std::string_view path, std::string_view reason) {
  return "Cannot read data file \"" + std::string(path) + "\". " + std::string(reason);
}

void PrintLine(std::FILE* stream, std::string_view line) {
  // An empty view may hold a null pointer, so it never reaches fwrite; the line feed still
  // follows.
  if (!line.empty()) std::fwrite(line.data(), 1, line.size(), stream);
  std::fputc('\n', stream);
}

int OutputWritten(int status) {
  // The flush brings out errors of text still buffered; ferror remembers an earlier write that
  // failed.
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return status;
  PrintLine(stderr, "The output could not be written.");
  return kFailure;
}

bool ExportTable(const std::string& path, const std::optional<store::IterationTable>& table) {
  if (!table) {
    PrintLine(stderr, "--export: no method ran, so there are no iterations to write to '" + path + "'");
    return false;
  }
  try {
    store::SaveIterationTable(path, *table);
    return true;
  } catch (const EAppError& error) {
    PrintLine(stderr, error.what());
    return false;
  }
}

void PrintingHost::AppendLine(std::string_view line) { PrintLine(stdout, line); }

}  // namespace veltrane::cli
