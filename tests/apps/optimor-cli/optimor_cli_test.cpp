// SPDX-License-Identifier: GPL-3.0-or-later
// optimor-cli run as a script uses it: output, messages and exit status.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "minimizer/optimor_methods.h"
#include "support/csv_table.h"
#include "support/method_words.h"
#include "support/table_text.h"

namespace {

using veltrane::testing::MethodsAndVerdicts;
using veltrane::testing::MethodWord;
using veltrane::testing::Words;

// What one command line produced. A status of -1 stands for a run without an exit code: the pipe
// could not be opened, or the shell did not exit normally.
struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs `command` through the shell and returns what reaches the pipe; redirections in the command
// decide which stream that is. `status` may be null when the exit code is of no interest. If the
// pipe cannot be opened, `*status` is left as it was, which is why callers start it at -1.
std::string Capture(const std::string& command, int* status) {
  std::string text;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return text;
  char buffer[4096];
  // Reads to the end of the stream before closing the pipe, so the program can finish writing.
  // Appending by count keeps any zero bytes in the output.
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
  const int raw = pclose(pipe);
  // pclose returns a wait status, not an exit code. Only a normal exit has a code to extract, so
  // an exit with 2 gives 2 and an end by a signal gives -1.
  if (status != nullptr) *status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return text;
}

// Arguments are given shell-quoted.
Outcome RunTool(const std::string& arguments) {
  // The program runs twice, once for each stream, and the status belongs to the first run.
  // Whatever a command writes to disk is therefore written twice, and a blind search without
  // --seed need not be the same search in both runs.
  const std::string command = std::string(OPTIMOR_CLI) + " " + arguments;
  Outcome outcome;
  outcome.out = Capture(command + " 2>/dev/null", &outcome.status);
  // The order of the redirections counts: standard error first takes over the pipe, then standard
  // output alone goes to /dev/null. The other way round, both would end in /dev/null.
  outcome.err = Capture(command + " 2>&1 >/dev/null", nullptr);
  return outcome;
}

Outcome RunCli(const std::string& arguments) { return RunTool("run " + arguments); }

// Splits at line breaks and keeps only finished lines: "a\nb" gives just "a". Empty output gives
// an empty list, so tests check the size before they index into it.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t from = 0;
  for (std::size_t end; (end = text.find('\n', from)) != std::string::npos; from = end + 1) {
    lines.push_back(text.substr(from, end - from));
  }
  return lines;
}

TEST(OptimorCli, HelpAndVersionPrintOnStandardOutputAndExitWithZero) {
  struct Case {
    const char* arguments;
    const char* firstLine;
    int status;
  };
  const Case cases[] = {
      {"--help", "usage:", 0},
      {"--version", "optimor-cli 1.0", 0},
      {"--help --version", "", 2},  // only alone: anything else is wrong usage
  };
  // Only the first line is compared, so these cases hold whatever the rest of the help says. For
  // empty output find returns npos and substr yields the empty string, which is what the
  // wrong-usage case expects.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    int status = -1;
    const std::string out = Capture(std::string(OPTIMOR_CLI) + " " + c.arguments + " 2>/dev/null", &status);
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(out.substr(0, out.find('\n')), c.firstLine);
  }
  int status = -1;
  // Every write to /dev/full fails as on a full disk. The help text is asked for correctly here,
  // so the failed write alone has to turn the status from 0 to 1.
  Capture(std::string(OPTIMOR_CLI) + " --help >/dev/full 2>/dev/null", &status);
  EXPECT_EQ(status, 1) << "a usage nobody could read is no success";
}

// The usage text as scripts and the manual page know it.
const std::string kUsage =
    "usage:\n"
    "  optimor-cli diff FORMULA VARIABLE       the simplified derivative\n"
    "  optimor-cli eval FORMULA [V1 ... V8]    the value at x1..x8 (missing ones 0)\n"
    "  optimor-cli run [options]               one search; prints the result log\n"
    "  optimor-cli compare [options]           each method on the same inputs; a table\n"
    "  optimor-cli --help | --version          this text, or the version\n"
    "run and compare options:\n"
    "  --formula TEXT  --variables N  --x V1,V2,...  --method 1|2|4|5|gradient|steepest|blind|simplex\n"
    "  --step TEXT  --accuracy I  --criterion delta|epsilon  --max-iterations N  --seed N\n"
    "  --data FILE.opn  the inputs from a data file; options beside it override\n"
    "  --export FILE.csv  run: the iterations as a table: k, x1..xn, F\n"
    "  --methods gradient,steepest,blind,simplex  compare: these methods, in this order; all without it\n"
    "  --csv FILE.csv  compare: the table also as a file: method, verdict, iterations, ..., gap, ms\n";

TEST(OptimorCli, UsageIsOneTextOnStandardOutputForHelpAndOnStandardErrorForWrongUsage) {
  struct Case {
    const char* arguments;
    int status;
    std::string out;
    std::string err;
  };
  // The empty string starts the program with no argument at all, while '' in shell quotes passes
  // one argument that is empty. Nine values after the formula are one more than x1 to x8 can take.
  const Case cases[] = {
      {"--help", 0, kUsage, ""},
      {"", 2, "", kUsage},  // no command
      {"tune", 2, "", kUsage},
      {"''", 2, "", kUsage},
      {"--help run", 2, "", kUsage},
      {"diff x1", 2, "", kUsage},
      {"diff x1 x1 x2", 2, "", kUsage},
      {"diff --help", 2, "", kUsage},
      {"eval", 2, "", kUsage},
      {"eval x1 1 2 3 4 5 6 7 8 9", 2, "", kUsage},
      {"run --colour red", 2, "", "optimor-cli: --colour: unknown option\n" + kUsage},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    // Both streams are compared whole, so a usage text on the wrong stream, or on both, fails the
    // case.
    const Outcome outcome = RunTool(c.arguments);
    EXPECT_EQ(outcome.status, c.status);
    EXPECT_EQ(outcome.out, c.out);
    EXPECT_EQ(outcome.err, c.err);
  }
}

// Finds its lines by counting from both ends of the log. With two variables the header takes seven
// lines (method, equation, x1, x2, step, accuracy, a blank one), so index 7 is the first line of
// the search itself. From the end, the fifth line is the last iteration, the third the verdict and
// the last the running time.
TEST(OptimorCliRun, PrintsTheLogAndExitsByTheVerdict) {
  struct Case {
    const char* arguments;
    int status;
    const char* line7;
    const char* lastIteration;
    const char* verdict;
  };
  // The start lines can be worked out by hand. Without --formula the function is x1^2+x2^2, so at
  // (1, 1) the gradient is (2, 2) and F is 2. For (x1-1)^2+4*(x2-1)^2 at (0, 0) the gradient is
  // (-2, -8) and F is 1+4=5. A null field is not checked.
  const Case cases[] = {
      {"--x 1,1", 0, "k=0:     X=(1.000000, 1.000000);   grad=(2.000000, 2.000000);   F=2.000000",
       "k=67:", "Критерий останова достигнут."},
      {"--x 1,1 --criterion epsilon", 0, nullptr, "k=57:", "Критерий останова достигнут."},
      {"--x 1,1 --max-iterations 10 --accuracy 0", 1, "k=0:     X=(1.0, 1.0);   grad=(2.0, 2.0);   F=2.0", "k=10:",
       "Критерий останова НЕ достигнут. Попробуйте поменять шаг, уменьшить точность либо увеличить max количество "
       "итераций."},
      {"--formula '(x1-1)^2+4*(x2-1)^2' --method steepest", 0,
       "k=0:     X=(0.000000, 0.000000);   grad=(-2.000000, -8.000000);   h=0.000000;   F=5.000000",
       "k=15:", "Критерий останова достигнут."},
      {"--method simplex --step 1", 0, "Точки начального симплекса:", nullptr, "Критерий останова достигнут."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    const Outcome outcome = RunCli(c.arguments);
    EXPECT_EQ(outcome.status, c.status);
    EXPECT_EQ(outcome.err, "");
    const std::vector<std::string> lines = Lines(outcome.out);
    // Guards the indexes below, both the fixed 7 and those counted back from the end.
    ASSERT_GE(lines.size(), 12u);
    if (c.line7 != nullptr) {
      EXPECT_EQ(lines[7], c.line7);
    }
    if (c.lastIteration != nullptr) {
      // rfind with position 0 can match only at the start of the line, so this is a prefix test.
      // The colon in "k=67:" keeps it from accepting k=670.
      EXPECT_EQ(lines[lines.size() - 5].rfind(c.lastIteration, 0), 0u) << lines[lines.size() - 5];
    }
    EXPECT_EQ(lines[lines.size() - 3], c.verdict);
    // The time differs from run to run, so only its caption can be compared.
    EXPECT_EQ(lines.back().rfind("Время выполнения: ", 0), 0u);
  }
}

TEST(OptimorCliRun, ALogThatCannotBeWrittenIsNoSuccess) {
  // Standard error goes to the pipe and standard output to the full device, so Capture returns the
  // message alone.
  const std::string command = std::string(OPTIMOR_CLI) + " run --x 1,1 2>&1 >/dev/full";
  int status = -1;
  EXPECT_EQ(Capture(command, &status), "The output could not be written.\n");
  EXPECT_EQ(status, 1) << "the run reached its criterion, but nobody could read it";
}

// The inputs come back as text, not as parsed numbers: 1.50 keeps its zero. The third variable got
// no value and shows 0, and accuracy item 2 appears as 1.0E-3. With three variables the header is
// eight lines long, blank line included.
TEST(OptimorCliRun, HeaderRepeatsTheInputsAsTyped) {
  const Outcome outcome = RunCli("--variables 3 --x '1.50,-2' --step 0.5 --accuracy 2 --method blind --seed 1");
  const std::vector<std::string> lines = Lines(outcome.out);
  ASSERT_GE(lines.size(), 8u);
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 8),
            (std::vector<std::string>{"Метод слепого поиска", "Уравнение: F(x)=x1^2+x2^2", "x1=1.50", "x2=-2", "x3=0",
                                      "Шаг поиска: 0.5", "Точность: 1.0E-3", ""}));
}

// Each repeated option is given a first value that would show if it were used. "1,2,3" on its own
// would even be refused, as it has more values than the two variables, so the values may be
// counted only once all options are read.
TEST(OptimorCliRun, ALaterOptionOverridesAnEarlierOne) {
  const Outcome outcome = RunCli(
      "--formula x1 --formula 'x1^2+x2^2' --x 1,2,3 --x 3,4 --method 1 --method blind --seed 1 --max-iterations 1");
  // A single iteration does not reach the criterion, so the status is 1 although the command line
  // is accepted.
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.err, "");
  const std::vector<std::string> lines = Lines(outcome.out);
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 4),
            (std::vector<std::string>{"Метод слепого поиска", "Уравнение: F(x)=x1^2+x2^2", "x1=3", "x2=4"}));
}

TEST(OptimorCliRun, SeedRepeatsABlindSearch) {
  // Drops the last line, the only part of the log that may differ between equal runs.
  const auto withoutTime = [](std::string text) { return text.substr(0, text.rfind("Время выполнения")); };
  const Outcome first = RunCli("--method blind --x 3,-4 --seed 424242");
  // 4 is the item number of the blind search, so this also shows that number and name select the
  // same method.
  const Outcome second = RunCli("--method 4 --x 3,-4 --seed 424242");
  EXPECT_EQ(withoutTime(first.out), withoutTime(second.out));
  // Two empty outputs would be equal as well; the line count proves that a search really took
  // place.
  EXPECT_GT(Lines(first.out).size(), 20u);
}

// --method takes each method of the table by its item number and by its
// name, and the usage lists exactly those words.
TEST(OptimorCliRun, EveryMethodOfTheTableRunsByItsNumberAndItsName) {
  // The words come from the program's own method table, so a method added there is tested here
  // without a change, and the comparison below fails until the usage names it too.
  const std::vector<MethodWord> words = veltrane::testing::TableWords(veltrane::minimizer::kMethodList);
  EXPECT_EQ(veltrane::testing::UsageWords(Capture(std::string(OPTIMOR_CLI) + " --help", nullptr)),
            veltrane::testing::WordSet(words));
  for (const MethodWord& word : words) {
    SCOPED_TRACE(word.word);
    // Two iterations are enough to get the caption on the first line; the verdict does not matter
    // here.
    const std::vector<std::string> lines = Lines(RunCli("--method " + word.word + " --seed 1 --max-iterations 2").out);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], word.caption);
  }
}

// These are errors in the values, not in the usage: the message stands alone on standard error,
// without the program's name before it and without the usage after it. The status is 2 all the
// same, and nothing of a log may have been printed by then.
TEST(OptimorCliRun, BadInputIsReportedAsTheWindowWould) {
  struct Case {
    const char* arguments;
    const char* message;
  };
  const Case cases[] = {
      {"--x 1,abc", "Ошибка! Вы ввели недопустимое значение переменной \"x2\"\n"},
      {"--formula 'x1+'", "Ошибка в формуле!\n"},
      {"--step 0,1", "'0,1' is not a valid floating point value\n"},
      {"--formula --x", "Ошибка в формуле!\n"},  // the word after a name is its value, whatever it looks like
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    const Outcome outcome = RunCli(c.arguments);
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.err, c.message);
    EXPECT_EQ(outcome.out, "") << "no log";
  }
}

// Errors of usage carry the program's name, the option as typed and, where it has one, its value,
// and the usage follows. The limits are tried just outside their ranges: 0 and 250001 for the
// iterations, 9 for the variables, 12 for the accuracy item.
TEST(OptimorCliRun, WrongUsageNamesTheOptionAndItsValue) {
  struct Case {
    const char* arguments;
    const char* error;
  };
  const Case cases[] = {
      {"--method 3", "--method: '3' is not 1, 2, 4, 5, gradient, steepest, blind or simplex"},
      {"--variables 9", "--variables: '9' is not a number of variables from 1 to 8"},
      {"--accuracy 12", "--accuracy: '12' is not an item number from 0 to 11"},
      {"--max-iterations 0", "--max-iterations: '0' is not an iteration limit from 1 to 250000"},
      {"--max-iterations 250001", "--max-iterations: '250001' is not an iteration limit from 1 to 250000"},
      {"--criterion gamma", "--criterion: 'gamma' is not delta or epsilon"},
      {"--x 1,2,3", "--x: '1,2,3' has more values than the 2 variables"},
      {"--seed -1", "--seed: '-1' is not a generator state from 0 to 4294967295"},
      {"--formula", "--formula: no value"},
      {"--colour red", "--colour: unknown option"},
      // The arguments are read in pairs from the left, and the first wrong
      // pair is told: a missing value before an unknown name, the name
      // before its value.
      {"--colour", "--colour: no value"},
      {"--formula x1 task.opn", "task.opn: no value"},
      {"--formula=x1", "--formula=x1: no value"},
      {"--x 1,1 --help", "--help: no value"},
      {"-- --x", "--: unknown option"},
      {"--colour red --method 3", "--colour: unknown option"},
      {"--method 3 --colour red", "--method: '3' is not 1, 2, 4, 5, gradient, steepest, blind or simplex"},
      {"--method 3 --formula", "--method: '3' is not 1, 2, 4, 5, gradient, steepest, blind or simplex"},
      {"--variables 9 --variables 2", "--variables: '9' is not a number of variables from 1 to 8"},
      {"--x 1,2,3 --variables 9", "--variables: '9' is not a number of variables from 1 to 8"},
      // Every option is read before the data file.
      {"--data /nonexistent/task.opn --colour red", "--colour: unknown option"},
      {"--data /nonexistent/task.opn --variables 0", "--variables: '0' is not a number of variables from 1 to 8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    const Outcome outcome = RunCli(c.arguments);
    EXPECT_EQ(outcome.status, 2);
    // Checks the message, the line break and the first word of the usage; the full text of the
    // usage is compared in its own test.
    EXPECT_EQ(outcome.err.rfind("optimor-cli: " + std::string(c.error) + "\nusage:", 0), 0u) << outcome.err;
    EXPECT_EQ(outcome.out, "");
  }
}

// Data files as Windows writes them: Windows-1251 names, CR LF, names in
// any letter case, values as the profile-string service leaves them.
class OptimorCliData : public ::testing::Test {
 protected:
  // Gives each test a folder of its own, so tests may run side by side. mkdtemp replaces the X's
  // inside the string it is given, which is why the pattern is a modifiable string and holds the
  // real path afterwards.
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "optimor_cli_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // "[Исходные данные]" in Windows-1251, then `keys` (each with its CR LF),
  // between a comment and another program's section.
  std::string Write(const std::string& keys) {
    // The name is fixed, so a second call in the same test replaces the first file. A test that
    // needs different contents has to write each one just before the run that reads it.
    const std::string path = (dir_ / "task.opn").string();
    // The temporary stream closes at the end of this statement, so the file is complete before its
    // path is returned. Binary mode keeps the CR LF pairs as written. Step=9 in the other section
    // must not reach the run.
    std::ofstream(path, std::ios::binary) << ";made on Windows\r\n[Other]\r\nStep=9\r\n"
                                          << "[\xC8\xF1\xF5\xEE\xE4\xED\xFB\xE5 \xE4\xE0\xED\xED\xFB\xE5]\r\n"
                                          << keys;
    return path;
  }

  // x1^2 from 3 by the blind search, step 0.2, accuracy 1.0E-4, the
  // point-change criterion; the keys in mixed case, one value quoted.
  std::string BlindTask(const std::string& method = "4", const std::string& func = "IHBDOFCD") {
    // Every way of writing a key that the reader has to accept is mixed in here: lower, upper and
    // mixed case, and a step in quotes with spaces around them. The method and the coded formula
    // are parameters so that tests can spoil one of them and leave the rest intact.
    return Write("F(x)=x1^2\r\nfunc=" + func + "\r\nMETHOD=" + method +
                 "\r\nxcount=1\r\nX1=3\r\nStep= \"0.2\" \r\naccuracy=3\r\nACCTYPE=2\r\n");
  }

  // A log without the time line comes back unchanged, because rfind then returns npos and substr
  // takes everything.
  static std::string WithoutTime(const std::string& log) { return log.substr(0, log.rfind("Время выполнения")); }

  std::filesystem::path dir_;
};

// Compares a run from the file with one whose options are all typed out; equal logs mean that the
// file was read as those options. The seed is the same on both sides, as the blind search would
// differ otherwise.
TEST_F(OptimorCliData, GivesTheRunOfTheSameOptionsAndOptionsBesideItWin) {
  const std::string file = " --seed 7 --data " + BlindTask();
  struct Case {
    std::string withData;
    std::string equivalent;
  };
  const std::string task = "--seed 7 --formula x1^2 --variables 1 --x 3 --step 0.2 --criterion epsilon ";
  // The data file comes first in one case, last in another and between options in the third,
  // because an option beside it has to win from either side. In the last case the file holds only
  // x1=3, so the second variable added by --variables starts at 0. Its counterpart names no
  // criterion, since delta is the default.
  const Case cases[] = {
      {file, task + "--method blind --accuracy 3"},
      {"--accuracy 1" + file + " --method gradient", task + "--method gradient --accuracy 1"},
      {file + " --variables 2 --formula 'x1^2+x2^2' --criterion delta",
       "--seed 7 --formula 'x1^2+x2^2' --variables 2 --x 3,0 --step 0.2 --method blind --accuracy 3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.withData);
    const Outcome loaded = RunCli(c.withData);
    const Outcome typed = RunCli(c.equivalent);
    EXPECT_EQ(loaded.status, 0);
    EXPECT_EQ(loaded.err, "");
    // Keeps two equally empty or cut-off logs from passing as a match.
    EXPECT_GT(Lines(loaded.out).size(), 20u);
    EXPECT_EQ(WithoutTime(loaded.out), WithoutTime(typed.out));
  }
}

// The file's index and the numbers of --method count the same list, in which 0 and 3 are group
// headers. The command line refuses 3, but in a file it moves on to item 4, the blind search. An
// index outside the list leaves no method selected.
TEST_F(OptimorCliData, MethodIndexSelectsAsTheWindowsList) {
  struct Case {
    const char* method;
    int status;
    const char* firstLine;
  };
  const Case cases[] = {
      {"0", 0, "Простейший градиентный метод"},  // a group header passes on to the method below it
      {"3", 0, "Метод слепого поиска"},
      {"5", 0, "Симплексный метод оптимизации"},
      {"x", 0, "Простейший градиентный метод"},  // not a number: the current choice stays
      {"7", 1, ""},                              // no selection: no method runs
      {"-1", 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    // The file is written inside the loop because every call of BlindTask overwrites the same
    // path.
    const Outcome outcome = RunCli("--seed 7 --data " + BlindTask(c.method));
    EXPECT_EQ(outcome.status, c.status);
    const std::vector<std::string> lines = Lines(outcome.out);
    ASSERT_GE(lines.size(), 10u);
    EXPECT_EQ(lines[0], c.firstLine);
    // Without a method the log still has its header, with an empty first line, and ends with the
    // verdict of a search that did not reach its criterion.
    if (c.status == 1) {
      EXPECT_EQ(lines[lines.size() - 3].rfind("Критерий останова НЕ достигнут.", 0), 0u);
    }
  }
}

TEST_F(OptimorCliData, DamagedFormulaIsRejected) {
  // The first text lacks the last character of the good one and the third has another character in
  // its place. The readable F(x) line stays correct in all of these files, so the rejection
  // depends on Func alone.
  for (const char* func : {"IHBDOFC", "", "IHBDOFCZ"}) {
    SCOPED_TRACE(func);
    const Outcome outcome = RunCli("--data " + BlindTask("4", func));
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.err, "Ошибка в формуле!\n");
    EXPECT_EQ(outcome.out, "");
  }
  const Outcome noFunc = RunCli("--data " + Write("XCount=1\r\n"));
  EXPECT_EQ(noFunc.err, "Ошибка в формуле!\n") << "F(x) never stands in for Func";
}

// Each kind of failure has its own reason in the message: the path does not exist, it is a folder,
// or the file is too long. No search may start, so standard output stays empty.
TEST_F(OptimorCliData, UnreadableFileIsReported) {
  const std::string missing = (dir_ / "none.opn").string();
  const std::string huge = (dir_ / "huge.opn").string();
  std::ofstream{huge};
  // Sets the length without writing the contents. 64 << 20 is 67108864, the limit itself, so one
  // more byte makes the 67108865 that the message below names.
  std::filesystem::resize_file(huge, (64u << 20) + 1);  // a byte more than a data file may have
  struct Case {
    std::string path;
    std::string message;
  };
  const Case cases[] = {
      {missing, "Cannot read data file \"" + missing + "\". No such file or directory\n"},
      {dir_.string(), "Cannot read data file \"" + dir_.string() + "\". Not a regular file\n"},
      {huge,
       "Cannot read data file \"" + huge + "\". File of 67108865 bytes is larger than the limit of 67108864 bytes\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const Outcome outcome = RunCli("--formula x1 --data " + c.path);
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.err, c.message);
    EXPECT_EQ(outcome.out, "");
  }
  // The file is read before the start values are counted against the variables.
  EXPECT_EQ(RunCli("--x 1,2,3 --data " + missing).err, cases[0].message);
}

}  // namespace

// run --export: the iterations as the windows' export writes them, a file
// only where there is a table and it can be written, and a status that says
// when it could not.
TEST_F(OptimorCliData, ExportWritesTheIterationsOrSaysWhyNot) {
  const std::string table = (dir_ / "table.csv").string();
  struct Case {
    std::string arguments;
    int status;
    bool logged;      // the run's log is on standard output
    const char* csv;  // nullptr: no file
    std::string error;
  };
  // In the first case the derivative of x1 is 1 and the table shows steps of 0.1, so the point
  // moves from 0 to -0.1, -0.2 and -0.3, and F equals x1. It never settles, hence status 1 with a
  // complete table. The task.opn path in the third case only has to be a plain file; its contents
  // are replaced when the fifth case is built.
  const Case cases[] = {
      {"--formula x1 --variables 1 --max-iterations 3 --export " + table, 1, true,
       "k,x1,F\r\n0,0,0\r\n1,-0.1,-0.1\r\n2,-0.2,-0.2\r\n3,-0.3,-0.3\r\n", ""},
      {"--formula 'x1^2' --variables 1 --x 3 --method simplex --export " + table, 0, true, nullptr, ""},
      // A folder that is a plain file: the run is logged, the table is not written.
      {"--formula x1 --variables 1 --max-iterations 3 --export " + BlindTask() + "/table.csv", 1, true, nullptr,
       "Cannot create file"},
      {"--formula x1 --variables 1 --max-iterations 3 --export " + (dir_ / "missing/table.csv").string(), 1, true,
       nullptr, "Cannot create file \"" + (dir_ / "missing/table.csv").string() + "\". No such file or directory\n"},
      // No method runs, so there is no table.
      {"--data " + BlindTask("7") + " --export " + table, 1, true, nullptr, "--export: no method ran"},
      // A start point refused: no run, no table.
      {"--x 1,a --export " + table, 2, false, nullptr, "Ошибка!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    // A table left by the previous case would hide a run that wrote none, or fail a case that
    // expects no file.
    std::filesystem::remove(table);
    const Outcome outcome = RunCli(c.arguments);
    EXPECT_EQ(outcome.status, c.status);
    // The time is the log's last line, so finding it shows that the log was printed to its end.
    EXPECT_EQ(outcome.out.find("Время выполнения") != std::string::npos, c.logged);
    EXPECT_EQ(outcome.err.rfind(c.error, 0), 0u) << outcome.err;
    if (c.csv != nullptr) {
      std::ifstream in(table, std::ios::binary);
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), c.csv);
    } else if (c.status != 0) {
      EXPECT_FALSE(std::filesystem::exists(table));
    }
  }
  // The simplex's table: a row per stored point, as many as the log's
  // iteration lines and the start.
  const Outcome simplex = RunCli(cases[1].arguments);
  std::ifstream in(table, std::ios::binary);
  const std::string csv(std::istreambuf_iterator<char>(in), {});
  // The start point is x1=3, where x1^2 is 9.
  EXPECT_EQ(csv.rfind("k,x1,F\r\n0,3,9\r\n", 0), 0u);
  std::size_t iterationLines = 0;
  for (const std::string& line : Lines(simplex.out)) iterationLines += line.starts_with("k=") ? 1 : 0;
  // Every row ends with a line break, so the count is the header, the row of the start point and
  // one row for each "k=" line of the log.
  EXPECT_EQ(static_cast<std::size_t>(std::count(csv.begin(), csv.end(), '\n')), 1 + 1 + iterationLines);
}

// compare: every method on the same inputs, each run as run runs it; the
// table on standard output, its rows in the CSV file.
TEST_F(OptimorCliData, CompareRunsEachMethodAsRunRunsIt) {
  // The same text of inputs goes to compare and to each single run, seed included, so the blind
  // search takes the same path in both and its results can be compared exactly.
  const std::string inputs = " --formula '(x1-1)^2+4*(x2-1)^2' --step 0.05 --accuracy 3 --seed 7";
  const std::string series = (dir_ / "series.csv").string();
  const Outcome compared = RunTool("compare" + inputs + " --csv " + series);
  EXPECT_EQ(compared.status, 0) << compared.out;
  EXPECT_EQ(compared.err, "");
  const std::vector<std::string> lines = Lines(compared.out);
  // The header and one row for each of the four methods; the rows are indexed below on the
  // strength of this.
  ASSERT_EQ(lines.size(), 5u) << compared.out;
  EXPECT_EQ(Words(lines[0]), (std::vector<std::string>{"method", "verdict", "iterations", "evaluations", "gradients",
                                                       "x1", "x2", "F", "gap", "ms"}));

  std::ifstream in(series, std::ios::binary);
  const veltrane::testing::CsvTable table =
      veltrane::testing::ParseCsv(std::string(std::istreambuf_iterator<char>(in), {}));
  EXPECT_EQ(table.header, (std::vector<std::string>{"method", "verdict", "iterations", "evaluations", "gradients", "x1",
                                                    "x2", "F", "gap", "ms"}));
  const std::vector<std::string> methods = {"gradient", "steepest", "blind", "simplex"};
  ASSERT_EQ(table.rows.size(), methods.size());
  std::size_t best = 0;
  for (std::size_t i = 0; i < methods.size(); ++i) {
    SCOPED_TRACE(methods[i]);
    const std::vector<std::string>& row = table.rows[i];
    EXPECT_EQ(row[0], methods[i]);
    EXPECT_EQ(row[1], "reached");
    // The text's words and counts are the file's; its reals have the log's form.
    const std::vector<std::string> words = Words(lines[i + 1]);
    // Holds only if no cell of the text table is empty or contains a space, so that words and
    // columns pair up.
    ASSERT_EQ(words.size(), row.size());
    // The first five columns, from the method to the gradient count, must be identical as text.
    // The reals after them are printed differently in the two tables and are left out.
    EXPECT_EQ(std::vector<std::string>(words.begin(), words.begin() + 5),
              std::vector<std::string>(row.begin(), row.begin() + 5));
    // Only the gradient and steepest methods use derivatives; the blind search and the simplex
    // must show a count of 0.
    EXPECT_EQ(row[4] != "0", methods[i] == "gradient" || methods[i] == "steepest") << "derivatives counted";
    // The single run's last exported row: its index, point and F.
    const std::string single = (dir_ / (methods[i] + ".csv")).string();
    // Each method exports to a file of its own name, so no run reads the table of another.
    EXPECT_EQ(RunCli("--method " + methods[i] + inputs + " --export " + single).status, 0);
    std::ifstream exported(single, std::ios::binary);
    const veltrane::testing::CsvTable iterations =
        veltrane::testing::ParseCsv(std::string(std::istreambuf_iterator<char>(exported), {}));
    ASSERT_FALSE(iterations.rows.empty());
    EXPECT_EQ(row[2], iterations.rows.back()[0]) << "the iterations: k of the last row";
    // Columns 5 to 7 of the comparison are x1, x2 and F. An exported row is k, x1, x2, F, so it is
    // compared from its second cell on.
    EXPECT_EQ(std::vector<std::string>(row.begin() + 5, row.begin() + 8),
              std::vector<std::string>(iterations.rows.back().begin() + 1, iterations.rows.back().end()));
    // The strict comparison keeps the earlier method when two have the same F.
    if (std::stold(row[7]) < std::stold(table.rows[best][7])) best = i;
  }
  // The gap is measured from the lowest F in the table, so the row that holds it must show exactly
  // 0.
  EXPECT_EQ(table.rows[best][8], "0") << "the best F has no gap";
}

TEST_F(OptimorCliData, CompareSaysWhetherEveryMethodReachedItsCriterion) {
  // The start point lies off the curved floor of this function: F is 100*(1-1.44)^2 + 2.2^2 =
  // 24.2. The value begins with a minus sign and is still read as the value of --x.
  const std::string valley = " --formula '100*(x2-x1^2)^2+(1-x1)^2' --x -1.2,1 --seed 7";
  const std::string missing = (dir_ / "missing/series.csv").string();
  const std::string names = "gradient, steepest, blind or simplex, separated by commas";
  struct Case {
    std::string arguments;
    int status;
    std::vector<std::string> rows;  // each row's method and verdict, as the text starts it
    std::string error;              // the start of standard error
  };
  // The rows follow the order given to --methods, as the first case shows with simplex before
  // blind. Status 1 covers a criterion not reached, a fault and a CSV file that cannot be created,
  // and in all three the table is still printed. Status 2 means refused arguments or inputs, with
  // no table.
  const Case cases[] = {
      {"compare --formula '(x1-1)^2+4*(x2-1)^2' --methods simplex,blind --max-iterations 3",
       1,
       {"simplex not-reached", "blind not-reached"},
       ""},
      // The fixed step throws the gradient method out of the valley: a fault, and the series goes on.
      {"compare --methods gradient,blind" + valley, 1, {"gradient fault", "blind reached"}, ""},
      {"compare --methods steepest", 0, {"steepest reached"}, ""},
      {"compare --methods blind --csv " + missing, 1, {"blind reached"}, "Cannot create file \"" + missing + "\"."},
      {"compare --methods simplx", 2, {}, "optimor-cli: --methods: 'simplx' is not a list of " + names + "\nusage:"},
      {"compare --methods ''", 2, {}, "optimor-cli: --methods: '' is not a list of " + names + "\nusage:"},
      {"compare --methods blind,,simplex", 2, {}, "optimor-cli: --methods: 'blind,,simplex' is not a list of"},
      {"compare --methods 4", 2, {}, "optimor-cli: --methods: '4' is not a list of"},
      {"compare --method blind", 2, {}, "optimor-cli: --method: compare takes its methods from --methods\nusage:"},
      {"compare --export x.csv", 2, {}, "optimor-cli: --export: only run has iterations to write\nusage:"},
      {"run --methods blind", 2, {}, "optimor-cli: --methods: only compare runs several methods\nusage:"},
      {"run --csv x.csv", 2, {}, "optimor-cli: --csv: only compare writes a comparison table\nusage:"},
      {"compare --x 1,a", 2, {}, "Ошибка! Вы ввели недопустимое значение переменной \"x2\"\n"},
      {"compare --formula 'x1+'", 2, {}, "Ошибка в формуле!\n"},
      {"compare --step 0,1", 2, {}, "'0,1' is not a valid floating point value\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    const Outcome outcome = RunTool(c.arguments);
    EXPECT_EQ(outcome.status, c.status);
    EXPECT_EQ(outcome.err.rfind(c.error, 0), 0u) << outcome.err;
    // Every text starts with the empty string, so the prefix test above proves nothing for a case
    // without an error; this comparison does.
    if (c.error.empty()) {
      EXPECT_EQ(outcome.err, "");
    }
    // For refused arguments the expected list is empty, so this also checks that no row was
    // printed.
    EXPECT_EQ(MethodsAndVerdicts(outcome.out), c.rows);
  }
  // The run that could not create its CSV file must not have made the folder for it either, or the
  // file would exist now.
  EXPECT_FALSE(std::filesystem::exists(missing));
}
