// SPDX-License-Identifier: GPL-3.0-or-later
// The file side: no cache, defaults for files that cannot be read, and
// writes that replace the file completely or not at all.
#include "shell/store/ini_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "store_fixture.h"

namespace veltrane::store {
namespace {

using testing::FileSizeLimit;
using testing::ReadBytes;
using testing::WriteBytes;

// Entries() lists a test's own folder, so comparing it with the exact names expected also catches
// a temporary file left by a write.
class IniFileTest : public testing::TempDirTest {};

TEST_F(IniFileTest, MissingFileReadsDefaultsAndIsCreatedByTheFirstWrite) {
  const TdIniFile file(Path("data.opn"));
  EXPECT_EQ(file.ReadString("s", "k", "d"), "d");
  EXPECT_EQ(file.ReadInteger("s", "k", 7), 7);
  file.EraseSection("s");  // changes nothing, so creates nothing
  // By now the object has been constructed, read twice and asked for an erase, and none of that
  // may create a file.
  EXPECT_FALSE(std::filesystem::exists(file.FileName));

  file.WriteString("s", "k", "v");
  EXPECT_EQ(ReadBytes(file.FileName), "[s]\r\nk=v\r\n");
  EXPECT_EQ(Entries(), std::vector<std::string>{"data.opn"});  // no temporary file left
}

TEST_F(IniFileTest, EveryOperationSeesTheFileAsItIsNow) {
  // Two objects on one path, so that a value remembered by either of them would show up as a stale
  // read.
  const TdIniFile writer(Path("shared.ini"));
  const TdIniFile reader(Path("shared.ini"));
  writer.WriteInteger("s", "n", 1);
  EXPECT_EQ(reader.ReadInteger("s", "n", 0), 1);
  WriteBytes(writer.FileName, "[s]\r\nn=2\r\n");  // changed behind both
  EXPECT_EQ(reader.ReadInteger("s", "n", 0), 2);
  writer.WriteInteger("s", "m", 3);
  // n=2 survives beside m=3, so the writer started from the bytes on the disk and not from the n=1
  // it had written itself.
  EXPECT_EQ(ReadBytes(writer.FileName), "[s]\r\nn=2\r\nm=3\r\n");
}

TEST_F(IniFileTest, OneCommitWritesTheSameBytesAsWritesOneByOne) {
  // The start text gives each edit something to meet: a comment ahead of the sections, an [s] to
  // erase and an x in [t] to overwrite.
  const std::string start = "; keep\r\n[s]\r\nb=old\r\n[t]\r\nx=1\r\n";
  const TdIniFile single(Path("single.ini"));
  const TdIniFile batch(Path("batch.ini"));
  WriteBytes(single.FileName, start);
  WriteBytes(batch.FileName, start);

  const std::uint8_t bytes[] = {'x', '1'};
  // Section names match whatever their case: "S" removes [s] along with b=old. The write of a then
  // makes a new [s], which goes after [t].
  single.EraseSection("S");
  single.WriteString("s", "a", "1");
  single.WriteBinary("s", "Func", bytes);
  single.WriteFloat("t", "x", 2.5);
  single.WriteInteger("new", "n", -2);

  // The same five edits in the same order as above, but made on one document and written by a
  // single Commit.
  IniDocument document = batch.Edit();
  document.EraseSection("S");
  document.WriteString("s", "a", "1");
  document.WriteBinary("s", "Func", bytes);
  document.WriteFloat("t", "x", 2.5);
  document.WriteInteger("new", "n", -2);
  batch.Commit(document);

  EXPECT_EQ(ReadBytes(batch.FileName), ReadBytes(single.FileName));
  // The comparison above would also pass if both ways were wrong alike, so the exact bytes are
  // pinned here. Func shows the binary form: two letters per byte, low half first, counted from A.
  // 'x' is 0x78, giving I (8) and H (7); '1' is 0x31, giving B (1) and D (3).
  EXPECT_EQ(ReadBytes(batch.FileName), "; keep\r\n[t]\r\nx=2.5\r\n[s]\r\na=1\r\nFunc=IHBD\r\n[new]\r\nn=-2\r\n");
}

TEST_F(IniFileTest, APathThatIsNotAFileReadsDefaultsAndRefusesWrites) {
  // A folder where the file should be: reads find nothing, and a write must
  // not replace what is there.
  std::filesystem::create_directory(Path("folder.opn"));
  const TdIniFile file(Path("folder.opn"));
  EXPECT_EQ(file.ReadString("s", "k", "d"), "d");
  EXPECT_THROW(file.WriteString("s", "k", "v"), EFileWriteError);
  EXPECT_TRUE(std::filesystem::is_directory(file.FileName));

  // A named pipe neither blocks the read nor gets replaced.
  ASSERT_EQ(::mkfifo(Path("pipe.opn").c_str(), 0600), 0);
  const TdIniFile pipe(Path("pipe.opn"));
  // Opening a pipe for reading normally waits for a writer, and there is none here. A read that
  // waited would hang the test instead of failing it.
  EXPECT_EQ(pipe.ReadInteger("s", "k", 4), 4);
  // POSIX lets a rename put a regular file over a pipe, so the refusal has to come from looking at
  // what is there before replacing it.
  EXPECT_THROW(pipe.WriteInteger("s", "k", 5), EFileWriteError);
  EXPECT_TRUE(std::filesystem::is_fifo(pipe.FileName));
}

TEST_F(IniFileTest, AFolderNobodyCanWriteInReportsTheFailure) {
  // Tests run as root, whom permission bits do not stop; a "folder" that is
  // a regular file stops everyone.
  WriteBytes(Path("plain"), "not a folder");
  const TdIniFile file(Path("plain") / "data.opn");
  try {
    file.WriteString("s", "k", "v");
    // FAIL() records the failure and returns from the test; it throws nothing that the catch below
    // could take for the expected error.
    FAIL() << "the write was not reported";
  } catch (const EFileWriteError& error) {
    EXPECT_EQ(std::string(error.what()), "Cannot create file \"" + file.FileName.string() + "\". Not a directory");
  }
  EXPECT_EQ(ReadBytes(Path("plain")), "not a folder");
}

TEST_F(IniFileTest, AFullDiskLeavesTheOldFileAsItWas) {
  const std::string old = "; old\r\n[s]\r\nk=1\r\n";
  const TdIniFile file(Path("data.opn"));
  WriteBytes(file.FileName, old);
  {
    // The old text is 17 bytes, so the limit is 21, while the new text needs 216. The write can
    // start but not finish, which is the case where a file rewritten in place would be damaged.
    const FileSizeLimit limit(old.size() + 4);
    try {
      file.WriteString("s", "k", std::string(200, 'v'));
      FAIL() << "the write was not reported";
    } catch (const EFileWriteError& error) {
      EXPECT_EQ(error.Reason(), "File too large");
      // The error names the data file the caller asked for, wherever the bytes were going when the
      // limit was hit.
      EXPECT_EQ(error.Path(), file.FileName);
    }
  }
  EXPECT_EQ(ReadBytes(file.FileName), old);
  EXPECT_EQ(Entries(), std::vector<std::string>{"data.opn"});
}

TEST_F(IniFileTest, AReplacedFileKeepsItsPermissionsAndLinks) {
  const TdIniFile file(Path("data.opn"));
  file.WriteInteger("s", "k", 1);
  // 0640 differs from the modes new files usually get (0644 under a umask of 022, 0600 from
  // mkstemp), so the check at the end shows that the mode was carried over.
  std::filesystem::permissions(file.FileName, std::filesystem::perms(0640));
  std::filesystem::create_symlink(file.FileName, Path("link.opn"));

  const TdIniFile link(Path("link.opn"));
  // A rename onto the link's own path would turn the link into a regular file and leave k=1 in its
  // target. The checks below rule out both.
  link.WriteInteger("s", "k", 2);
  EXPECT_TRUE(std::filesystem::is_symlink(link.FileName));
  EXPECT_EQ(ReadBytes(file.FileName), "[s]\r\nk=2\r\n");
  EXPECT_EQ(std::filesystem::status(file.FileName).permissions(), std::filesystem::perms(0640));
}

TEST_F(IniFileTest, AFileThatCannotBeReadIsNotOverwritten) {
  // One too large to be a data file (sparse, so it costs no disk): reading
  // it gives the defaults, but writing would lose what it holds.
  const TdIniFile file(Path("huge.opn"));
  WriteBytes(file.FileName, "[s]\r\nk=1\r\n");
  // One byte over the limit. The file grows at its end, so the section written above still stands
  // at its start.
  std::filesystem::resize_file(file.FileName, kMaxFileBytes + 1);
  // The default 0, although k=1 is within the first ten bytes: a file over the limit is not read
  // in part.
  EXPECT_EQ(file.ReadInteger("s", "k", 0), 0);
  EXPECT_THROW(file.WriteInteger("s", "j", 2), EFileWriteError);
  EXPECT_EQ(std::filesystem::file_size(file.FileName), kMaxFileBytes + 1);
  EXPECT_EQ(ReadBytes(file.FileName).substr(0, 10), "[s]\r\nk=1\r\n");
}

TEST_F(IniFileTest, ALoadTellsWhetherTheFileWasReadAndHasTheSection) {
  WriteBytes(Path("data.opn"), "; notes\r\n[Other]\r\nk=1\r\n[SECTION]\r\n");
  WriteBytes(Path("huge.opn"), "");
  std::filesystem::resize_file(Path("huge.opn"), kMaxFileBytes + 1);
  // data.opn spells the section [SECTION] and the first case asks for "Section", so the match
  // ignores case. An empty name finds no section, even with a comment line ahead of the first
  // header.
  const struct {
    std::filesystem::path path;
    std::string_view section;
    SectionRead::Status status;
    const char* reason;
  } cases[] = {
      {Path("data.opn"), "Section", SectionRead::Status::kRead, ""},  // an empty one is there all the same
      {Path("data.opn"), "Other", SectionRead::Status::kRead, ""},
      {Path("data.opn"), "Missing", SectionRead::Status::kNoSection, ""},
      {Path("data.opn"), "", SectionRead::Status::kNoSection, ""},
      {Path("none.opn"), "Section", SectionRead::Status::kUnreadable, "No such file or directory"},
      {dir_, "Section", SectionRead::Status::kUnreadable, "Not a regular file"},
      {Path("huge.opn"), "Section", SectionRead::Status::kUnreadable,
       "File of 67108865 bytes is larger than the limit of 67108864 bytes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.string() + " [" + std::string(c.section) + "]");
    const SectionRead read = TdIniFile(c.path).ReadSection(c.section);
    EXPECT_EQ(read.status, c.status);
    // Only an unreadable file has its reason compared; the empty reasons in the other cases are
    // placeholders.
    if (c.status == SectionRead::Status::kUnreadable) {
      EXPECT_EQ(read.reason.Text(), c.reason);
    }
    // The document holds the whole file, not just the section asked for: k of [Other] reads 1 even
    // where the status is kNoSection. After a failed read the document is empty and gives the
    // default 0.
    EXPECT_EQ(read.document.ReadInteger("Other", "k", 0), c.status == SectionRead::Status::kUnreadable ? 0 : 1);
  }
}

}  // namespace
}  // namespace veltrane::store
