// SPDX-License-Identifier: GPL-3.0-or-later
// tunivar-cli as a script sees it: output, messages and exit statuses.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "looptuner/setting_comparison.h"
#include "looptuner/toolbox.h"
#include "looptuner/tunivar_methods.h"
#include "shell/core/numtext.h"
#include "support/csv_table.h"
#include "support/file_size_limit.h"
#include "support/method_words.h"
#include "support/table_text.h"

namespace veltrane::looptuner {
namespace {

// Runs the real program through the shell and checks what a script would see: exit status,
// standard output and standard error, plus the files it writes. RunCli turns an argument list into
// an Outcome, and the tests compare that either with fixed texts or with values they get by
// calling the core library directly. Tests that need files use a fixture which gives each test its
// own temporary folder and removes it afterwards. Where two runs are compared line by line, the
// log's last line is dropped first, because it holds the elapsed time.
struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

// Binary mode keeps CR LF and other bytes as they are, so comparisons are byte for byte. A file
// that cannot be opened reads as an empty string, which is why tests that care about a file's
// absence check that separately.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Makes one shell word of any argument. Inside single quotes only the quote itself is special, so
// it closes the string, adds an escaped quote and reopens it: it's becomes 'it'\''s'. An empty
// argument becomes '', so it still reaches the program as an argument instead of vanishing; the
// cases with an empty command and an empty --methods depend on that.
std::string Quote(const std::string& arg) {
  std::string quoted = "'";
  for (char c : arg) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// Runs the program once, with each stream sent to its own file so that the two can be checked
// apart. The call blocks until the program ends. If no temporary folder can be made, the default
// Outcome comes back with status -1, which no test expects, so the failure shows up in the
// caller's status check.
Outcome RunCli(const std::vector<std::string>& args) {
  // mkdtemp replaces the X's in place, so this has to be a writable array and not a pointer to a
  // literal.
  char dir[] = "/tmp/tunivar-cli-test-XXXXXX";
  if (mkdtemp(dir) == nullptr) return {};
  const std::string out = std::string(dir) + "/out", err = std::string(dir) + "/err";
  std::string command = Quote(TUNIVAR_CLI);
  for (const std::string& arg : args) command += " " + Quote(arg);
  command += " >" + Quote(out) + " 2>" + Quote(err);
  Outcome outcome;
  const int raw = std::system(command.c_str());
  // system() returns a wait status, not an exit code: an exit with 2 must be unpacked by
  // WEXITSTATUS before it compares equal to 2. Anything but a normal exit becomes -1.
  outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  outcome.out = ReadFile(out);
  outcome.err = ReadFile(err);
  // Both files have to go before rmdir, which removes only an empty folder.
  std::remove(out.c_str());
  std::remove(err.c_str());
  rmdir(dir);
  return outcome;
}

// Splits at LF and drops it. Empty lines inside the text are kept, and the tests' fixed line
// indexes count them; a final newline adds no extra empty line. "a\n\nb\n" gives three entries:
// "a", "" and "b".
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::stringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// One command line that must fail. The arguments leave out the program's name, and the message
// leaves out the final newline, which ExpectFailures adds.
struct FailureCase {
  std::vector<std::string> args;
  std::string message;
};

// Each case exits with `status` and prints its message alone: no log for a
// run that never started.
void ExpectFailures(std::span<const FailureCase> cases, int status) {
  for (const FailureCase& c : cases) {
    std::string trace;
    for (const std::string& arg : c.args) trace += arg + " ";
    SCOPED_TRACE(trace);
    const Outcome o = RunCli(c.args);
    EXPECT_EQ(o.status, status);
    EXPECT_EQ(o.out, "");
    // Full equality, not a prefix: a usage text printed after the message would fail here. Wrong
    // usage, which does print it, is therefore checked by other tests.
    EXPECT_EQ(o.err, c.message + "\n");
  }
}

TEST(TunivarCli, HelpAndVersionPrintOnStandardOutputAndExitWithZero) {
  const Outcome help = RunCli({"--help"});
  EXPECT_EQ(help.status, 0);
  // rfind with position 0 can match only at the very start, so a result of 0 means "begins with"
  // and anything else is npos. The prefix checks below all use this form.
  EXPECT_EQ(help.out.rfind("usage:\n", 0), 0u);
  EXPECT_NE(help.out.find("tunivar-cli --help | --version"), std::string::npos);
  EXPECT_EQ(help.err, "");
  const Outcome version = RunCli({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "tunivar-cli 1.0\n");
  EXPECT_EQ(RunCli({"--version", "--seed", "1"}).status, 2);  // only alone
}

// The usage text as scripts and the manual page know it.
const std::string kUsage =
    "usage:\n"
    "  tunivar-cli criterion [options]   the quality criterion I of the task's Kp, Tp\n"
    "  tunivar-cli suggest [options]     Kp and Tp of the engineering rule, one per line\n"
    "  tunivar-cli run [options]         one search; prints the result log\n"
    "  tunivar-cli compare [options]     each method on the same task; a table\n"
    "  tunivar-cli rules [options]       the start, the tuning rules (and --method's optimum) compared\n"
    "  tunivar-cli --help | --version    this text, or the version\n"
    "options (defaults in brackets; numbers are texts as typed):\n"
    "  --kobj [1.23]  --tobj [145]  --delay [15]  --kp [5.5]  --tp [100]\n"
    "  --alfa [3]  --period [0.5]  --stop-time [300]  --channel setpoint|disturbance [setpoint]\n"
    "  --step [10]  --accuracy 0..7 [2] (1.0E-1 .. 1.0E-8)  --max-iterations [10000]\n"
    "  --method blind|simplex|0|1 [blind]  --seed N (generator state; the clock without it)\n"
    "  --data FILE.tvn (the task, step and accuracy from a data file; options beside it override)\n"
    "  --export FILE.csv (run: the iterations as a table: k, Kp, Tp, I)\n"
    "  --methods [blind,simplex] (compare: the methods, in this order)\n"
    "  --csv FILE.csv (compare, rules: the table also as a file)\n"
    "exit status: run 0 criterion reached, 1 not reached; compare 0 every method reached it, 1 not;\n"
    "  criterion/suggest 0, 1 on a fault; rules 0 printed, 1 no optimum found or the CSV not written;\n"
    "  2 bad input or wrong usage\n";

// Compares the whole text, so any change to the program's usage has to be made in kUsage too.
// After wrong usage, standard error is exactly the error line followed by that same text, and
// standard output stays empty.
TEST(TunivarCli, UsageIsOneTextOnStandardOutputForHelpAndOnStandardErrorForWrongUsage) {
  const Outcome help = RunCli({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out, kUsage);
  const Outcome wrong = RunCli({"criterion", "--gain", "1"});
  EXPECT_EQ(wrong.status, 2);
  EXPECT_EQ(wrong.out, "");
  EXPECT_EQ(wrong.err, "tunivar-cli: --gain: unknown option\n" + kUsage);
}

TEST(TunivarCli, CriterionPrintsTheGeneralForm) {
  const Outcome o = RunCli({"criterion"});
  EXPECT_EQ(o.status, 0);
  // The expected number comes from the core library, called with the defaults listed in the usage.
  // So this checks that the program passes each option to the right parameter and formats the
  // result, not that the criterion itself is right. The pair 1, 0 selects the setpoint channel,
  // and LoopSettings takes the period before alfa.
  EXPECT_EQ(o.out, FormatGeneral(QualityCriterion(1.23, 145, 15, 5.5, 100, 300, 1, 0, LoopSettings{0.5, 3})) + "\n");
  EXPECT_EQ(o.err, "");

  const Outcome disturbance = RunCli({"criterion", "--channel", "disturbance", "--alfa", "0", "--period", "0.1"});
  EXPECT_EQ(disturbance.status, 0);
  // Against the call above, the channel pair turns from 1, 0 to 0, 1 and both loop settings
  // change, which shows that all three options reach the computation.
  EXPECT_EQ(disturbance.out,
            FormatGeneral(QualityCriterion(1.23, 145, 15, 5.5, 100, 300, 0, 1, LoopSettings{0.1, 0})) + "\n");
}

TEST(TunivarCli, ALaterOptionOverridesAnEarlierOne) {
  const Outcome once = RunCli({"criterion", "--kp", "4", "--channel", "disturbance"});
  ASSERT_EQ(once.status, 0);
  EXPECT_EQ(RunCli({"criterion", "--kp", "1", "--channel", "setpoint", "--kp", "4", "--channel", "disturbance"}).out,
            once.out);
  // Shows that the earlier values would have given another result. Without this, the equality
  // above could hold even if these options had no effect.
  EXPECT_NE(RunCli({"criterion", "--kp", "1", "--channel", "setpoint"}).out, once.out);
}

// Accuracy item n prints n + 1 decimals. The default item 2 gives three, so Kp is 5.501; item 7
// gives eight, so the same Kp is 5.50135501. Trailing zeros are kept, as 101.500 shows.
TEST(TunivarCli, SuggestPrintsTheTwoFieldTexts) {
  Outcome o = RunCli({"suggest"});
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.out, "5.501\n101.500\n");
  o = RunCli({"suggest", "--accuracy", "7"});
  EXPECT_EQ(o.out, "5.50135501\n101.50000000\n");
}

TEST(TunivarCli, FaultsOfTheComputationExitWithOne) {
  // These arguments all convert to numbers; it is the computation that fails, hence status 1 and
  // not 2. A zero gain alone is a division by zero, while a zero gain with a zero time constant is
  // reported as an invalid operation. In the last case 300 / 0.001 is 300000 steps, plus one makes
  // the 300001 of the message, above the limit of 250001.
  const FailureCase cases[] = {
      {{"suggest", "--kobj", "0"}, "Floating point division by zero"},
      {{"suggest", "--kobj", "0", "--tobj", "0"}, "Invalid floating point operation"},
      {{"criterion", "--tp", "0"}, "Floating point division by zero"},
      {{"criterion", "--kp", "-1000", "--stop-time", "5000"}, "Floating point overflow"},
      {{"criterion", "--period", "0.001"},
       "Перевищено ємність моделі об'єкта: симуляція до часу 300 з періодом квантування 0.001 потребує 300001 "
       "кроків, а модель вміщує не більше 250001. Зменшіть час симуляції або збільшіть період квантування."},
  };
  ExpectFailures(cases, 1);
}

TEST(TunivarCli, BadInputExitsWithTwoAndTheConversionMessage) {
  // Here the text itself is refused before anything is computed. 1e400 does not fit a double, so
  // it reports the same words as a computed overflow but exits with 2. A decimal comma is refused,
  // and alfa takes whole numbers only. These messages carry neither the program's name nor the
  // usage text.
  const FailureCase cases[] = {
      {{"criterion", "--kobj", "abc"}, "'abc' is not a valid floating point value"},
      {{"suggest", "--alfa", "2.5"}, "'2.5' is not a valid integer value"},
      {{"run", "--tobj", "1,5"}, "'1,5' is not a valid floating point value"},
      {{"run", "--step", "ten"}, "'ten' is not a valid floating point value"},
      {{"run", "--stop-time", "1e400"}, "Floating point overflow"},
  };
  ExpectFailures(cases, 2);
}

TEST(TunivarCli, WrongUsageNamesTheOptionAndItsValueAndExitsWithTwoAndTheUsage) {
  // The error is kept without the "tunivar-cli: " in front and the usage behind; the check in the
  // loop adds the first and looks for the start of the second.
  struct Case {
    std::vector<std::string> args;
    const char* error;
  };
  const Case cases[] = {
      {{}, "no command"},
      {{"tune"}, "tune: unknown command"},
      {{"run", "--accuracy", "8"}, "--accuracy: '8' is not an item number from 0 to 7"},
      {{"run", "--accuracy", "x"}, "--accuracy: 'x' is not an item number from 0 to 7"},
      {{"run", "--method", "2"}, "--method: '2' is not blind, simplex, 0 or 1"},
      {{"run", "--channel", "output"}, "--channel: 'output' is not setpoint or disturbance"},
      {{"run", "--seed", "-1"}, "--seed: '-1' is not a generator state from 0 to 4294967295"},
      {{"run", "--max-iterations", "many"}, "--max-iterations: 'many' is not an integer"},
      {{"run", "--kobj"}, "--kobj: no value"},
      {{"criterion", "--gain", "1"}, "--gain: unknown option"},
      {{"criterion", "--export", "table.csv"}, "--export: only run has iterations to write"},
      {{"run", "--max-iterations", "2147483648"}, "--max-iterations: '2147483648' is not an integer"},
      // The command comes first, then the options in pairs from the left,
      // and the first wrong pair is told: a missing value before an unknown
      // name, the name before its value. --export is refused for
      // criterion and suggest after every pair, before the data file.
      {{""}, ": unknown command"},
      {{"--help", "criterion"}, "--help: unknown command"},
      {{"--seed", "1"}, "--seed: unknown command"},
      {{"criterion", "--gain"}, "--gain: no value"},
      {{"criterion", "task.tvn"}, "task.tvn: no value"},
      {{"run", "--kobj=2"}, "--kobj=2: no value"},
      {{"criterion", "--help"}, "--help: no value"},
      {{"run", "--gain", "1", "--accuracy", "9"}, "--gain: unknown option"},
      {{"run", "--accuracy", "9", "--gain", "1"}, "--accuracy: '9' is not an item number from 0 to 7"},
      {{"run", "--accuracy", "9", "--accuracy", "1"}, "--accuracy: '9' is not an item number from 0 to 7"},
      {{"suggest", "--export", "table.csv", "--gain", "1"}, "--gain: unknown option"},
      {{"suggest", "--export", "table.csv", "--data", "/nonexistent/task.tvn"},
       "--export: only run has iterations to write"},
      {{"run", "--data", "/nonexistent/task.tvn", "--channel", "output"},
       "--channel: 'output' is not setpoint or disturbance"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    const Outcome o = RunCli(c.args);
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.out, "");
    // Compares only up to "usage:", since the full usage text has its own test. The newline before
    // it makes sure that nothing follows the expected error on its line.
    EXPECT_EQ(o.err.rfind("tunivar-cli: " + std::string(c.error) + "\nusage:", 0), 0u) << o.err;
  }
}

TEST(TunivarCli, RunPrintsTheLogAndItsVerdictStatus) {
  // The seed fixes the generator state, which would otherwise come from the clock, so the blind
  // search can be repeated and its verdict relied on.
  const Outcome reached = RunCli({"run", "--seed", "5"});
  EXPECT_EQ(reached.status, 0);
  std::vector<std::string> lines = Lines(reached.out);
  // Guards the fixed indexes below, both from the front and from the back. ASSERT ends the test
  // here, where EXPECT would go on to read past the end.
  ASSERT_GT(lines.size(), 11u);
  // The log's head: three task lines, an empty line, the method's caption at index 4, an empty
  // line, and the start setting as k=0. The start line shows the default Kp, Tp and step, with
  // three decimals for accuracy item 2.
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 7),
            (std::vector<std::string>{"Коб=1.23", "Tоб=145", "Запізнювання=15", "", "Метод сліпого пошуку", "",
                                      "k=0:     Kp=5.500;   Tp=100.000;   h=10.000;   I=655380.344"}));
  EXPECT_EQ(lines[lines.size() - 3], "Критерій зупинки досягнуто.");
  EXPECT_EQ(lines.back().rfind("Час виконання: ", 0), 0u);

  // The same seed repeats the run exactly, up to its time.
  const Outcome again = RunCli({"run", "--seed", "5"});
  std::vector<std::string> repeated = Lines(again.out);
  lines.pop_back();
  repeated.pop_back();
  EXPECT_EQ(repeated, lines);

  // Five iterations are too few for the simplex search to reach its criterion, so the log is
  // complete and well formed but the status is 1.
  const Outcome limited = RunCli({"run", "--method", "simplex", "--max-iterations", "5", "--kp", "5.50"});
  EXPECT_EQ(limited.status, 1);
  lines = Lines(limited.out);
  ASSERT_EQ(lines.size(), 15u);
  EXPECT_EQ(lines[4], "Симплексний метод оптимізації");
  EXPECT_EQ(lines[10].rfind("k=5:     Kp=", 0), 0u);

  // A fault during run is part of the log on standard output, under the seven head lines, unlike
  // criterion and suggest, which print it on standard error. The status is 1 in both.
  const Outcome failed = RunCli({"run", "--tp", "0", "--method", "1"});
  EXPECT_EQ(failed.status, 1);
  EXPECT_EQ(Lines(failed.out)[7], "ПОМИЛКА! Floating point division by zero");
}

// --method takes each method of the table by its name and by its item
// number, and the usage lists exactly those words.
TEST(TunivarCli, EveryMethodOfTheTableRunsByItsNameAndItsNumber) {
  // The words come from the method table itself, so a method added there is tested here without a
  // change, and fails until the usage lists it too.
  const std::vector<testing::MethodWord> words = testing::TableWords(kMethodList);
  EXPECT_EQ(testing::UsageWords(RunCli({"--help"}).out), testing::WordSet(words));
  for (const testing::MethodWord& word : words) {
    SCOPED_TRACE(word.word);
    // Two iterations keep each run short. Such a run may well stop before its criterion, so only
    // the caption in the log is checked and not the status.
    const std::vector<std::string> lines = Lines(RunCli({"run", "--method", word.word, "--max-iterations", "2"}).out);
    ASSERT_GT(lines.size(), 4u);
    EXPECT_EQ(lines[4], word.caption) << "the log's method line";
  }
}

// Each command's result goes to standard output; one nobody could read is
// no success, even where the command itself succeeded.
TEST(TunivarCli, AResultThatCannotBeWrittenIsNoSuccess) {
  char dir[] = "/tmp/tunivar-cli-full-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string err = std::string(dir) + "/err";
  for (const char* command : {"run --seed 5", "criterion", "suggest"}) {
    SCOPED_TRACE(command);
    // Opening /dev/full succeeds but writing to it fails as on a full disk. RunCli cannot be used,
    // because it always sends standard output to a regular file. The command stays unquoted so
    // that the shell splits "run --seed 5" into three arguments. That same run exits with 0 when
    // its output can be written, so the 1 comes from the output alone.
    const int raw = std::system((Quote(TUNIVAR_CLI) + " " + command + " >/dev/full 2>" + Quote(err)).c_str());
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 1);
    EXPECT_EQ(ReadFile(err), "The output could not be written.\n");
  }
  std::remove(err.c_str());
  rmdir(dir);
}

// A data file as Windows writes it: Windows-1251 section name, CR LF, a
// comment and another section the load must pass over.
constexpr char kSection1251[] = "[\xC2\xF5\xB3\xE4\xED\xB3 \xE4\xE0\xED\xB3]\r\n";  // "Вхідні дані"
// Each of the ten values differs from the option's default, so a key that was not read changes the
// result. The Kp=99 under [Other] would show up if the load took keys from the wrong section.
const std::string kWindowsDataFile = std::string("; saved by Tunivar\r\n[Other]\r\nKp=99\r\n") + kSection1251 +
                                     "Kobj=2\r\nTobj=100\r\nDelay=10\r\nKp=3\r\nTp=80\r\nAlfa=2\r\n"
                                     "dT=0.1\r\nStopTime=200\r\nStep=5\r\nAccuracy=3\r\n";
// The options that give the same task.
const std::vector<std::string> kSameAsOptions = {
    "--kobj", "2", "--tobj",   "100", "--delay",     "10",  "--kp",   "3", "--tp",       "80",
    "--alfa", "2", "--period", "0.1", "--stop-time", "200", "--step", "5", "--accuracy", "3"};

// Gives each test a fresh folder and clears it afterwards. Only paths listed in written_ are
// deleted, and rmdir fails on a folder that still holds something. WriteDataFile lists its own
// files; a test that lets the program create a file must add that path itself. Listing a path that
// was never created does no harm.
class TunivarCliData : public ::testing::Test {
 protected:
  void SetUp() override {
    char dir[] = "/tmp/tunivar-cli-data-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    dir_ = dir;
  }
  void TearDown() override {
    for (const std::string& path : written_) std::remove(path.c_str());
    rmdir(dir_.c_str());
  }
  std::string WriteDataFile(const std::string& name, const std::string& bytes) {
    const std::string path = dir_ + "/" + name;
    // Binary mode writes the bytes unchanged, CR LF and Windows-1251 included. The stream is a
    // temporary, so the file is closed and complete at the end of this statement, before any
    // program reads it.
    std::ofstream(path, std::ios::binary) << bytes;
    written_.push_back(path);
    return path;
  }
  // A run's log without its last line, the time it took.
  static std::vector<std::string> LogOfRun(std::vector<std::string> args) {
    // The fixed options go in front because a later option overrides an earlier one, so a test can
    // still replace any of them. With the same seed and method, two logs differ only where their
    // tasks do.
    args.insert(args.begin(), {"run", "--seed", "5", "--method", "simplex"});
    std::vector<std::string> lines = Lines(RunCli(args).out);
    if (!lines.empty()) lines.pop_back();
    return lines;
  }
  // Takes the first list by value and returns the extended copy, so shared lists such as
  // kSameAsOptions stay unchanged.
  static std::vector<std::string> Plus(std::vector<std::string> args, const std::vector<std::string>& more) {
    args.insert(args.end(), more.begin(), more.end());
    return args;
  }

  std::string dir_;
  std::vector<std::string> written_;
};

TEST_F(TunivarCliData, AWindowsDataFileGivesTheTaskOfItsOptions) {
  const std::string file = WriteDataFile("task.tvn", kWindowsDataFile);
  const std::vector<std::string> log = LogOfRun({"--data", file});
  // Two runs that both printed nothing would compare equal, so the log must first be shown to have
  // content.
  ASSERT_GT(log.size(), 7u);
  EXPECT_EQ(log[0], "Коб=2");
  EXPECT_EQ(log, LogOfRun(kSameAsOptions));

  const Outcome criterion = RunCli({"criterion", "--data", file});
  EXPECT_EQ(criterion.status, 0);
  EXPECT_EQ(criterion.out, RunCli(Plus({"criterion"}, kSameAsOptions)).out);
}

TEST_F(TunivarCliData, AnOptionBesideTheFileOverridesItsValueWhereverItStands) {
  const std::string file = WriteDataFile("task.tvn", kWindowsDataFile);
  // The expected log relies on later options winning: --kp 4 and --accuracy 1 replace the 3 and 3
  // that stand earlier in the list.
  const std::vector<std::string> expected = LogOfRun(Plus(kSameAsOptions, {"--kp", "4", "--accuracy", "1"}));
  EXPECT_EQ(LogOfRun({"--kp", "4", "--data", file, "--accuracy", "1"}), expected);
  // Both overrides stand before --data here. If the file's values were applied at the place where
  // --data stands, they would replace them with Kp=3 and accuracy 3.
  EXPECT_EQ(LogOfRun({"--accuracy", "1", "--kp", "4", "--data", file}), expected);
}

TEST_F(TunivarCliData, WhatTheFileLacksKeepsTheOptionsValues) {
  // A file without the section gives nothing: every value is the option's.
  const std::string other = WriteDataFile("other.tvn", "[Other]\r\nKobj=7\r\n");
  // The Kobj=7 under another section must not leak in, so this log has to equal one made from the
  // defaults alone.
  EXPECT_EQ(LogOfRun({"--data", other}), LogOfRun({}));
  EXPECT_EQ(LogOfRun({"--data", other, "--step", "5"}), LogOfRun({"--step", "5"}));
  // A section without Step and Kobj: those two stay the options'.
  const std::string partial = WriteDataFile("partial.tvn", std::string(kSection1251) + "Tobj=100\r\nAccuracy=1\r\n");
  EXPECT_EQ(LogOfRun({"--data", partial, "--step", "0.5"}),
            LogOfRun({"--tobj", "100", "--accuracy", "1", "--step", "0.5"}));
}

TEST_F(TunivarCliData, AnUnreadableFileOrALoadedTextThatIsNoNumberExitsWithTwo) {
  const std::string missing = dir_ + "/missing.tvn";
  const std::string notNumber = WriteDataFile("bad.tvn", std::string(kSection1251) + "Kobj=2\r\nTobj=1,5\r\n");
  const std::string huge = WriteDataFile("huge.tvn", "");
  // Growing the file by its size avoids writing 64 MiB of data. 64 << 20 is 67108864, the limit,
  // and the added byte gives the 67108865 that the message must name.
  std::filesystem::resize_file(huge, (64u << 20) + 1);  // a byte more than a data file may have
  // A file that cannot be read is reported under the program's name, with the reason. A file that
  // loads but holds a text that is no number gives the same bare message as that text typed as an
  // option.
  const FailureCase cases[] = {
      {{"run", "--data", missing}, "tunivar-cli: Cannot read data file \"" + missing + "\". No such file or directory"},
      {{"criterion", "--data", dir_}, "tunivar-cli: Cannot read data file \"" + dir_ + "\". Not a regular file"},
      {{"run", "--data", huge},
       "tunivar-cli: Cannot read data file \"" + huge +
           "\". File of 67108865 bytes is larger than the limit of 67108864 bytes"},
      {{"suggest", "--data", notNumber}, "'1,5' is not a valid floating point value"},
  };
  ExpectFailures(cases, 2);
}

// run --export: the iterations as the windows' export writes them, a file
// only where there is a table and it can be written, and a status that says
// when it could not.
TEST_F(TunivarCliData, ExportWritesTheIterationsOrSaysWhyNot) {
  const std::string table = dir_ + "/table.csv";
  written_.push_back(table);
  // A path below a plain file cannot be created by any user. A folder without write permission
  // would not stop a test that runs as root.
  const std::string plain = WriteDataFile("plain", "");
  struct Case {
    std::vector<std::string> args;
    int status;
    bool logged;       // the run's log is on standard output
    const char* head;  // the file's start; nullptr: no file
    std::string error;
  };
  const Case cases[] = {
      {{"run", "--seed", "7", "--accuracy", "0", "--export", table},
       0,
       true,
       "k,Kp,Tp,I\r\n0,5.5,100,655380.3441770256\r\n1,5.1722393316718466,104.98924572899522,",
       ""},
      // The criterion of the start divides by zero: its field stays empty.
      {{"run", "--tp", "0", "--export", table}, 1, true, "k,Kp,Tp,I\r\n0,5.5,0,\r\n", ""},
      // A folder that is a plain file: the run is logged, the table is not written.
      {{"run", "--seed", "7", "--export", plain + "/table.csv"},
       1,
       true,
       nullptr,
       "Cannot create file \"" + plain + "/table.csv\". Not a directory\n"},
      // A field refused: no run, no table.
      {{"run", "--kobj", "abc", "--export", table}, 2, false, nullptr, "'abc' is not"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.back());
    // Several cases export to the same path. Without this, a table left by an earlier case could
    // pass for the output of one that must write none.
    std::remove(table.c_str());
    const Outcome o = RunCli(c.args);
    EXPECT_EQ(o.status, c.status);
    EXPECT_EQ(o.out.find("Час виконання") != std::string::npos, c.logged);
    EXPECT_EQ(o.err.rfind(c.error, 0), 0u) << o.err;
    const std::string csv = ReadFile(table);
    if (c.head == nullptr) {
      EXPECT_EQ(std::ifstream(table).good(), false);
      continue;
    }
    EXPECT_EQ(csv.rfind(c.head, 0), 0u) << csv.substr(0, 200);
    // A row per stored setting: the start and each iteration line.
    std::size_t iterationLines = 0;
    for (const std::string& line : Lines(o.out)) iterationLines += line.starts_with("k=") ? 1 : 0;
    // One newline for the header and one per row. The start is exported even when its criterion
    // fails, so at least one row is expected: with --tp 0 the file is the header and "0,5.5,0,",
    // two newlines. The count also catches a table cut short after a correct beginning.
    EXPECT_EQ(static_cast<std::size_t>(std::count(csv.begin(), csv.end(), '\n')),
              1 + std::max<std::size_t>(iterationLines, 1));
  }
}

// compare: both methods on the same task, each run as run runs it; the
// table on standard output, its rows in the CSV file.
TEST_F(TunivarCliData, CompareRunsEachMethodAsRunRunsIt) {
  const std::vector<std::string> task = {"--seed", "7", "--accuracy", "1"};
  const std::string series = dir_ + "/series.csv";
  written_.push_back(series);
  const Outcome compared = RunCli(Plus(Plus({"compare"}, task), {"--csv", series}));
  EXPECT_EQ(compared.status, 0) << compared.out;
  EXPECT_EQ(compared.err, "");
  const std::vector<std::string> lines = Lines(compared.out);
  // A heading line and one line per method. The rows below are read as lines[i + 1] because of the
  // heading.
  ASSERT_EQ(lines.size(), 3u) << compared.out;
  EXPECT_EQ(testing::Words(lines[0]),
            (std::vector<std::string>{"method", "verdict", "iterations", "evaluations", "Kp", "Tp", "I", "gap", "ms"}));
  const testing::CsvTable table = testing::ParseCsv(ReadFile(series));
  EXPECT_EQ(table.header,
            (std::vector<std::string>{"method", "verdict", "iterations", "evaluations", "Kp", "Tp", "I", "gap", "ms"}));
  const std::vector<std::string> methods = {"blind", "simplex"};
  ASSERT_EQ(table.rows.size(), methods.size());
  for (std::size_t i = 0; i < methods.size(); ++i) {
    SCOPED_TRACE(methods[i]);
    const std::vector<std::string>& row = table.rows[i];
    EXPECT_EQ(row[0], methods[i]);
    EXPECT_EQ(row[1], "reached");
    const std::vector<std::string> words = testing::Words(lines[i + 1]);
    ASSERT_EQ(words.size(), row.size());
    // Only method, verdict, iterations and evaluations are compared between the printed table and
    // the CSV. The setting and the criterion are checked further down, from the CSV against the
    // single run's export.
    EXPECT_EQ(std::vector<std::string>(words.begin(), words.begin() + 4),
              std::vector<std::string>(row.begin(), row.begin() + 4));
    // The single run's last exported row: its index, setting and criterion.
    const std::string single = dir_ + "/" + methods[i] + ".csv";
    written_.push_back(single);
    // The single run gets the same seed and task options. The rows can match only if compare
    // starts each method from that same state, and not from where the method before it left off.
    EXPECT_EQ(RunCli(Plus(Plus({"run", "--method", methods[i]}, task), {"--export", single})).status, 0);
    const testing::CsvTable iterations = testing::ParseCsv(ReadFile(single));
    ASSERT_FALSE(iterations.rows.empty());
    EXPECT_EQ(row[2], iterations.rows.back()[0]) << "the iterations: k of the last row";
    // Columns 4 to 6 of the comparison are Kp, Tp and I; in the export they follow k as columns 1
    // to 3. Both are compared as text, so the two files must write a number in the same way.
    EXPECT_EQ(std::vector<std::string>(row.begin() + 4, row.begin() + 7),
              std::vector<std::string>(iterations.rows.back().begin() + 1, iterations.rows.back().end()));
  }
  // The gap is measured from the best I, so at least one of the two rows must show 0. Which one is
  // left open.
  EXPECT_TRUE(table.rows[0][7] == "0" || table.rows[1][7] == "0") << "the best I has no gap";
}

TEST_F(TunivarCliData, CompareSaysWhetherEveryMethodReachedItsCriterion) {
  const std::string plain = WriteDataFile("plain", "");
  const std::string names = "blind or simplex, separated by commas";
  struct Case {
    std::vector<std::string> args;
    int status;
    std::vector<std::string> rows;  // each row's method and verdict
    std::string error;              // the start of standard error
  };
  // Status 1 still comes with a table: a method missed its criterion or ended in a fault, or the
  // CSV could not be created. Status 2 means that nothing ran, so those cases expect no rows. The
  // case with only simplex shows that the status depends on the methods asked for and not on the
  // whole method table.
  const Case cases[] = {
      {{"compare", "--max-iterations", "3"}, 1, {"blind not-reached", "simplex not-reached"}, ""},
      // An unstable setting's long simulation overflows: a fault, and the series goes on.
      {{"compare", "--kp", "-5", "--step", "14", "--stop-time", "20000", "--max-iterations", "100", "--seed", "12345"},
       1,
       {"blind fault", "simplex not-reached"},
       ""},
      {{"compare", "--methods", "simplex"}, 0, {"simplex reached"}, ""},
      {{"compare", "--methods", "simplex", "--csv", plain + "/series.csv"},
       1,
       {"simplex reached"},
       "Cannot create file \"" + plain + "/series.csv\". Not a directory\n"},
      {{"compare", "--methods", "annealing"},
       2,
       {},
       "tunivar-cli: --methods: 'annealing' is not a list of " + names + "\nusage:"},
      {{"compare", "--methods", ""}, 2, {}, "tunivar-cli: --methods: '' is not a list of " + names + "\nusage:"},
      {{"compare", "--method", "blind"}, 2, {}, "tunivar-cli: --method: compare takes its methods from --methods\n"},
      {{"compare", "--export", "t.csv"}, 2, {}, "tunivar-cli: --export: only run has iterations to write\n"},
      {{"run", "--methods", "blind"}, 2, {}, "tunivar-cli: --methods: only compare runs several methods\n"},
      {{"criterion", "--csv", "t.csv"}, 2, {}, "tunivar-cli: --csv: only compare and rules write a table\n"},
      {{"compare", "--kobj", "abc"}, 2, {}, "'abc' is not a valid floating point value\n"},
  };
  for (const Case& c : cases) {
    std::string trace;
    for (const std::string& arg : c.args) trace += arg + " ";
    SCOPED_TRACE(trace);
    const Outcome o = RunCli(c.args);
    EXPECT_EQ(o.status, c.status);
    EXPECT_EQ(o.err.rfind(c.error, 0), 0u) << o.err;
    // An empty text is a prefix of everything, so the check above proves nothing when no error is
    // expected. Those cases need this exact comparison.
    if (c.error.empty()) {
      EXPECT_EQ(o.err, "");
    }
    EXPECT_EQ(testing::MethodsAndVerdicts(o.out), c.rows);
  }
}

// rules: the table of the start and the rules as the core makes it, on
// standard output and in the CSV file; with --method the search's optimum,
// the setting that run ends with.
TEST_F(TunivarCliData, RulesPrintsTheTableAndWritesItAsCsv) {
  TuningTask task;
  ReadTask(TaskTexts{}, task);  // the options' defaults are the input page's
  const Outcome plain = RunCli({"rules"});
  EXPECT_EQ(plain.status, 0);
  EXPECT_EQ(plain.err, "");
  // The expected table is made by the core from the same default texts, so the test follows
  // changes in the rules' numbers and checks only that the program passes the task on and prints
  // the result whole. std::nullopt asks for no search, which leaves the optimum out.
  EXPECT_EQ(plain.out, ComparisonText(CompareSettings(task, std::nullopt)));

  const std::string csv = dir_ + "/rules.csv";
  written_.push_back(csv);
  const Outcome disturbance =
      RunCli({"rules", "--channel", "disturbance", "--kp", "2", "--tp", "80", "--alfa", "1", "--csv", csv});
  EXPECT_EQ(disturbance.status, 0);
  TaskTexts texts;
  texts.Kp = "2";
  texts.Tp = "80";
  texts.Alfa = "1";
  texts.setpointChannel = false;
  TuningTask onDisturbance;
  ReadTask(texts, onDisturbance);
  const SettingsComparison expected = CompareSettings(onDisturbance, std::nullopt);
  EXPECT_EQ(disturbance.out, ComparisonText(expected));
  EXPECT_EQ(ReadFile(csv), ComparisonCsv(expected));

  // Writes to the same CSV path as the run above, so this also shows that an existing table is
  // replaced.
  const Outcome optimum = RunCli({"rules", "--method", "simplex", "--csv", csv});
  EXPECT_EQ(optimum.status, 0);
  EXPECT_NE(optimum.out.find("\nОптимум "), std::string::npos);
  const testing::CsvTable table = testing::ParseCsv(ReadFile(csv));
  EXPECT_EQ(table.header.front(), "setting");
  std::vector<std::string> names;
  for (const std::vector<std::string>& row : table.rows) names.push_back(row[0]);
  EXPECT_EQ(names,
            (std::vector<std::string>{"start", "optimum", "engineering", "zn", "chr", "cohen-coon", "simc", "amigo"}));
  const std::string iterations = dir_ + "/simplex.csv";
  written_.push_back(iterations);
  // Neither command is given a seed, so the match below relies on the simplex result not depending
  // on the generator state.
  ASSERT_EQ(RunCli({"run", "--method", "simplex", "--export", iterations}).status, 0);
  const std::vector<std::string> last = testing::ParseCsv(ReadFile(iterations)).rows.back();
  for (std::size_t i : {1, 2, 3}) {
    EXPECT_EQ(std::strtod(table.rows[1][i].c_str(), nullptr), std::strtod(last[i].c_str(), nullptr)) << table.header[i];
  }
}

TEST_F(TunivarCliData, RulesRefusesWhatItCannotSimulateAndNeverLeavesAHalfWrittenCsv) {
  // For rules, a start that cannot be simulated counts as bad input: --tp 0 exits with 2 here but
  // with 1 under criterion. No part of a table may have been printed by then, as ExpectFailures
  // wants standard output empty.
  const FailureCase refused[] = {
      {{"rules", "--kobj", "abc"}, "'abc' is not a valid floating point value"},
      // The start's integral time divides by zero in the loop itself.
      {{"rules", "--tp", "0"}, "Floating point division by zero"},
      {{"rules", "--period", "0"}, "Floating point division by zero"},
      {{"rules", "--period", "0.001"},
       "Перевищено ємність моделі об'єкта: симуляція до часу 300 з періодом квантування 0.001 потребує 300001 "
       "кроків, а модель вміщує не більше 250001. Зменшіть час симуляції або збільшіть період квантування."},
  };
  ExpectFailures(refused, 2);
  // The value "blind" only completes the pair. Both options are refused by name, with messages
  // that share the word "only" and then differ.
  for (const std::string option : {"--methods", "--export"}) {
    const Outcome o = RunCli({"rules", option, "blind"});
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.err.rfind("tunivar-cli: " + option + ": only", 0), 0u) << o.err;
  }

  // A folder that is a plain file: the table is printed, the file not made.
  const std::string notFolder = WriteDataFile("plain", "");
  // The table goes to standard output even though its file cannot be made, so the result is not
  // lost; the status alone turns from 0 to 1.
  const Outcome unwritable = RunCli({"rules", "--csv", notFolder + "/rules.csv"});
  EXPECT_EQ(unwritable.status, 1);
  EXPECT_EQ(unwritable.out.rfind("Налаштування", 0), 0u);
  EXPECT_EQ(unwritable.err, "Cannot create file \"" + notFolder + "/rules.csv\". Not a directory\n");

  // A file-size limit below the table's size: the file keeps what it had.
  const std::string csv = WriteDataFile("rules.csv", "old\n");
  // The limit applies to regular files, so output sent to /dev/null does not run into it and the
  // CSV file is what meets the limit.
  const int devNull = ::open("/dev/null", O_WRONLY);
  ASSERT_GE(devNull, 0);
  const int status = test::RunProgramUnderFileSizeLimit(500, {TUNIVAR_CLI, "rules", "--csv", csv}, devNull);
  ::close(devNull);
  // The helper returns a wait status. Writing past the limit raises a signal that by default ends
  // the process, so a normal exit must be established before the exit code is read.
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 1);
  // The old content can survive only if the program does not truncate or overwrite the target
  // before the new table is known to be complete.
  EXPECT_EQ(ReadFile(csv), "old\n");
}

}  // namespace
}  // namespace veltrane::looptuner
