// What both command-line tools share: their exit statuses, the form of a
// usage error, the option values they read alike, the generator's seed, the
// host that prints a run's log line by line as the run makes it, and the
// export of the run's iterations.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "shell/run/run_host.h"
#include "shell/store/iteration_table.h"

namespace veltrane::cli {

inline constexpr int kSuccess = 0;
inline constexpr int kFailure = 1;   // a fault of the computation, or a run whose criterion was not reached
inline constexpr int kBadInput = 2;  // wrong usage, or an input the program refuses

// A usage error naming the option and its value:
// "--accuracy: 'x' is not an item number from 0 to 7".
std::string OptionError(std::string_view option, std::string_view value, std::string_view expected);

// A decimal integer from `lowest` to `highest`, or nothing.
std::optional<int> IntegerIn(std::string_view text, int lowest, int highest);
// --seed: a generator state, a decimal integer from 0 to 4294967295.
std::optional<std::uint32_t> ParseSeed(std::string_view text);
inline constexpr std::string_view kSeedExpected = "a generator state from 0 to 4294967295";
// A given seed sets the generator's state; without one the clock seeds it,
// as the windows do.
void SeedGenerator(std::optional<std::uint32_t> seed);

// `--help` or `--version` as the only argument: the usage text, or the
// program's name and version, on standard output, and status 0 (or 1 when
// standard output cannot be written). Nothing for any other arguments.
std::optional<int> HelpOrVersion(int argc, char** argv, std::string_view program, std::string_view usage);

// The message for a data file named on the command line that cannot be read.
std::string CannotReadDataFile(std::string_view path, std::string_view reason);

// `line` and a line feed.
void PrintLine(std::FILE* stream, std::string_view line);

// The exit status of a command whose result went to standard output:
// `status`, unless the output could not be written all (a full disk, a
// file-size limit), which is told on standard error and ends with 1.
int OutputWritten(int status);

// --export: the run's iteration table into the file at `path`, replaced all
// or nothing. False, with the reason on standard error, when the file
// cannot be written or there is no table (no method ran).
bool ExportTable(const std::string& path, const std::optional<store::IterationTable>& table);

// The run's host on a command line: every line goes to standard output as
// it is made, so the log is never held in memory; there are no events.
class PrintingHost : public run::RunHost {
 public:
  explicit PrintingHost(bool pointChange = false) : pointChange_(pointChange) {}
  void AppendLine(std::string_view line) override;
  void ProcessEvents() override {}
  bool PointChangeCriterion() override { return pointChange_; }

 private:
  bool pointChange_;
};

}  // namespace veltrane::cli
