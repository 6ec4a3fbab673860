/*
 * Checks how a task's numbers, step text and accuracy index travel between memory, an ini-style
 * data file and a registry file. Saves are compared byte for byte, so section header, key order,
 * number form and CR LF endings are all fixed here. Reads are fed hand-written documents, or files
 * saved just before, to show which values come from the text and which from the caller's current
 * ones. The file-based tests work in the fixture's private folder.
 */
#include "shell/store/tunivar_store.h"

#include <gtest/gtest.h>

#include "store_fixture.h"

namespace veltrane::store {
namespace {

using testing::kTunivarSection1251;
using testing::kTunivarSectionUpper1251;
using testing::ReadBytes;
using testing::WriteBytes;

class TunivarDataTest : public testing::TempDirTest {};

// The fields are doubles, so 1.230 cannot keep its trailing zero and is saved as 1.23. The step is
// passed to the save as text, which is why "10.00" survives unchanged.
TunivarTaskNumbers Task() {
  TunivarTaskNumbers task;
  task.Kobj = 1.230;  // typed as "1.230"
  task.Tobj = 145;
  task.Delay = 15;
  task.Kp = 5.5;
  task.Tp = 100;
  task.Alfa = 3;
  task.dT = 0.00001;
  task.StopTime = 300;
  return task;
}

TEST_F(TunivarDataTest, SaveWritesNumbersInGeneralFormAndTheStepAsTyped) {
  const TdIniFile file(Path("data.tvn"));
  SaveTunivarData(file, Task(), "10.00", 4);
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
  SaveTunivarData(file, Task(), "1", 0);
  // The second save differs in Alfa, step and accuracy, so leftovers of the first would show in
  // the bytes.
  TunivarTaskNumbers task = Task();
  task.Alfa = -2;
  SaveTunivarData(file, task, "2", 7);
  // The old section is matched despite its capitals and goes as a whole, KOBJ=9 included. The new
  // one stands at the end, after [Other], and the leading comment stays in place.
  EXPECT_EQ(ReadBytes(file.FileName), "; mine\r\n[Other]\r\nx=1\r\n[" + kTunivarSection1251 +
                                          "]\r\n"
                                          "Kobj=1.23\r\nTobj=145\r\nDelay=15\r\nKp=5.5\r\nTp=100\r\n"
                                          "Alfa=-2\r\ndT=1E-5\r\nStopTime=300\r\nStep=2\r\nAccuracy=7\r\n");
}

TEST_F(TunivarDataTest, MissingKeysTakeTheCurrentTaskInGeneralForm) {
  // Right after the start the task is still zero: a file without Kobj
  // shows 0.
  const IniDocument doc("[" + kTunivarSectionUpper1251 + "]\r\nTobj=200\r\nKp=\r\nStep=\" 5 \"\r\n");
  TunivarTaskNumbers current;
  current.Kp = 0.00002;
  current.Alfa = 4;
  // Large enough to need an exponent, which is written without a plus sign or padding: 1E16.
  current.StopTime = 1e16;
  const TunivarDataTexts texts = ReadTunivarData(doc, current, 6);
  EXPECT_EQ(texts.Kobj, "0");
  EXPECT_EQ(texts.Tobj, "200");
  EXPECT_EQ(texts.Kp, "2E-5");  // empty value: the default too
  EXPECT_EQ(texts.Alfa, "4");
  EXPECT_EQ(texts.StopTime, "1E16");
  EXPECT_EQ(texts.step, " 5 ");  // quotation marks removed, blanks inside kept
  EXPECT_EQ(texts.accuracy, 6);
  EXPECT_EQ(ReadTunivarData(IniDocument(), current, 6).step, "0.1");
}

TEST_F(TunivarDataTest, AccuracyOutsideTheListBecomesTwo) {
  const struct {
    const char* line;
    int accuracy;
  } cases[] = {{"Accuracy=7\r\n", 7}, {"Accuracy=8\r\n", 2}, {"Accuracy=-1\r\n", 2}, {"Accuracy=abc\r\n", 5}, {"", 5},
               {"Accuracy=0\r\n", 0}};
  // A number outside 0..7 gives 2, but text that is no number counts as missing and gives the
  // caller's 5.
  for (const auto& c : cases) {
    const IniDocument doc("[" + kTunivarSection1251 + "]\r\n" + c.line);
    EXPECT_EQ(ReadTunivarData(doc, {}, 5).accuracy, c.accuracy) << c.line;
  }
  // The caller's fallback passes the same range check, so -1 gives 2 as well.
  EXPECT_EQ(ReadTunivarData(IniDocument(), {}, -1).accuracy, 2);  // nothing selected and nothing stored
}

TEST_F(TunivarDataTest, LoadRoundTripsASave) {
  const TdIniFile file(Path("data.tvn"));
  SaveTunivarData(file, Task(), "0.05", 3);
  // The fallbacks are a zero task and accuracy 0, so none of the values expected below could come
  // from them.
  const TunivarDataTexts texts = LoadTunivarData(file, {}, 0);
  EXPECT_EQ(texts.Kobj, "1.23");
  EXPECT_EQ(texts.dT, "1E-5");
  EXPECT_EQ(texts.step, "0.05");
  EXPECT_EQ(texts.accuracy, 3);
}

TEST_F(TunivarDataTest, RegistryInputsDefaultToTheFieldsAndStayInRange) {
  TdRegistry registry = TdRegistry::InFile(Path("Morvant.conf"));
  TunivarInputs current;
  current.Kobj = "2.5";  // the field's text at the moment
  // Nothing is stored yet: Kobj comes from `current`, the others from the values a new
  // TunivarInputs starts with.
  const TunivarInputs fresh = ReadTunivarInputs(registry, current);
  EXPECT_EQ(fresh.Kobj, "2.5");
  EXPECT_EQ(fresh.Tobj, "145");
  EXPECT_EQ(fresh.step, "10");
  EXPECT_EQ(fresh.accuracy, 2);
  EXPECT_EQ(fresh.method, 0);

  TunivarInputs typed;
  typed.Kp = "7";
  typed.step = "0.5";
  typed.accuracy = 9;
  typed.method = 1;
  WriteTunivarInputs(registry, typed);
  // A second registry object on the same path, so the values must have reached the file while
  // `registry` is still alive.
  const TunivarInputs back = ReadTunivarInputs(TdRegistry::InFile(Path("Morvant.conf")));
  EXPECT_EQ(back.Kp, "7");
  EXPECT_EQ(back.step, "0.5");
  EXPECT_EQ(back.accuracy, 2);  // 9 is outside 0..7
  EXPECT_EQ(back.method, 1);

  // Only the inputs were written to this registry, so these are the options' defaults.
  const ShellOptions options = ReadShellOptions(registry);
  EXPECT_TRUE(options.autoScale);
  EXPECT_FALSE(options.autoSave);
  EXPECT_EQ(options.priority, 0);
}

}  // namespace
}  // namespace veltrane::store
