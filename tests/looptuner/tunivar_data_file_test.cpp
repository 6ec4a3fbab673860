// SPDX-License-Identifier: GPL-3.0-or-later
#include "looptuner/tunivar_data_file.h"

#include <gtest/gtest.h>

#include "looptuner/tunivar_stored_settings.h"
#include "shell/store/store_fixture.h"

namespace veltrane::looptuner {
namespace {

using store::IniDocument;
using store::SectionRead;
using store::TdIniFile;
using store::TdRegistry;
using store::testing::kOptimorSection1251;
using store::testing::kTunivarSection1251;
using store::testing::kTunivarSectionUpper1251;
using store::testing::ReadBytes;
using store::testing::WriteBytes;

// Checks how the inputs are kept in a data file and in the stored settings. A save takes the plant
// and controller numbers from the TuningTask but the step text and accuracy item from the
// InputPage. A load works the other way with texts only: it starts from the page as shown and
// replaces what the section holds. The stored settings read into the page in place and use other
// defaults for the two list items. Files are made in the fixture's temporary folder.
class TunivarDataTest : public store::testing::TempDirTest {};

TuningTask Task() {
  TuningTask task;
  task.Kobj = 1.230;  // typed as "1.230"
  task.Tobj = 145;
  task.Delay = 15;
  task.Kp = 5.5;
  task.Tp = 100;
  task.Alfa = 3;
  // Small enough that the general number form writes it with an exponent, as 1E-5.
  task.dT = 0.00001;
  task.StopTime = 300;
  return task;
}

// The page's step and accuracy item; the texts do not matter to a save.
InputPage Page(const char* step, int accuracy) {
  InputPage page;
  page.step = step;
  page.accuracy = accuracy;
  page.task.Kobj = "typed texts are not saved";
  return page;
}

TEST_F(TunivarDataTest, SaveWritesNumbersInGeneralFormAndTheStepAsTyped) {
  const TdIniFile file(Path("data.tvn"));
  SaveDataFile(file, Task(), Page("10.00", 4));
  // Kobj comes from the number, so the zero typed in 1.230 is gone, while the step is copied as
  // text and keeps both zeros of 10.00.
  EXPECT_EQ(ReadBytes(file.FileName), "[" + kTunivarSection1251 +
                                          "]\r\n"
                                          "Kobj=1.23\r\nTobj=145\r\nDelay=15\r\nKp=5.5\r\nTp=100\r\n"
                                          "Alfa=3\r\ndT=1E-5\r\nStopTime=300\r\nStep=10.00\r\nAccuracy=4\r\n");
}

TEST_F(TunivarDataTest, SavingTwiceLeavesOneSectionInTableOrder) {
  const TdIniFile file(Path("data.tvn"));
  // A section of the same name in capitals with keys in another order, a
  // comment before it and another section after it.
  WriteBytes(file.FileName,
             "; mine\r\n[" + kTunivarSectionUpper1251 + "]\r\nAccuracy=1\r\nKOBJ=9\r\n[Other]\r\nx=1\r\n");
  // Finds the old section although its name is in capitals, and replaces it as a whole: the key
  // KOBJ=9 must not survive beside the new Kobj. The new section goes to the end of the file,
  // behind [Other].
  SaveDataFile(file, Task(), Page("1", 0));
  TuningTask task = Task();
  // A negative exponent is written with its sign. Changing the step and accuracy as well shows
  // that the second save left nothing of the first.
  task.Alfa = -2;
  SaveDataFile(file, task, Page("2", 7));
  EXPECT_EQ(ReadBytes(file.FileName), "; mine\r\n[Other]\r\nx=1\r\n[" + kTunivarSection1251 +
                                          "]\r\n"
                                          "Kobj=1.23\r\nTobj=145\r\nDelay=15\r\nKp=5.5\r\nTp=100\r\n"
                                          "Alfa=-2\r\ndT=1E-5\r\nStopTime=300\r\nStep=2\r\nAccuracy=7\r\n");
}

TEST_F(TunivarDataTest, MissingKeysKeepWhatTheFieldsShow) {
  // A file that has the section but lacks keys: each missing or empty one
  // keeps its field's text as it stands, whatever the task record holds
  // (right after the start it is still zero).
  const IniDocument doc("[" + kTunivarSectionUpper1251 + "]\r\nTobj=200\r\nKp=\r\nStep=\" 5 \"\r\n");
  InputPage page;
  page.task.Kobj = "2.50";  // typed, not yet left
  page.task.Kp = "7";
  page.task.Alfa = "4";
  // Passing through a number would respell this text, with a capital E as in 1E-5, so getting it
  // back unchanged shows that the field's text was kept.
  page.task.StopTime = "1e16";
  page.accuracy = 6;
  page.method = 1;
  page.task.setpointChannel = false;
  const InputPage texts = ReadDataFile(doc, page);
  EXPECT_EQ(texts.task.Kobj, "2.50");
  EXPECT_EQ(texts.task.Tobj, "200");
  EXPECT_EQ(texts.task.Kp, "7");  // an empty value keeps the field too
  EXPECT_EQ(texts.task.Alfa, "4");
  EXPECT_EQ(texts.task.StopTime, "1e16");
  EXPECT_EQ(texts.step, " 5 ");  // quotation marks removed, blanks inside kept
  EXPECT_EQ(texts.accuracy, 6);
  EXPECT_EQ(texts.method, 1) << "the file holds no method";
  EXPECT_FALSE(texts.task.setpointChannel) << "nor the channel";

  const IniDocument stepless("[" + kTunivarSection1251 + "]\r\nKobj=3\r\n");
  page.step = "0.05";
  // The page passed in is not changed by a load, so the same one serves again with another step.
  const InputPage loaded = ReadDataFile(stepless, page);
  EXPECT_EQ(loaded.task.Kobj, "3");
  EXPECT_EQ(loaded.step, "0.05") << "a missing step keeps the box's text";
}

TEST_F(TunivarDataTest, AccuracyOutsideTheListBecomesTwo) {
  // A number outside 0..7 becomes item 2, but a value that is no number counts as missing and
  // keeps the page's item, here 5.
  const struct {
    const char* line;
    int accuracy;
  } cases[] = {{"Accuracy=7\r\n", 7}, {"Accuracy=8\r\n", 2}, {"Accuracy=-1\r\n", 2}, {"Accuracy=abc\r\n", 5}, {"", 5},
               {"Accuracy=0\r\n", 0}};
  for (const auto& c : cases) {
    const IniDocument doc("[" + kTunivarSection1251 + "]\r\n" + c.line);
    EXPECT_EQ(ReadDataFile(doc, Page("", 5)).accuracy, c.accuracy) << c.line;
  }
  // The range check also applies to the item taken over from the page, so -1 does not survive a
  // load.
  EXPECT_EQ(ReadDataFile(IniDocument(), Page("", -1)).accuracy, 2);  // nothing selected and nothing stored
}

TEST_F(TunivarDataTest, LoadRoundTripsASave) {
  const TdIniFile file(Path("data.tvn"));
  SaveDataFile(file, Task(), Page("0.05", 3));
  // The page passed in has an empty step and item 0, so the expected 0.05 and 3 can only come from
  // the file.
  const DataFileLoad load = LoadDataFile(file, Page("", 0));
  EXPECT_EQ(load.status, SectionRead::Status::kRead);
  EXPECT_EQ(load.page.task.Kobj, "1.23");
  EXPECT_EQ(load.page.task.dT, "1E-5");
  EXPECT_EQ(load.page.step, "0.05");
  EXPECT_EQ(load.page.accuracy, 3);
}

TEST_F(TunivarDataTest, ALoadTellsAFileOfAnotherProgramAndAFolder) {
  WriteBytes(Path("optimor.opn"), "[" + kOptimorSection1251 + "]\r\nXCount=2\r\n");
  // A readable file without the Tunivar section has a status of its own, so a caller can tell it
  // from a path that cannot be read, which also brings a reason text.
  EXPECT_EQ(LoadDataFile(TdIniFile(Path("optimor.opn")), {}).status, SectionRead::Status::kNoSection);
  const DataFileLoad folder = LoadDataFile(TdIniFile(dir_), {});
  EXPECT_EQ(folder.status, SectionRead::Status::kUnreadable);
  EXPECT_EQ(folder.reason.Text(), "Not a regular file");
}

TEST_F(TunivarDataTest, RegistryInputsDefaultToTheFieldsAndStayInRange) {
  TdRegistry registry = TdRegistry::InFile(Path("Morvant.conf"));
  InputPage fresh;
  fresh.task.Kobj = "2.5";  // the field's text at the moment
  fresh.accuracy = 5;
  ReadStoredInputs(registry, fresh);
  EXPECT_EQ(fresh.task.Kobj, "2.5");
  EXPECT_EQ(fresh.task.Tobj, "145");
  EXPECT_EQ(fresh.step, "10");
  // Unlike a data file, the stored settings do not fall back to the page's selection: with nothing
  // stored the accuracy is item 2, whatever was selected, while missing texts still keep the
  // field.
  EXPECT_EQ(fresh.accuracy, 2);
  EXPECT_EQ(fresh.method, 0);

  InputPage typed;
  typed.task.Kp = "7";
  typed.step = "0.5";
  typed.accuracy = 9;
  typed.method = 1;
  WriteStoredInputs(registry, typed);
  InputPage back;
  // Opens the same path with a new registry object, so the values have to come from the file and
  // not from the object that wrote them.
  ReadStoredInputs(TdRegistry::InFile(Path("Morvant.conf")), back);
  EXPECT_EQ(back.task.Kp, "7");
  EXPECT_EQ(back.step, "0.5");
  EXPECT_EQ(back.accuracy, 2);  // 9 is outside 0..7
  EXPECT_EQ(back.method, 1);

  registry.WriteInteger(settings_keys::kMethod, 2);
  InputPage outside;
  ReadStoredInputs(registry, outside);
  // A stored method outside the list becomes -1, no selection, and is not replaced by a default
  // item as the accuracy is.
  EXPECT_EQ(outside.method, -1);

  // None of these options was written above, so the values checked here are their defaults, read
  // from a registry that already holds the tuning inputs.
  const store::ShellOptions options = store::ReadShellOptions(registry);
  EXPECT_TRUE(options.autoScale);
  EXPECT_FALSE(options.autoSave);
  EXPECT_EQ(options.priority, 0);
}

}  // namespace
}  // namespace veltrane::looptuner
