// The window programs' command line: one data file, --quit-after, and wrong
// usage named before any window exists.
#include "shell/info/program_arguments.h"

#include <gtest/gtest.h>

#include <QMainWindow>
#include <QTest>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "minimizer/window/optimor_kit.h"
#include "shell/info/session_end.h"

namespace veltrane::info {
namespace {

// Feeds argument lists to ReadProgramArguments and checks which of its two results comes back: the
// arguments taken, or an exit status for a program that should stop at once. The helper builds an
// argv as main would receive it, with the program's name first and a null pointer last. The second
// test carries on from there: it applies arguments already taken to a window and waits for the
// session to end by itself.
std::variant<ProgramArguments, int> Read(std::vector<std::string> args) {
  std::vector<char*> argv{const_cast<char*>("optimor")};
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  // The closing null is not counted: for one argument the vector holds three pointers and argc is
  // 2. The pointers lead into the helper's own copy of the strings, which lives until the call is
  // over.
  return ReadProgramArguments(static_cast<int>(argv.size()) - 1, argv.data(), minimizer::OptimorKit().identity);
}

TEST(ProgramArguments, ADataFileAndTheQuitTimeOrWrongUsage) {
  struct Case {
    std::vector<std::string> args;
    std::optional<QString> dataFile;
    std::optional<int> quitAfterMs;
    int status;  // -1: the arguments are taken
  };
  // After "--" a word with leading dashes is a file name, and a single "-" is one too. A quit time
  // of 0 is taken, but -1 and 1e3 are not, nor is 86400001, one millisecond more than a day (24 *
  // 60 * 60 * 1000 = 86400000). Wrong usage gives 2, while --help and --version alone give 0.
  const Case cases[] = {
      {{}, std::nullopt, std::nullopt, -1},
      {{"task.opn"}, QStringLiteral("task.opn"), std::nullopt, -1},
      {{"/home/u/Задачи/данные 1.opn"}, QStringLiteral("/home/u/Задачи/данные 1.opn"), std::nullopt, -1},
      {{"--quit-after", "500", "task.opn"}, QStringLiteral("task.opn"), 500, -1},
      {{"task.opn", "--quit-after", "0"}, QStringLiteral("task.opn"), 0, -1},
      {{"--", "--task.opn"}, QStringLiteral("--task.opn"), std::nullopt, -1},
      {{"-"}, QStringLiteral("-"), std::nullopt, -1},
      {{"a.opn", "b.opn"}, std::nullopt, std::nullopt, 2},
      {{"--quit-after"}, std::nullopt, std::nullopt, 2},
      {{"--quit-after", "-1"}, std::nullopt, std::nullopt, 2},
      {{"--quit-after", "1e3"}, std::nullopt, std::nullopt, 2},
      {{"--quit-after", "86400001"}, std::nullopt, std::nullopt, 2},
      {{"--verbose"}, std::nullopt, std::nullopt, 2},
      {{"--help", "task.opn"}, std::nullopt, std::nullopt, 2},  // --help only alone
      {{"--version"}, std::nullopt, std::nullopt, 0},
      {{"--help"}, std::nullopt, std::nullopt, 0},
  };
  for (const Case& c : cases) {
    std::string trace;
    for (const std::string& arg : c.args) trace += arg + " ";
    SCOPED_TRACE(trace);
    const auto read = Read(c.args);
    if (c.status >= 0) {
      // ASSERT, because std::get on the other alternative would throw.
      ASSERT_TRUE(std::holds_alternative<int>(read));
      EXPECT_EQ(std::get<int>(read), c.status);
      continue;
    }
    ASSERT_TRUE(std::holds_alternative<ProgramArguments>(read));
    EXPECT_EQ(std::get<ProgramArguments>(read).dataFile, c.dataFile);
    EXPECT_EQ(std::get<ProgramArguments>(read).quitAfterMs, c.quitAfterMs);
  }
}

TEST(ProgramArguments, TheFileIsOpenedAndTheSessionEndsByItself) {
  QMainWindow window;
  window.show();
  int quits = 0;
  // The callback counts in place of quitting, so the test binary goes on.
  SessionEnd sessionEnd(window, [&] { ++quits; });
  std::vector<QString> opened;
  ApplyProgramArguments({QStringLiteral("task.opn"), 10, std::nullopt}, sessionEnd,
                        [&](const QString& path) { opened.push_back(path); });
  // The file is opened within the call itself, before any event has run.
  EXPECT_EQ(opened, std::vector<QString>{QStringLiteral("task.opn")});
  // Even a delay of 10 ms needs the event loop, which first runs in the wait below, so the window
  // is still there.
  EXPECT_TRUE(window.isVisible());
  EXPECT_TRUE(QTest::qWaitFor([&] { return !window.isVisible(); }, 5000));
  EXPECT_TRUE(sessionEnd.Ended());
  EXPECT_EQ(quits, 1);
}

}  // namespace
}  // namespace veltrane::info
