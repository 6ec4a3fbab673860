// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/store/registry.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "looptuner/tunivar_texts.h"
#include "minimizer/optimor_texts.h"
#include "store_fixture.h"

namespace veltrane::store {
namespace {

using testing::ReadBytes;
using testing::WriteBytes;

class RegistryTest : public testing::TempDirTest {
 protected:
  TdRegistry Open() const { return TdRegistry::InFile(Path("Optimor.conf")); }
};

TEST_F(RegistryTest, TheProgramsSettingsLiveInTheUsersConfigurationFolder) {
  // Pointed at our folder before any settings object reads the variable,
  // so the real configuration is never touched.
  ASSERT_EQ(::setenv("XDG_CONFIG_HOME", dir_.c_str(), 1), 0);
  EXPECT_EQ(TdRegistry(minimizer::kOptimorApplication).Location(), Path("Veltrane/Optimor.conf").string());
  TdRegistry morvant(looptuner::kTunivarApplication);
  EXPECT_EQ(morvant.Location(), Path("Veltrane/Morvant.conf").string());
  morvant.WriteInteger("Method", 1);
  EXPECT_TRUE(std::filesystem::exists(Path("Veltrane/Morvant.conf")));
}

TEST_F(RegistryTest, MissingValuesReadTheirDefaults) {
  const TdRegistry registry = Open();
  EXPECT_FALSE(registry.ValueExists("Step"));
  EXPECT_EQ(registry.ReadStringDef("Step", "0.1"), "0.1");
  EXPECT_EQ(registry.ReadIntegerDef("Accuracy", 5), 5);
  EXPECT_TRUE(registry.ReadBoolDef("AutoScale", true));
  EXPECT_FALSE(registry.ReadBoolDef("AutoSave", false));
}

TEST_F(RegistryTest, EveryWriteIsOnTheDiskWhenItReturns) {
  TdRegistry registry = Open();
  registry.WriteString("Step", "0.25");
  registry.WriteInteger("Priority", -2);
  registry.WriteBool("AutoSave", true);
  // Another store on the same file stands for the next start of the program.
  const TdRegistry later = Open();
  EXPECT_EQ(later.ReadStringDef("Step", ""), "0.25");
  EXPECT_EQ(later.ReadIntegerDef("Priority", 0), -2);
  EXPECT_TRUE(later.ReadBoolDef("AutoSave", false));
  const std::string text = ReadBytes(Path("Optimor.conf"));
  EXPECT_NE(text.find("AutoSave=1"), std::string::npos) << text;  // a boolean is the integer 1
  EXPECT_NE(text.find("Priority=-2"), std::string::npos) << text;
}

TEST_F(RegistryTest, ValuesOfAnotherKindReadTheDefault) {
  WriteBytes(Path("Optimor.conf"),
             "[General]\nLetters=abc\nHuge=99999999999\nTrueText=true\nFive=5\nZero=0\nBlanked=\" 7 \"\n"
             "List=a, b\nCyrillic=\xD0\x94\xD0\xB0\n");
  const TdRegistry registry = Open();
  EXPECT_EQ(registry.ReadIntegerDef("Letters", 2), 2);
  EXPECT_EQ(registry.ReadIntegerDef("Huge", 2), 2);
  EXPECT_EQ(registry.ReadIntegerDef("Blanked", 2), 7);
  EXPECT_TRUE(registry.ReadBoolDef("TrueText", true));  // a bool stored as text: the default
  EXPECT_FALSE(registry.ReadBoolDef("TrueText", false));
  EXPECT_TRUE(registry.ReadBoolDef("Five", false));  // any number but 0 is true
  EXPECT_FALSE(registry.ReadBoolDef("Zero", true));
  EXPECT_EQ(registry.ReadStringDef("List", "def"), "def");  // a list is no text
  EXPECT_EQ(registry.ReadStringDef("Cyrillic", ""), "Да");
}

TEST_F(RegistryTest, ANumberReadsAsTextTheSameBeforeAndAfterARestart) {
  TdRegistry registry = Open();
  registry.WriteInteger("Method", 3);
  EXPECT_EQ(registry.ReadStringDef("Method", ""), "3");
  EXPECT_EQ(Open().ReadStringDef("Method", ""), "3");
  registry.WriteString("Accuracy", "4");
  EXPECT_EQ(registry.ReadIntegerDef("Accuracy", 0), 4);
}

// Each step's writes against the file's replaces: writes made together
// reach the file once, and a value the store holds (this session's, or the
// file's own, a number kept as text) not at all.
TEST_F(RegistryTest, WritesTogetherReplaceTheFileOnceAndUnchangedValuesNotAtAll) {
  WriteBytes(Path("Optimor.conf"), "[General]\nStep=0.5\nMethod=2\nAccuracy=5\n");
  TdRegistry registry = Open();
  testing::FileReplaces replaces(Path("Optimor.conf"));
  const auto writeInputs = [&registry](const char* step, int method, int accuracy) {
    registry.WriteTogether([&] {
      registry.WriteString("Step", step);
      registry.WriteInteger("Method", method);
      registry.WriteInteger("Accuracy", accuracy);
    });
  };
  const struct {
    const char* what;
    std::function<void()> write;
    int replaces;
  } steps[] = {
      {"what the file holds", [&] { writeInputs("0.5", 2, 5); }, 0},
      {"all three changed", [&] { writeInputs("0.25", 3, 6); }, 1},
      {"the same again", [&] { writeInputs("0.25", 3, 6); }, 0},
      {"one of them changed", [&] { writeInputs("0.25", 4, 6); }, 1},
      {"one write, unchanged", [&] { registry.WriteInteger("Method", 4); }, 0},
      {"one write, changed", [&] { registry.WriteBool("AutoSave", true); }, 1},
      {"a number where the file keeps its text", [&] { registry.WriteString("Method", "4"); }, 0},
      {"one together inside another", [&] { registry.WriteTogether([&] { writeInputs("0.3", 1, 2); }); }, 1},
  };
  int expected = 0;
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    step.write();
    expected += step.replaces;
    EXPECT_EQ(replaces.Count(), expected);
  }
  const std::string text = ReadBytes(Path("Optimor.conf"));
  EXPECT_EQ(text, "[General]\nAccuracy=2\nAutoSave=1\nMethod=1\nStep=0.3\n");
  const TdRegistry later = Open();
  EXPECT_EQ(later.ReadStringDef("Step", ""), "0.3");
  EXPECT_EQ(later.ReadIntegerDef("Method", 0), 1);
  EXPECT_EQ(later.ReadIntegerDef("Accuracy", 0), 2);
}

// Writes made together that cannot reach the disk: one report, naming the
// first value that changed; every value goes with the next write that can
// be made, the unchanged ones too.
TEST_F(RegistryTest, WritesTogetherThatFailAreReportedOnceAndKeptForTheNextWrite) {
  WriteBytes(Path("plain"), "x");
  const std::filesystem::path file = Path("plain") / "Optimor.conf";
  TdRegistry registry = TdRegistry::InFile(file);
  int writes = 0;
  try {
    registry.WriteTogether([&] {
      ++writes;
      registry.WriteString("Step", "0.25");
      registry.WriteInteger("Method", 3);
    });
    ADD_FAILURE() << "the writes were not reported";
  } catch (const ERegistryError& error) {
    EXPECT_EQ(error.Name(), "Step");
    EXPECT_EQ(error.Fault(), FileFault::System(FileStep::kCreate, ENOTDIR));
  }
  EXPECT_EQ(writes, 1);
  EXPECT_EQ(registry.ReadIntegerDef("Method", 0), 3) << "read as written";
  std::filesystem::remove(Path("plain"));
  std::filesystem::create_directory(Path("plain"));
  EXPECT_NO_THROW(registry.WriteTogether([&] { registry.WriteInteger("Method", 3); }));
  const TdRegistry later = TdRegistry::InFile(file);
  EXPECT_EQ(later.ReadStringDef("Step", ""), "0.25");
  EXPECT_EQ(later.ReadIntegerDef("Method", 0), 3);
}

// A write that cannot reach the disk is reported with the value's name,
// the file and the reason, found by trying what the write does (QSettings
// tells only that it failed).
TEST_F(RegistryTest, AWriteThatCannotReachTheDiskIsReportedWithItsReason) {
  WriteBytes(Path("plain"), "x");  // a regular file where the folder should be stops even root
  std::filesystem::create_directory(Path("folder.conf"));
  const struct {
    const char* name;
    std::filesystem::path file;
    FileFault fault;
    rlim_t sizeLimit;  // 0: none
  } cases[] = {
      {"a file for the folder", Path("plain") / "Optimor.conf", FileFault::System(FileStep::kCreate, ENOTDIR), 0},
      {"a folder for the file", Path("folder.conf"), FileFault::NotRegularFile(FileStep::kCreate), 0},
      {"the file size limit", Path("limited.conf"), FileFault::System(FileStep::kWrite, EFBIG), 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TdRegistry registry = TdRegistry::InFile(c.file);
    try {
      const std::optional<testing::FileSizeLimit> limit =
          c.sizeLimit != 0 ? std::make_optional<testing::FileSizeLimit>(c.sizeLimit) : std::nullopt;
      registry.WriteString("Step", "0.1");
      ADD_FAILURE() << "the write was not reported";
    } catch (const ERegistryError& error) {
      EXPECT_STREQ(error.what(), "Failed to set data for 'Step'");
      EXPECT_EQ(error.Name(), "Step");
      EXPECT_EQ(error.File(), c.file.string());
      EXPECT_EQ(error.Fault(), c.fault);
    }
    if (c.sizeLimit == 0) {
      EXPECT_THROW(registry.WriteBool("AutoSave", true), ERegistryError) << "a lasting fault";
    }
  }
  EXPECT_EQ(Entries(), (std::vector<std::string>{"folder.conf", "plain"})) << "nothing left behind";
}

TEST_F(RegistryTest, EachWriteReportsItsOwnOutcome) {
  // The folder is a file at first, then a folder, then a file again.
  WriteBytes(Path("plain"), "x");
  const std::filesystem::path file = Path("plain") / "Optimor.conf";
  TdRegistry registry = TdRegistry::InFile(file);
  EXPECT_THROW(registry.WriteString("Step", "0.1"), ERegistryError);

  std::filesystem::remove(Path("plain"));
  std::filesystem::create_directory(Path("plain"));
  EXPECT_NO_THROW(registry.WriteInteger("Method", 4));
  EXPECT_NO_THROW(registry.WriteString("Step", "0.25"));
  const TdRegistry later = TdRegistry::InFile(file);
  EXPECT_EQ(later.ReadIntegerDef("Method", 0), 4);
  EXPECT_EQ(later.ReadStringDef("Step", ""), "0.25");

  std::filesystem::remove_all(Path("plain"));
  WriteBytes(Path("plain"), "x");
  EXPECT_THROW(registry.WriteBool("AutoSave", true), ERegistryError);
  EXPECT_EQ(ReadBytes(Path("plain")), "x");
}

// QSettings cannot parse an unfinished section name. Reading gives what it
// could read, silently; the first write keeps the broken file next to the
// store and writes a sound one, and says so once.
TEST_F(RegistryTest, ABrokenFileIsMovedAsideByTheFirstWrite) {
  const std::string broken = "[General]\nStep=0.5\nAutoSave=1\n[Acc\nuracy=3\n";
  WriteBytes(Path("Optimor.conf"), broken);
  TdRegistry registry = Open();
  std::vector<BrokenSettingsMoved> moves;
  registry.SetBrokenSettingsHandler([&moves](const BrokenSettingsMoved& moved) { moves.push_back(moved); });
  EXPECT_EQ(registry.ReadStringDef("Step", ""), "0.5");

  EXPECT_NO_THROW(registry.WriteInteger("Method", 4));
  ASSERT_EQ(moves.size(), 1u);
  EXPECT_EQ(moves[0].file, Path("Optimor.conf").string());
  const std::string keptName = std::filesystem::path(moves[0].keptAs).filename().string();
  EXPECT_EQ(keptName.rfind("Optimor.conf.broken-", 0), 0u) << keptName;
  EXPECT_EQ(keptName.size(), std::string_view("Optimor.conf.broken-YYMMDD-HHMMSS").size()) << keptName;
  EXPECT_EQ(ReadBytes(moves[0].keptAs), broken) << "kept byte for byte";
  EXPECT_EQ(Entries(), (std::vector<std::string>{"Optimor.conf", keptName}));

  EXPECT_NO_THROW(registry.WriteString("Step", "0.25"));
  EXPECT_EQ(moves.size(), 1u) << "said once";
  const TdRegistry later = Open();
  EXPECT_EQ(later.ReadIntegerDef("Method", 0), 4);
  EXPECT_EQ(later.ReadStringDef("Step", ""), "0.25");
  EXPECT_TRUE(later.ReadBoolDef("AutoSave", false)) << "what could be read is kept";
  TdRegistry next = Open();
  next.SetBrokenSettingsHandler([&moves](const BrokenSettingsMoved& moved) { moves.push_back(moved); });
  next.WriteBool("AutoScale", false);
  EXPECT_EQ(moves.size(), 1u) << "the new file is sound";
}

// Writes together that change no value still replace a broken file, once,
// and say so once.
TEST_F(RegistryTest, ABrokenFileIsReplacedByWritesTogetherThatChangeNothing) {
  WriteBytes(Path("Optimor.conf"), "[General]\nStep=0.5\nMethod=2\n[Acc\nuracy=3\n");
  TdRegistry registry = Open();
  int moves = 0;
  registry.SetBrokenSettingsHandler([&moves](const BrokenSettingsMoved&) { ++moves; });
  testing::FileReplaces replaces(Path("Optimor.conf"));
  registry.WriteTogether([&] {
    registry.WriteString("Step", "0.5");
    registry.WriteInteger("Method", 2);
  });
  EXPECT_EQ(moves, 1);
  EXPECT_EQ(replaces.Count(), 1);
  EXPECT_EQ(ReadBytes(Path("Optimor.conf")), "[General]\nMethod=2\nStep=0.5\n");
}

// A store that only reads: its writes change nothing, neither the file (a
// sound one, a broken one, or none at all) nor what it reads, and a write
// where none could be made does not fail.
TEST_F(RegistryTest, AReadOnlyStoreWritesNothing) {
  const std::string sound = "[General]\nStep=0.5\n";
  const std::string broken = "[General]\nStep=0.5\n[Acc\nuracy=3\n";
  for (const std::string* content : {&sound, &broken, static_cast<const std::string*>(nullptr)}) {
    SCOPED_TRACE(content == nullptr ? "no file" : *content);
    std::filesystem::remove(Path("Optimor.conf"));
    if (content != nullptr) WriteBytes(Path("Optimor.conf"), *content);
    TdRegistry registry = Open();
    registry.SetReadOnly();
    int moves = 0;
    registry.SetBrokenSettingsHandler([&moves](const BrokenSettingsMoved&) { ++moves; });
    EXPECT_NO_THROW(registry.WriteString("Step", "0.25"));
    EXPECT_NO_THROW(registry.WriteInteger("Method", 4));
    EXPECT_NO_THROW(registry.WriteBool("AutoSave", true));
    EXPECT_EQ(registry.ReadStringDef("Step", "0.1"), content != nullptr ? "0.5" : "0.1");
    EXPECT_EQ(registry.ReadIntegerDef("Method", 0), 0);
    EXPECT_EQ(moves, 0);
    if (content != nullptr) {
      EXPECT_EQ(ReadBytes(Path("Optimor.conf")), *content);
      EXPECT_EQ(Entries(), (std::vector<std::string>{"Optimor.conf"}));
    } else {
      EXPECT_TRUE(Entries().empty());
    }
  }
}

// 3 000 random bytes around a few lines QSettings can read: the file written
// anew holds the known keys only (the shell's and the program's), each with
// the broken file's value where it is of the key's kind, and the value of
// the write; nothing else of the junk.
TEST_F(RegistryTest, ABrokenFileIsWrittenAnewWithTheKnownKeysValidValuesOnly) {
  WriteBytes(Path("Optimor.conf"),
             testing::BrokenSettings("[General]\nStep=0.5\nAccuracy=many\nBigPoints=7\nAutoSave=1\nAutoScale=yes\n"
                                     "Priority=-2\nUnknown=1\n[Other]\nStep=9\n"));
  TdRegistry registry = Open();
  constexpr SettingsKey kProgramKeys[] = {{"Step", SettingsKind::kText},
                                          {"Accuracy", SettingsKind::kInteger},
                                          {"BigPoints", SettingsKind::kBool},
                                          {"Method", SettingsKind::kInteger}};
  registry.SetProgramKeys(kProgramKeys);
  EXPECT_EQ(registry.ReadIntegerDef("BigPoints", 0), 7) << "read as it stands until the first write";
  registry.WriteInteger("Method", 4);
  EXPECT_EQ(ReadBytes(Path("Optimor.conf")), "[General]\nAutoSave=1\nBigPoints=1\nMethod=4\nPriority=-2\nStep=0.5\n");
  EXPECT_EQ(registry.ReadIntegerDef("Accuracy", 5), 5);
  EXPECT_TRUE(registry.ReadBoolDef("AutoScale", true));
}

}  // namespace
}  // namespace veltrane::store
