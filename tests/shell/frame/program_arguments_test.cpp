// SPDX-License-Identifier: GPL-3.0-or-later
// The window programs' command line: one data file, --quit-after,
// --picture, and wrong usage named before any window exists.
#include "shell/frame/program_arguments.h"

#include <gtest/gtest.h>

#include <QMainWindow>
#include <QTest>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "looptuner/window/tunivar_kit.h"
#include "minimizer/window/optimor_kit.h"
#include "shell/frame/session_end.h"

namespace veltrane::frame {
namespace {

// Hands written-out command lines to ReadProgramArguments and checks the variant it returns: the
// arguments it took, or an int, the exit status. Read builds the argv a main would get, and both
// table tests go through it, the first with Optimor's identity by default, the second with the
// identity each row names. A row with status -1 expects the first alternative and compares its
// fields, any other row only the status. The last test skips the reading: it gives a filled
// ProgramArguments to ApplyProgramArguments and waits for the window to close.
std::variant<ProgramArguments, int> Read(std::vector<std::string> args,
                                         const ProgramIdentity& identity = minimizer::OptimorKit().identity) {
  // The command takes the place of argv[0]. The const_cast is there only because argv's elements
  // are plain char pointers.
  std::vector<char*> argv{const_cast<char*>(identity.command)};
  // These pointers lead into args, Read's own copy, so they hold only until Read returns.
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  // The closing null is not counted: for one argument argv has three elements and argc is 2.
  return ReadProgramArguments(static_cast<int>(argv.size()) - 1, argv.data(), identity);
}

TEST(ProgramArguments, ADataFileAndTheQuitTimeOrWrongUsage) {
  struct Case {
    std::vector<std::string> args;
    std::optional<QString> dataFile;
    std::optional<int> quitAfterMs;
    int status;  // -1: the arguments are taken
  };
  // A quit time of 0 is a value and differs from none given. After "--" an argument that begins
  // with dashes is a file name, and a lone "-" is one without it. The refused quit times are a
  // missing one, a negative one, one with an exponent and one that is too large.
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
    // All rows share the checks below, so the trace tells which command line failed.
    SCOPED_TRACE(trace);
    const auto read = Read(c.args);
    if (c.status >= 0) {
      // A failed ASSERT leaves the whole test, so std::get is not reached with the other
      // alternative, where it would throw.
      ASSERT_TRUE(std::holds_alternative<int>(read));
      EXPECT_EQ(std::get<int>(read), c.status);
      continue;
    }
    ASSERT_TRUE(std::holds_alternative<ProgramArguments>(read));
    EXPECT_EQ(std::get<ProgramArguments>(read).dataFile, c.dataFile);
    EXPECT_EQ(std::get<ProgramArguments>(read).quitAfterMs, c.quitAfterMs);
  }
}

// --picture with its page and size, wherever they stand; the pages are
// the program's (Optimor has one, so no --page).
TEST(ProgramArguments, APictureOfAPageAtASizeOrWrongUsage) {
  struct Case {
    const char* program;
    std::vector<std::string> args;
    int status;  // -1: the arguments are taken
    // The defaults let a refused row stop after its status.
    QString file = {};
    bool svg = false;
    int page = 0;
    // Empty when no --size was given: the reader passes that on and puts no default size in.
    std::optional<QSize> size = std::nullopt;
    bool compare = false;
    std::optional<int> iteration = std::nullopt;
  };
  // The picture's type follows the file's extension in either case (a.SVG is an SVG), while the x
  // in a size must be small. Of two --size options the last counts: 200x150 and then 4096x4096
  // gives 4096x4096. Both of those sizes are taken alone or last, and 199 or 4097 wide and 149
  // high are refused. For Tunivar the page trajectory is 0 and transient is 1.
  const Case cases[] = {
      {"optimor", {"--picture", "graph.png", "task.opn"}, -1, QStringLiteral("graph.png")},
      {"optimor",
       {"task.opn", "--size", "640x480", "--picture", "a.SVG"},
       -1,
       QStringLiteral("a.SVG"),
       true,
       0,
       QSize(640, 480)},
      {"optimor",
       {"--picture", "a.png", "--size", "200x150", "--size", "4096x4096", "t.opn"},
       -1,
       QStringLiteral("a.png"),
       false,
       0,
       QSize(4096, 4096)},
      {"tunivar", {"--page", "transient", "t.tvn", "--picture", "p.png"}, -1, QStringLiteral("p.png"), false, 1},
      {"tunivar", {"--picture", "p.svg", "--page", "trajectory", "t.tvn"}, -1, QStringLiteral("p.svg"), true, 0},
      {"optimor", {"--compare", "--picture", "c.png", "t.opn"}, -1, QStringLiteral("c.png"), false, 0, {}, true},
      {"tunivar", {"t.tvn", "--picture", "c.svg", "--compare"}, -1, QStringLiteral("c.svg"), true, 0, {}, true},
      {"optimor",
       {"--picture", "a.png", "--iteration", "0", "t.opn"},
       -1,
       QStringLiteral("a.png"),
       false,
       0,
       {},
       false,
       0},
      {"tunivar",
       {"--iteration", "12", "--picture", "a.png", "t.tvn"},
       -1,
       QStringLiteral("a.png"),
       false,
       0,
       {},
       false,
       12},
      {"optimor", {"--iteration", "3", "t.opn"}, 2},  // no picture
      {"optimor", {"--picture", "a.png", "--iteration", "-1", "t.opn"}, 2},
      {"optimor", {"--picture", "a.png", "--iteration", "x", "t.opn"}, 2},
      {"optimor", {"--picture", "a.png", "t.opn", "--iteration"}, 2},      // the value missing
      {"optimor", {"--compare", "t.opn"}, 2},                              // no picture
      {"optimor", {"--picture", "a.png"}, 2},                              // no data file
      {"optimor", {"--picture", "a.jpg", "t.opn"}, 2},                     // neither PNG nor SVG
      {"optimor", {"--picture", "png", "t.opn"}, 2},                       // no extension
      {"optimor", {"t.opn", "--picture"}, 2},                              // no file
      {"optimor", {"--size", "640x480", "t.opn"}, 2},                      // no picture
      {"tunivar", {"--page", "transient", "t.tvn"}, 2},                    // no picture
      {"optimor", {"--picture", "a.png", "--page", "graph", "t.opn"}, 2},  // one page: no choice
      {"tunivar", {"--picture", "a.png", "--page", "result", "t.tvn"}, 2},
      {"tunivar", {"--picture", "a.png", "--page", "t.tvn"}, 2},  // the page's value missing
      {"optimor", {"--picture", "a.png", "--quit-after", "10", "t.opn"}, 2},
      {"optimor", {"--picture", "a.png", "--size", "199x150", "t.opn"}, 2},
      {"optimor", {"--picture", "a.png", "--size", "200x149", "t.opn"}, 2},
      {"optimor", {"--picture", "a.png", "--size", "4097x600", "t.opn"}, 2},
      {"optimor", {"--picture", "a.png", "--size", "640X480", "t.opn"}, 2},
      {"optimor", {"--picture", "a.png", "--size", "640x480x1", "t.opn"}, 2},
      {"optimor", {"--picture", "a.png", "--size", "+640x480", "t.opn"}, 2},
      {"optimor", {"--picture", "a.png", "--size", "640x", "t.opn"}, 2},
      {"optimor", {"--picture", "a.png", "--size", "0000000640x480", "t.opn"}, 2},
  };
  for (const Case& c : cases) {
    std::string trace = std::string(c.program) + " ";
    for (const std::string& arg : c.args) trace += arg + " ";
    SCOPED_TRACE(trace);
    // A copy, since the kit the function returns is gone at the end of this statement. Any name
    // but optimor gives Tunivar's identity.
    const ProgramIdentity identity =
        std::string(c.program) == "optimor" ? minimizer::OptimorKit().identity : looptuner::TunivarKit().identity;
    const auto read = Read(c.args, identity);
    if (c.status >= 0) {
      ASSERT_TRUE(std::holds_alternative<int>(read));
      EXPECT_EQ(std::get<int>(read), c.status);
      continue;
    }
    ASSERT_TRUE(std::holds_alternative<ProgramArguments>(read));
    const std::optional<PictureRequest>& picture = std::get<ProgramArguments>(read).picture;
    ASSERT_TRUE(picture.has_value());
    EXPECT_EQ(picture->file, c.file);
    EXPECT_EQ(picture->svg, c.svg);
    EXPECT_EQ(picture->page, c.page);
    EXPECT_EQ(picture->pageSize, c.size);
    EXPECT_EQ(picture->compare, c.compare);
    EXPECT_EQ(picture->iteration, c.iteration);
  }
}

TEST(ProgramArguments, TheFileIsOpenedAndTheSessionEndsByItself) {
  QMainWindow window;
  window.show();
  int quits = 0;
  // quits is captured by reference, so it is declared before sessionEnd and outlives it.
  SessionEnd sessionEnd(window, [&] { ++quits; });
  std::vector<QString> opened;
  ApplyProgramArguments({QStringLiteral("task.opn"), 10, std::nullopt}, sessionEnd,
                        [&](const QString& path) { opened.push_back(path); });
  // The file is opened inside the call, before events are processed; the window closes only later,
  // when the wait below runs the event loop.
  EXPECT_EQ(opened, std::vector<QString>{QStringLiteral("task.opn")});
  EXPECT_TRUE(window.isVisible());
  // Returns as soon as the window is hidden; the 5000 ms are only the limit for a failure.
  EXPECT_TRUE(QTest::qWaitFor([&] { return !window.isVisible(); }, 5000));
  EXPECT_TRUE(sessionEnd.Ended());
  EXPECT_EQ(quits, 1);
}

}  // namespace
}  // namespace veltrane::frame
