// Default file names and the saved result log.
#include <gtest/gtest.h>

#include <string_view>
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
  EXPECT_EQ(DefaultDataFileName({2024, 1, 31, 9, 45, 0}), "data_240131-094500");
  EXPECT_EQ(DefaultResultFileName({2000, 12, 5, 23, 59, 7}), "result_001205-235907");
  EXPECT_EQ(DefaultDataFileName({2109, 3, 4, 0, 0, 1}), "data_090304-000001");
  const std::string now = DefaultResultFileName();
  ASSERT_EQ(now.size(), std::string_view("result_YYMMDD-HHMMSS").size());
  EXPECT_EQ(now[13], '-');
}

class ResultLogTest : public testing::TempDirTest {};

TEST_F(ResultLogTest, LinesAreWindows1251EachEndedByCrLf) {
  const std::vector<std::string_view> lines = {"Метод слепого пошуку", "", "x1 = 1.000000 漢"};
  SaveResultLog(Path("result.txt"), lines);
  EXPECT_EQ(ReadBytes(Path("result.txt")),
            "\xCC\xE5\xF2\xEE\xE4 \xF1\xEB\xE5\xEF\xEE\xE3\xEE \xEF\xEE\xF8\xF3\xEA\xF3\r\n\r\nx1 = 1.000000 ?\r\n");
}

TEST_F(ResultLogTest, TextFormSplitsAtLineFeeds) {
  SaveResultLogText(Path("a.txt"), "one\r\ntwo\nthree");
  EXPECT_EQ(ReadBytes(Path("a.txt")), "one\r\ntwo\r\nthree\r\n");
  SaveResultLogText(Path("b.txt"), "last is empty\n");
  EXPECT_EQ(ReadBytes(Path("b.txt")), "last is empty\r\n\r\n");
  SaveResultLogText(Path("c.txt"), "");
  EXPECT_EQ(ReadBytes(Path("c.txt")), "");
}

TEST_F(ResultLogTest, ReplacesTheFileOrReportsAndLeavesIt) {
  WriteBytes(Path("result.txt"), "a much longer old log\r\n");
  SaveResultLogText(Path("result.txt"), "new");
  EXPECT_EQ(ReadBytes(Path("result.txt")), "new\r\n");

  WriteBytes(Path("plain"), "x");  // a folder that is a file stops even root
  EXPECT_THROW(SaveResultLogText(Path("plain") / "result.txt", "new"), EFileWriteError);
  EXPECT_EQ(Entries(), (std::vector<std::string>{"plain", "result.txt"}));
}

}  // namespace
}  // namespace veltrane::store
