// SPDX-License-Identifier: GPL-3.0-or-later
// Default file names and the saved result log.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "shell/store/file_io.h"
#include "shell/store/file_names.h"
#include "shell/store/ini_file.h"
#include "shell/store/iteration_csv.h"
#include "shell/store/result_log.h"
#include "store_fixture.h"

namespace veltrane::store {
namespace {

using testing::FileSizeLimit;
using testing::ReadBytes;
using testing::WriteBytes;

// A name of `bytes` bytes ending in `suffix`.
std::string NameOf(std::size_t bytes, std::string_view suffix) {
  return std::string(bytes - suffix.size(), 'n') + std::string(suffix);
}

// The fault `save` raised; a test failure when it raised none.
FileFault FaultOf(const std::function<void()>& save) {
  try {
    save();
  } catch (const EFileWriteError& error) {
    return error.Fault();
  }
  ADD_FAILURE() << "the save succeeded";
  return {};
}

mode_t Umask() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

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

class ReplaceFileTest : public testing::TempDirTest {};

// Every save of the stores, under names up to the file system's limit of
// 255 bytes: the temporary beside the file has a short name of its own, so
// no name that the file system takes for the file fails, and none is left.
TEST_F(ReplaceFileTest, NamesUpToTheFileSystemsLimitAreSavedByEveryStore) {
  const std::vector<long double> point = {1.5L};
  const IterationTable table{{{"x1"}, "F"}, 0, [&](int) { return point.data(); }, [](int) { return 2.0L; }};
  const struct {
    const char* store;
    std::function<void(const std::filesystem::path&)> save;
    std::string bytes;  // what the file then holds
  } stores[] = {
      {"ReplaceFile", [](const std::filesystem::path& path) { ReplaceFile(path, "bytes"); }, "bytes"},
      {"result log", [](const std::filesystem::path& path) { SaveResultLogText(path, "log"); }, "log\r\n"},
      {"iteration table", [&](const std::filesystem::path& path) { SaveIterationTable(path, table); },
       "k,x1,F\r\n0,1.5,2\r\n"},
      {"data file", [](const std::filesystem::path& path) { TdIniFile(path).WriteInteger("s", "k", 1); },
       "[s]\r\nk=1\r\n"},
  };
  std::vector<std::string> saved;
  for (const std::size_t bytes : {200u, 237u, 238u, 239u, 240u, 254u, 255u}) {
    for (const auto& store : stores) {
      SCOPED_TRACE(std::string(store.store) + ", " + std::to_string(bytes) + " bytes");
      const std::string name = NameOf(bytes, "." + std::to_string(saved.size()));
      store.save(Path(name));
      EXPECT_EQ(ReadBytes(Path(name)), store.bytes);
      EXPECT_EQ(std::filesystem::status(Path(name)).permissions(), std::filesystem::perms(0666 & ~Umask()));
      store.save(Path(name));  // over the file it made
      EXPECT_EQ(ReadBytes(Path(name)), store.bytes);
      saved.push_back(name);
    }
  }
  std::sort(saved.begin(), saved.end());
  EXPECT_EQ(Entries(), saved) << "no temporary file is left";
}

// Links and permissions, with names at the limit: the link stays, its
// target is replaced and keeps its permissions.
TEST_F(ReplaceFileTest, ALinkOfALongNameToATargetOfALongName) {
  const std::string target = NameOf(255, ".target"), link = NameOf(255, ".link");
  WriteBytes(Path(target), "old");
  std::filesystem::permissions(Path(target), std::filesystem::perms(0640));
  std::filesystem::create_symlink(target, Path(link));
  ReplaceFile(Path(link), "new");
  EXPECT_TRUE(std::filesystem::is_symlink(Path(link)));
  EXPECT_EQ(ReadBytes(Path(target)), "new");
  EXPECT_EQ(std::filesystem::status(Path(target)).permissions(), std::filesystem::perms(0640));
  EXPECT_EQ(Entries(), (std::vector<std::string>{target, link}));
}

// Whatever step fails, the fault says which and why, the old file is as it
// was, and no temporary file is left.
TEST_F(ReplaceFileTest, AFailureAtAnyStepLeavesTheOldFileAndNoTemporary) {
  WriteBytes(Path("old.txt"), "old content");
  WriteBytes(Path("plain"), "a file, not a folder");
  std::filesystem::create_directory(Path("folder.txt"));
  std::filesystem::create_symlink("loop2", Path("loop1"));
  std::filesystem::create_symlink("loop1", Path("loop2"));
  const std::vector<std::string> before = Entries();
  const struct {
    const char* name;
    std::filesystem::path path;
    FileFault fault;
    rlim_t sizeLimit;  // 0: none
  } cases[] = {
      {"a missing folder", Path("missing/new.txt"), FileFault::System(FileStep::kCreate, ENOENT), 0},
      {"a file for a folder", Path("plain/new.txt"), FileFault::System(FileStep::kCreate, ENOTDIR), 0},
      {"a folder for the file", Path("folder.txt"), FileFault::NotRegularFile(FileStep::kCreate), 0},
      {"a loop of links", Path("loop1"), FileFault::System(FileStep::kCreate, ELOOP), 0},
      {"a name above the limit", Path(NameOf(256, ".txt")), FileFault::System(FileStep::kCreate, ENAMETOOLONG), 0},
      {"the content beyond the file size limit", Path("old.txt"), FileFault::System(FileStep::kWrite, EFBIG), 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FileFault fault;
    if (c.sizeLimit != 0) {
      const FileSizeLimit limit(c.sizeLimit);
      fault = FaultOf([&] { ReplaceFile(c.path, "new content, longer than the limit"); });
    } else {
      fault = FaultOf([&] { ReplaceFile(c.path, "new content, longer than the limit"); });
    }
    EXPECT_EQ(fault, c.fault);
    EXPECT_EQ(Entries(), before);
    EXPECT_EQ(ReadBytes(Path("old.txt")), "old content");
  }
}

// The English texts the command-line tools print: the step in what(), the
// system's words for its errors, the numbers of the read limit.
TEST(FileFaultText, SaysTheStepAndTheReason) {
  const struct {
    FileFault fault;
    const char* what;
  } cases[] = {
      {FileFault::System(FileStep::kCreate, ENOENT), "Cannot create file \"f\". No such file or directory"},
      {FileFault::System(FileStep::kWrite, ENOSPC), "Cannot write file \"f\". No space left on device"},
      {FileFault::System(FileStep::kWrite, EFBIG), "Cannot write file \"f\". File too large"},
      {FileFault::System(FileStep::kReplace, EACCES), "Cannot replace file \"f\". Permission denied"},
      {FileFault::NotRegularFile(FileStep::kCreate), "Cannot create file \"f\". Not a regular file"},
      {FileFault::AboveReadLimit(kMaxFileBytes + 1),
       "Cannot read file \"f\". File of 67108865 bytes is larger than the limit of 67108864 bytes"},
  };
  for (const auto& c : cases) EXPECT_STREQ(EFileWriteError("f", c.fault).what(), c.what);
}

// What the settings store learns of a write it cannot make: the folder
// made where it is missing, and nothing left behind.
TEST_F(ReplaceFileTest, AWritesFaultIsFoundByTryingIt) {
  WriteBytes(Path("plain"), "x");
  std::filesystem::create_directory(Path("folder.conf"));
  const std::vector<std::string> before = Entries();
  EXPECT_FALSE(FindWriteFault(Path("a.conf"), 100));
  EXPECT_EQ(FindWriteFault(Path("plain/a.conf"), 100), FileFault::System(FileStep::kCreate, ENOTDIR));
  EXPECT_EQ(FindWriteFault(Path("plain/sub/a.conf"), 100), FileFault::System(FileStep::kCreate, ENOTDIR));
  EXPECT_EQ(FindWriteFault(Path("folder.conf"), 100), FileFault::NotRegularFile(FileStep::kCreate));
  {
    const FileSizeLimit limit(10);
    EXPECT_EQ(FindWriteFault(Path("a.conf"), 100), FileFault::System(FileStep::kWrite, EFBIG));
  }
  EXPECT_EQ(Entries(), before);
  EXPECT_FALSE(FindWriteFault(Path("new/folder/a.conf"), 100));
  EXPECT_TRUE(std::filesystem::is_directory(Path("new/folder")));
  EXPECT_TRUE(std::filesystem::is_empty(Path("new/folder")));
}

// A link that names a file not yet there is followed like any other: the
// file is created where the link points, and the link stays a link.
TEST_F(ReplaceFileTest, ADanglingLinkGetsItsTargetCreated) {
  std::filesystem::create_directory(Path("elsewhere"));
  struct Case {
    const char* name;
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
    ReplaceFile(link, "[s]\r\nk=1\r\n");
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadBytes(Path(c.target)), "[s]\r\nk=1\r\n");
    ReplaceFile(link, "[s]\r\nk=2\r\n");
    EXPECT_EQ(ReadBytes(Path(c.target)), "[s]\r\nk=2\r\n");
  }
  EXPECT_EQ(Entries(), (std::vector<std::string>{"a.opn", "b.opn", "c.opn", "c2.opn", "elsewhere", "target.opn"}));
}

// Where the target cannot be made, the write is refused with the reason and
// the links are left as they were.
TEST_F(ReplaceFileTest, ALinkWhoseTargetCannotBeMadeIsReported) {
  std::filesystem::create_symlink("no-folder/target.opn", Path("missing.opn"));
  std::filesystem::create_symlink("loop2.opn", Path("loop1.opn"));
  std::filesystem::create_symlink("loop1.opn", Path("loop2.opn"));
  const std::pair<const char*, const char*> cases[] = {
      {"missing.opn", "No such file or directory"},
      {"loop1.opn", "Too many levels of symbolic links"},
  };
  for (const auto& [name, reason] : cases) {
    try {
      ReplaceFile(Path(name), "x");
      ADD_FAILURE() << name;
    } catch (const EFileWriteError& error) {
      EXPECT_EQ(error.Reason(), reason) << name;
      EXPECT_EQ(error.Fault().step, FileStep::kCreate) << name;
      EXPECT_EQ(error.Path(), Path(name));
    }
  }
  EXPECT_EQ(Entries(), (std::vector<std::string>{"loop1.opn", "loop2.opn", "missing.opn"}));
  EXPECT_TRUE(std::filesystem::is_symlink(Path("missing.opn")));
}

}  // namespace
}  // namespace veltrane::store
