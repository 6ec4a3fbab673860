// optimor-cli run as a script uses it: output, messages and exit status.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Runs the optimor-cli program through the shell and compares its output, error text and exit
// status with fixed expectations. RunCli builds the command line and has Capture execute it, and
// Lines splits the text so that tests can index the log from either end. The exit status is 0 for
// a reached criterion, 1 for one not reached and 2 for input or usage errors. The status starts at
// -1, so a program that never started cannot pass as a success.
struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

std::string Capture(const std::string& command, int* status) {
  std::string text;
  FILE* pipe = popen(command.c_str(), "r");
  // Leaves *status untouched, so the caller's initial value has to mean failure already.
  if (pipe == nullptr) return text;
  char buffer[4096];
  // Reads until the program closes its end; closing the pipe earlier could end a program that is
  // still writing. The length is passed to append because the buffer has no terminating zero.
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
  const int raw = pclose(pipe);
  // A program ended by a signal has no exit code and is reported as -1.
  if (status != nullptr) *status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return text;
}

// Arguments are given shell-quoted.
Outcome RunCli(const std::string& arguments) {
  const std::string command = std::string(OPTIMOR_CLI) + " run " + arguments;
  Outcome outcome;
  // The program runs twice, once for each stream, so output and error text come from separate
  // executions and the status belongs to the first.
  outcome.out = Capture(command + " 2>/dev/null", &outcome.status);
  // The order of the redirections matters: stderr is pointed at the pipe first, then stdout is
  // discarded. The other way round both would go to /dev/null.
  outcome.err = Capture(command + " 2>&1 >/dev/null", nullptr);
  return outcome;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t from = 0;
  // Keeps empty lines but drops text after the last newline: "a\n\nb" gives "a" and "".
  for (std::size_t end; (end = text.find('\n', from)) != std::string::npos; from = end + 1) {
    lines.push_back(text.substr(from, end - from));
  }
  return lines;
}

TEST(OptimorCliRun, PrintsTheLogAndExitsByTheVerdict) {
  struct Case {
    const char* arguments;
    int status;
    // A null pointer here or in lastIteration skips that check.
    const char* line7;
    const char* lastIteration;
    const char* verdict;
  };
  const Case cases[] = {
      {"--x 1,1", 0, "k=0:     X=(1.000000, 1.000000);   grad=(2.000000, 2.000000);   F=2.000000", "k=67:",
       "Критерий останова достигнут."},
      {"--x 1,1 --criterion epsilon", 0, nullptr, "k=57:", "Критерий останова достигнут."},
      {"--x 1,1 --max-iterations 10 --accuracy 0", 1, "k=0:     X=(1.0, 1.0);   grad=(2.0, 2.0);   F=2.0", "k=10:",
       "Критерий останова НЕ достигнут. Попробуйте поменять шаг, уменьшить точность либо увеличить max количество "
       "итераций."},
      {"--formula '(x1-1)^2+4*(x2-1)^2' --method steepest", 0,
       "k=0:     X=(0.000000, 0.000000);   grad=(-2.000000, -8.000000);   h=0.000000;   F=5.000000", "k=15:",
       "Критерий останова достигнут."},
      {"--method simplex --step 1", 0, "Точки начального симплекса:", nullptr, "Критерий останова достигнут."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    const Outcome outcome = RunCli(c.arguments);
    EXPECT_EQ(outcome.status, c.status);
    EXPECT_EQ(outcome.err, "");
    const std::vector<std::string> lines = Lines(outcome.out);
    // Seven header lines, at least one method line and four closing lines; this also keeps the
    // indexes below in range.
    ASSERT_GE(lines.size(), 12u);
    if (c.line7 != nullptr) {
      EXPECT_EQ(lines[7], c.line7);
    }
    if (c.lastIteration != nullptr) {
      // The last method line sits just before the four closing lines. The colon in the prefix
      // keeps "k=10:" from matching k=100.
      EXPECT_EQ(lines[lines.size() - 5].rfind(c.lastIteration, 0), 0u) << lines[lines.size() - 5];
    }
    EXPECT_EQ(lines[lines.size() - 3], c.verdict);
    EXPECT_EQ(lines.back().rfind("Время выполнения: ", 0), 0u);
  }
}

TEST(OptimorCliRun, HeaderRepeatsTheInputsAsTyped) {
  // The third start value is left out and appears as 0. The accuracy is a list item, not a number:
  // 2 selects 1.0E-3. Three variables make the header eight lines long.
  const Outcome outcome = RunCli("--variables 3 --x '1.50,-2' --step 0.5 --accuracy 2 --method blind --seed 1");
  const std::vector<std::string> lines = Lines(outcome.out);
  ASSERT_GE(lines.size(), 8u);
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 8),
            (std::vector<std::string>{"Метод слепого поиска", "Уравнение: F(x)=x1^2+x2^2", "x1=1.50", "x2=-2", "x3=0",
                                      "Шаг поиска: 0.5", "Точность: 1.0E-3", ""}));
}

TEST(OptimorCliRun, SeedRepeatsABlindSearch) {
  // The measured time is the part that may differ between two equal runs, so it is cut off before
  // comparing.
  const auto withoutTime = [](std::string text) { return text.substr(0, text.rfind("Время выполнения")); };
  const Outcome first = RunCli("--method blind --x 3,-4 --seed 424242");
  // Uses the number in place of the name, so the comparison also shows that 4 and blind select the
  // same method.
  const Outcome second = RunCli("--method 4 --x 3,-4 --seed 424242");
  EXPECT_EQ(withoutTime(first.out), withoutTime(second.out));
  // Two empty outputs would compare equal, so a real log is required as well.
  EXPECT_GT(Lines(first.out).size(), 20u);
}

TEST(OptimorCliRun, BadInputIsReportedAsTheWindowWould) {
  struct Case {
    const char* arguments;
    const char* message;
  };
  const Case cases[] = {
      {"--x 1,abc", "Ошибка! Вы ввели недопустимое значение переменной \"x2\"\n"},
      {"--formula 'x1+'", "Ошибка в формуле!\n"},
      {"--step 0,1", "'0,1' is not a valid floating point value\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    const Outcome outcome = RunCli(c.arguments);
    // Wrong usage gives the same status 2; the message is what tells the two apart.
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.err, c.message);
    EXPECT_EQ(outcome.out, "") << "no log";
  }
}

TEST(OptimorCliRun, WrongUsage) {
  // Several values sit just outside their range: method 3 is a group caption, accuracy 12 follows
  // the last item 11, and three start values are one too many for two variables. "--formula" lacks
  // its value, and "--colour" is no known option.
  for (const char* arguments : {"--method 3", "--variables 9", "--accuracy 12", "--max-iterations 0",
                                "--max-iterations 250001", "--criterion gamma", "--x 1,2,3", "--seed -1",
                                "--formula", "--colour red"}) {
    SCOPED_TRACE(arguments);
    const Outcome outcome = RunCli(arguments);
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.err.rfind("usage:", 0), 0u);
    EXPECT_EQ(outcome.out, "");
  }
}

}  // namespace
