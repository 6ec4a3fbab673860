// SPDX-License-Identifier: GPL-3.0-or-later
// What the windows say of files they cannot read or write, from the table a
// program installs: the step's message, the reason from the table or in the
// system's words, and the standard error report in the table's language.
#include "shell/ui/file_errors.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "shell/ui/guarded.h"
#include "support/scripted_dialogs.h"

namespace veltrane::ui {
namespace {

using store::EFileWriteError;
using store::ERegistryError;
using store::FileFault;
using store::FileStep;

// A table whose texts show what was chosen.
FileErrorTexts Marked(const QString& language) {
  return {.cannotCreate = language + " create %1: %2",
          .cannotWrite = language + " write %1: %2",
          .cannotReplace = language + " replace %1: %2",
          .cannotReadBeforeWrite = language + " read %1: %2",
          .cannotWriteSettings = language + " setting %1 in %2: %3",
          .reasons = {{ENOSPC, language + " no space"}, {ENOENT, language + " no folder"}},
          .missingFile = language + " no file",
          .notRegularFile = language + " not a file",
          .aboveReadLimit = language + " %1 > %2",
          .unknownReason = language + " unknown"};
}

class FileErrors : public ::testing::Test {
 protected:
  ~FileErrors() override { ClearFileErrorTexts(); }
};

TEST_F(FileErrors, WithoutATableTheStoresEnglish) {
  const EFileWriteError error("f.txt", FileFault::System(FileStep::kWrite, ENOSPC));
  EXPECT_EQ(FileWriteMessage(error), QStringLiteral("Cannot write file \"f.txt\". No space left on device"));
  EXPECT_EQ(FileFaultReason(FileFault::NotRegularFile(FileStep::kRead)), QStringLiteral("Not a regular file"));
  EXPECT_EQ(SettingsWriteMessage(ERegistryError("Step", "s.conf", error.Fault())),
            QStringLiteral("Failed to set data for 'Step'"));
}

TEST_F(FileErrors, TheStepsMessageWithTheReasonFromTheTable) {
  SetFileErrorTexts(Marked("L"));
  const struct {
    FileFault fault;
    const char* says;
  } cases[] = {
      {FileFault::System(FileStep::kCreate, ENOENT), "L create f: L no folder"},
      {FileFault::System(FileStep::kWrite, ENOSPC), "L write f: L no space"},
      {FileFault::System(FileStep::kReplace, ENOSPC), "L replace f: L no space"},
      {FileFault::NotRegularFile(FileStep::kCreate), "L create f: L not a file"},
      {FileFault::AboveReadLimit(70000000), "L read f: L 70000000 > 67108864"},
      // Not in the table: the system's words.
      {FileFault::System(FileStep::kWrite, EIO), "L write f: Input/output error"},
  };
  for (const auto& c : cases) EXPECT_EQ(FileWriteMessage(EFileWriteError("f", c.fault)), QString::fromUtf8(c.says));
  EXPECT_EQ(FileFaultReason(FileFault::System(FileStep::kRead, ENOENT)), QStringLiteral("L no file"))
      << "read, ENOENT is the file that is missing";
  // A name with a place marker in it is shown as it is.
  EXPECT_EQ(FileWriteMessage(EFileWriteError("%2.txt", FileFault::System(FileStep::kWrite, ENOSPC))),
            QStringLiteral("L write %2.txt: L no space"));
  EXPECT_EQ(SettingsWriteMessage(ERegistryError("Step", "s.conf", FileFault::System(FileStep::kWrite, ENOSPC))),
            QStringLiteral("L setting Step in s.conf: L no space"));
  EXPECT_EQ(SettingsWriteMessage(ERegistryError("Step", "s.conf", std::nullopt)),
            QStringLiteral("L setting Step in s.conf: L unknown"));
}

// The standard error report of a failed save or settings write speaks the
// table's language; a table installed again changes it, and any other error
// keeps its own words.
TEST_F(FileErrors, TheStandardErrorReportSpeaksTheInstalledTable) {
  testing::ScriptedDialogs dialogs;
  const auto save = [] { throw EFileWriteError("f", FileFault::System(FileStep::kWrite, ENOSPC)); };
  const auto setting = [] { throw ERegistryError("Step", "s.conf", std::nullopt); };
  SetFileErrorTexts(Marked("A"));
  Guarded(nullptr, save);
  Guarded(nullptr, setting);
  SetFileErrorTexts(Marked("B"));
  Guarded(nullptr, save);
  Guarded(nullptr, [] { throw EAppError("Floating point overflow"); });
  ASSERT_EQ(dialogs.messages.size(), 4u);
  EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("A write f: A no space"));
  EXPECT_EQ(dialogs.messages[1].text, QStringLiteral("A setting Step in s.conf: A unknown"));
  EXPECT_EQ(dialogs.messages[2].text, QStringLiteral("B write f: B no space"));
  EXPECT_EQ(dialogs.messages[3].text, QStringLiteral("Floating point overflow"));
  for (const testing::ShownMessage& shown : dialogs.messages) EXPECT_EQ(shown.icon, MessageIcon::Error);
}

}  // namespace
}  // namespace veltrane::ui
