// tunivar-cli as a script sees it: output, messages and exit statuses.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "looptuner/toolbox.h"
#include "shell/core/numtext.h"

namespace veltrane::looptuner {
namespace {

// Runs the command-line program through the shell and checks its output, messages and exit status.
// RunCli quotes the arguments, sends each stream to its own file in a fresh temporary directory,
// and returns both texts with the status; the tests compare them whole or split by Lines. They
// expect status 0 for success, 1 for a computation that faults or a run that stops short of its
// criterion, and 2 for input the program refuses to start with. A status of -1 means that no
// normal exit was seen.
struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string Quote(const std::string& arg) {
  std::string quoted = "'";
  // A single quote cannot be escaped inside single quotes, so it closes the string, adds an
  // escaped quote and reopens: it's becomes 'it'\''s'.
  for (char c : arg) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

Outcome RunCli(const std::vector<std::string>& args) {
  char dir[] = "/tmp/tunivar-cli-test-XXXXXX";
  if (mkdtemp(dir) == nullptr) return {};
  const std::string out = std::string(dir) + "/out", err = std::string(dir) + "/err";
  std::string command = Quote(TUNIVAR_CLI);
  for (const std::string& arg : args) command += " " + Quote(arg);
  command += " >" + Quote(out) + " 2>" + Quote(err);
  Outcome outcome;
  // Blocks until the shell ends, so both files are complete when they are read. They must be
  // removed before rmdir, which takes only an empty directory.
  const int raw = std::system(command.c_str());
  outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  outcome.out = ReadFile(out);
  outcome.err = ReadFile(err);
  std::remove(out.c_str());
  std::remove(err.c_str());
  rmdir(dir);
  return outcome;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::stringstream in(text);
  // Blank lines are kept and the final newline adds none, so the fixed indices in the run test
  // count every printed line.
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(TunivarCli, CriterionPrintsTheGeneralForm) {
  const Outcome o = RunCli({"criterion"});
  EXPECT_EQ(o.status, 0);
  // The library computes the expected figure in this process, so the test covers the default
  // options and how they are passed, not the figure itself. The second case shows the mapping: the
  // channel swaps 1, 0 for 0, 1, and LoopSettings takes the period first, then alfa.
  EXPECT_EQ(o.out, FormatGeneral(QualityCriterion(1.23, 145, 15, 5.5, 100, 300, 1, 0, LoopSettings{0.5, 3})) + "\n");
  EXPECT_EQ(o.err, "");

  const Outcome disturbance = RunCli({"criterion", "--channel", "disturbance", "--alfa", "0", "--period", "0.1"});
  EXPECT_EQ(disturbance.status, 0);
  EXPECT_EQ(disturbance.out,
            FormatGeneral(QualityCriterion(1.23, 145, 15, 5.5, 100, 300, 0, 1, LoopSettings{0.1, 0})) + "\n");
}

TEST(TunivarCli, SuggestPrintsTheTwoFieldTexts) {
  Outcome o = RunCli({"suggest"});
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.out, "5.501\n101.500\n");
  // Accuracy 7 prints eight decimals, and 8 is refused as wrong usage further down.
  o = RunCli({"suggest", "--accuracy", "7"});
  EXPECT_EQ(o.out, "5.50135501\n101.50000000\n");
}

TEST(TunivarCli, FaultsOfTheComputationExitWithOne) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  // The last case works out as 300 / 0.001 = 300000 periods plus one, 300001 steps, above the
  // capacity of 250001.
  const Case cases[] = {
      {{"suggest", "--kobj", "0"}, "Floating point division by zero"},
      {{"suggest", "--kobj", "0", "--tobj", "0"}, "Invalid floating point operation"},
      {{"criterion", "--tp", "0"}, "Floating point division by zero"},
      {{"criterion", "--kp", "-1000", "--stop-time", "5000"}, "Floating point overflow"},
      {{"criterion", "--period", "0.001"},
       "Перевищено ємність моделі об'єкта: симуляція до часу 300 з періодом квантування 0.001 потребує 300001 "
       "кроків, а модель вміщує не більше 250001. Зменшіть час симуляції або збільшіть період квантування."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args[1]);
    const Outcome o = RunCli(c.args);
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(o.err, c.message + "\n");
  }
}

TEST(TunivarCli, BadInputExitsWithTwoAndTheConversionMessage) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  // 1e400 gives the same overflow text as a computation, but it arises while the options are read,
  // so the status is 2 and not 1.
  const Case cases[] = {
      {{"criterion", "--kobj", "abc"}, "'abc' is not a valid floating point value"},
      {{"suggest", "--alfa", "2.5"}, "'2.5' is not a valid integer value"},
      {{"run", "--tobj", "1,5"}, "'1,5' is not a valid floating point value"},
      {{"run", "--step", "ten"}, "'ten' is not a valid floating point value"},
      {{"run", "--stop-time", "1e400"}, "Floating point overflow"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args[1]);
    const Outcome o = RunCli(c.args);
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.out, "") << "no log for a run that never started";
    EXPECT_EQ(o.err, c.message + "\n");
  }
}

TEST(TunivarCli, WrongUsageExitsWithTwoAndTheUsage) {
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"tune"},
      {"run", "--accuracy", "8"},
      {"run", "--method", "2"},
      {"run", "--channel", "output"},
      {"run", "--seed", "-1"},
      {"run", "--max-iterations", "many"},
      {"run", "--kobj"},
      {"criterion", "--gain", "1"},
  };
  for (const auto& args : cases) {
    // The first case has no arguments, and back() on an empty vector is undefined.
    SCOPED_TRACE(args.empty() ? "" : args.back());
    const Outcome o = RunCli(args);
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.out, "");
    EXPECT_NE(o.err.find("usage:"), std::string::npos);
  }
}

TEST(TunivarCli, RunPrintsTheLogAndItsVerdictStatus) {
  const Outcome reached = RunCli({"run", "--seed", "5"});
  EXPECT_EQ(reached.status, 0);
  std::vector<std::string> lines = Lines(reached.out);
  ASSERT_GT(lines.size(), 11u);
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 7),
            (std::vector<std::string>{"Коб=1.23", "Tоб=145", "Запізнювання=15", "", "Метод сліпого пошуку", "",
                                      "k=0:     Kp=5.500;   Tp=100.000;   h=10.000;   I=655380.344"}));
  EXPECT_EQ(lines[lines.size() - 3], "Критерій зупинки досягнуто.");
  // rfind with position 0 tests for a prefix; the elapsed time after it can change from run to
  // run.
  EXPECT_EQ(lines.back().rfind("Час виконання: ", 0), 0u);

  // The same seed repeats the run exactly, up to its time.
  const Outcome again = RunCli({"run", "--seed", "5"});
  std::vector<std::string> repeated = Lines(again.out);
  lines.pop_back();
  repeated.pop_back();
  EXPECT_EQ(repeated, lines);

  // Five iterations do not reach the criterion, so the status is 1 although the log is printed to
  // its end.
  const Outcome limited = RunCli({"run", "--method", "simplex", "--max-iterations", "5", "--kp", "5.50"});
  EXPECT_EQ(limited.status, 1);
  lines = Lines(limited.out);
  ASSERT_EQ(lines.size(), 15u);
  EXPECT_EQ(lines[4], "Симплексний метод оптимізації");
  EXPECT_EQ(lines[10].rfind("k=5:     Kp=", 0), 0u);

  const Outcome failed = RunCli({"run", "--tp", "0", "--method", "1"});
  EXPECT_EQ(failed.status, 1);
  // Unlike criterion, a run reports this fault inside its log on standard output.
  EXPECT_EQ(Lines(failed.out)[7], "ПОМИЛКА! Floating point division by zero");
}

}  // namespace
}  // namespace veltrane::looptuner
