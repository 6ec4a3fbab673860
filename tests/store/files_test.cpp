// Default file names and the saved result log.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "shell/store/file_io.h"
#include "shell/store/file_names.h"
#include "shell/store/result_log.h"
#include "store_fixture.h"

namespace veltrane::store {
namespace {

using testing::ReadBytes;
using testing::WriteBytes;

TEST(FileNames, PrefixAndTwoDigitDateAndTime) {
  // The fields run year, month, day, hour, minute, second, with January as 1. Each is padded to
  // two digits, so month 1 gives "01".
  EXPECT_EQ(DefaultDataFileName({2024, 1, 31, 9, 45, 0}), "data_240131-094500");
  EXPECT_EQ(DefaultResultFileName({2000, 12, 5, 23, 59, 7}), "result_001205-235907");
  // The century is dropped: 2109 gives "09", the same as 2009 would.
  EXPECT_EQ(DefaultDataFileName({2109, 3, 4, 0, 0, 1}), "data_090304-000001");
  const std::string now = DefaultResultFileName();
  // The current time cannot be predicted, so the shape alone is checked. The length has to hold
  // before the hyphen is read at index 13, which is 7 characters of "result_" plus 6 of the date.
  ASSERT_EQ(now.size(), std::string_view("result_YYMMDD-HHMMSS").size());
  EXPECT_EQ(now[13], '-');
}

class ResultLogTest : public testing::TempDirTest {};

TEST_F(ResultLogTest, LinesAreWindows1251EachEndedByCrLf) {
  // The middle line is empty and has to leave a bare CR LF. The last holds a character outside
  // Windows-1251, which becomes "?" and does not stop the save.
  const std::vector<std::string_view> lines = {"Метод слепого пошуку", "", "x1 = 1.000000 漢"};
  SaveResultLog(Path("result.txt"), lines);
  EXPECT_EQ(ReadBytes(Path("result.txt")),
            "\xCC\xE5\xF2\xEE\xE4 \xF1\xEB\xE5\xEF\xEE\xE3\xEE \xEF\xEE\xF8\xF3\xEA\xF3\r\n\r\nx1 = 1.000000 ?\r\n");
}

TEST_F(ResultLogTest, TextFormSplitsAtLineFeeds) {
  // A CR before the LF belongs to the line end, so "one" does not get a second CR. The last line
  // gets a CR LF although the text has none there.
  SaveResultLogText(Path("a.txt"), "one\r\ntwo\nthree");
  EXPECT_EQ(ReadBytes(Path("a.txt")), "one\r\ntwo\r\nthree\r\n");
  // A final LF separates and does not terminate: after it comes one more line, an empty one, hence
  // two line ends in the file.
  SaveResultLogText(Path("b.txt"), "last is empty\n");
  EXPECT_EQ(ReadBytes(Path("b.txt")), "last is empty\r\n\r\n");
  // An empty text is the exception to that rule. It gives no lines at all, so the file has no
  // bytes.
  SaveResultLogText(Path("c.txt"), "");
  EXPECT_EQ(ReadBytes(Path("c.txt")), "");
}

TEST_F(ResultLogTest, ReplacesTheFileOrReportsAndLeavesIt) {
  // The old log is longer than the new one, so writing over it without cutting it short would
  // leave a tail of old text.
  WriteBytes(Path("result.txt"), "a much longer old log\r\n");
  SaveResultLogText(Path("result.txt"), "new");
  EXPECT_EQ(ReadBytes(Path("result.txt")), "new\r\n");

  WriteBytes(Path("plain"), "x");  // a folder that is a file stops even root
  EXPECT_THROW(SaveResultLogText(Path("plain") / "result.txt", "new"), EFileWriteError);
  // The log from the successful save is still there, and a temporary file left by the failed one
  // would show up as a third name.
  EXPECT_EQ(Entries(), (std::vector<std::string>{"plain", "result.txt"}));
}

class ReplaceFileTest : public testing::TempDirTest {};

// A link that names a file not yet there is followed like any other: the
// file is created where the link points, and the link stays a link.
TEST_F(ReplaceFileTest, ADanglingLinkGetsItsTargetCreated) {
  std::filesystem::create_directory(Path("elsewhere"));
  struct Case {
    const char* name;
    // The first pair is the link written through; any others are the further links on the way to
    // the target.
    std::vector<std::pair<std::string, std::string>> links;  // (link, what it names)
    const char* target;
  };
  const Case cases[] = {
      {"relative", {{"a.opn", "target.opn"}}, "target.opn"},
      {"absolute, in another folder", {{"b.opn", Path("elsewhere/b.opn").string()}}, "elsewhere/b.opn"},
      {"a chain", {{"c.opn", "c2.opn"}, {"c2.opn", "elsewhere/c.opn"}}, "elsewhere/c.opn"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& [link, names] : c.links) std::filesystem::create_symlink(names, Path(link));
    const std::filesystem::path link = Path(c.links.front().first);
    // The first write meets a link to nothing and has to create the target. The second finds the
    // target in place, so both ways through the link are covered.
    ReplaceFile(link, "[s]\r\nk=1\r\n");
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadBytes(Path(c.target)), "[s]\r\nk=1\r\n");
    ReplaceFile(link, "[s]\r\nk=2\r\n");
    EXPECT_EQ(ReadBytes(Path(c.target)), "[s]\r\nk=2\r\n");
  }
  // Had a link been resolved wrongly, a stray file would appear here. The targets of "b.opn" and
  // "c.opn" lie inside "elsewhere", so this folder lists just their links.
  EXPECT_EQ(Entries(), (std::vector<std::string>{"a.opn", "b.opn", "c.opn", "c2.opn", "elsewhere", "target.opn"}));
}

// Where the target cannot be made, the write is refused with the reason and
// the links are left as they were.
TEST_F(ReplaceFileTest, ALinkWhoseTargetCannotBeMadeIsReported) {
  std::filesystem::create_symlink("no-folder/target.opn", Path("missing.opn"));
  // These two name each other, so following them has no end and the system gives up with its own
  // error.
  std::filesystem::create_symlink("loop2.opn", Path("loop1.opn"));
  std::filesystem::create_symlink("loop1.opn", Path("loop2.opn"));
  const std::pair<const char*, const char*> cases[] = {
      {"missing.opn", "No such file or directory"},
      {"loop1.opn", "Too many levels of symbolic links"},
  };
  for (const auto& [name, reason] : cases) {
    try {
      ReplaceFile(Path(name), "x");
      // Unlike FAIL, this does not leave the test, so the second case still runs after the first
      // one fails.
      ADD_FAILURE() << name;
    } catch (const EFileWriteError& error) {
      EXPECT_EQ(error.Reason(), reason) << name;
      // The error names the path the caller gave, not the place the link leads to.
      EXPECT_EQ(error.Path(), Path(name));
    }
  }
  EXPECT_EQ(Entries(), (std::vector<std::string>{"loop1.opn", "loop2.opn", "missing.opn"}));
  EXPECT_TRUE(std::filesystem::is_symlink(Path("missing.opn")));
}

}  // namespace
}  // namespace veltrane::store
