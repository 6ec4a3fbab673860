// SPDX-License-Identifier: GPL-3.0-or-later
#include "minimizer/optimor_data_file.h"

#include <gtest/gtest.h>

#include "minimizer/optimor_stored_settings.h"
#include "shell/store/store_fixture.h"

namespace veltrane::minimizer {
namespace {

using store::IniDocument;
using store::SectionRead;
using store::TdIniFile;
using store::TdRegistry;
using store::testing::kOptimorSection1251;
using store::testing::kOptimorSectionUpper1251;
using store::testing::kTunivarSection1251;
using store::testing::ReadBytes;
using store::testing::WriteBytes;

// Checks how an input page is written to and read from an INI data file, and how its stored
// settings pass through a registry file. Save tests compare exact bytes, while most load tests
// hand a few key lines to LoadLines, which puts them under the section heading and reads them over
// a given current page. That page matters because some keys fall back to its value and others to a
// fixed default. Files are made in the fixture's temporary folder.
class DataFileTest : public store::testing::TempDirTest {
 protected:
  // Loads a section whose lines are `lines`, over `current`.
  InputPage LoadLines(const std::string& lines, const InputPage& current = {}) const {
    return ReadDataFile(IniDocument("[" + kOptimorSection1251 + "]\r\n" + lines), current);
  }
};

// Formula, start values, step, accuracy, method and criterion all differ from the defaults, so a
// test can tell a value that was kept from one that was reset.
InputPage Sample() {
  InputPage data;
  data.formula = "x1^2";
  data.method = 2;
  data.variableCount = 2;
  data.startValues = {"1.5", "-2"};
  // The step is text, so its trailing zero must reach the file as Step=0.10.
  data.step = "0.10";
  data.accuracy = 7;
  data.pointChange = true;
  return data;
}

TEST_F(DataFileTest, SaveWritesTheKeysInTheirOrder) {
  const TdIniFile file(Path("data.opn"));
  SaveDataFile(file, Sample());
  // Func holds the formula again at two letters a byte, so the four characters of x1^2 take eight
  // letters.
  EXPECT_EQ(ReadBytes(file.FileName), "[" + kOptimorSection1251 +
                                          "]\r\n"
                                          "F(x)=x1^2\r\n"
                                          "Func=IHBDOFCD\r\n"
                                          "Method=2\r\n"
                                          "XCount=2\r\n"
                                          "x1=1.5\r\n"
                                          "x2=-2\r\n"
                                          "Step=0.10\r\n"
                                          "Accuracy=7\r\n"
                                          "AccType=2\r\n");
}

TEST_F(DataFileTest, SavingTwiceLeavesOneSectionAndTheRestOfTheFile) {
  const TdIniFile file(Path("data.opn"));
  // The old section's name differs in letter case, and x9 is a key the saves below do not write.
  // Both x9 and the blank line after it must vanish, which shows that the section is replaced
  // whole and not merged key by key.
  WriteBytes(file.FileName, "; notes\r\n[" + kOptimorSectionUpper1251 +
                                "]\r\nfunc=AAAA\r\nx9=1\r\n\r\n"
                                "[Mine]\r\n; keep me\r\nk=v\r\n");
  InputPage data = Sample();
  SaveDataFile(file, data);
  data.formula = "x1";
  // One variable fewer than in the first save: a surviving x2=-2 would mean that old keys outlive
  // a save.
  data.variableCount = 1;
  data.startValues = {"3"};
  SaveDataFile(file, data);
  EXPECT_EQ(ReadBytes(file.FileName),
            "; notes\r\n[Mine]\r\n; keep me\r\nk=v\r\n"
            "[" +
                kOptimorSection1251 +
                "]\r\n"
                "F(x)=x1\r\nFunc=IHBD\r\nMethod=2\r\nXCount=1\r\nx1=3\r\n"
                "Step=0.10\r\nAccuracy=7\r\nAccType=2\r\n");
  const DataFileLoad back = LoadDataFile(file, {});
  EXPECT_EQ(back.status, SectionRead::Status::kRead);
  EXPECT_EQ(back.page.formula, "x1");
  EXPECT_EQ(back.page.startValues, std::vector<std::string>{"3"});
}

TEST_F(DataFileTest, ACyrillicFormulaRoundTripsAndForeignLettersBecomeQuestionMarks) {
  IniDocument doc;
  InputPage data = Sample();
  // Ё is the single byte A8 in Windows-1251, while 漢 has no code there and is stored as a question
  // mark. That makes six bytes, hence twelve letters in Func.
  data.formula = "x1*Ё+漢";
  WriteDataFile(doc, data);
  EXPECT_EQ(doc.RawValue("Исходные данные", "F(x)", 100), "x1*\xA8+?");
  EXPECT_EQ(doc.RawValue("Исходные данные", "Func", 100), "IHBDKCIKLCPD");
  EXPECT_EQ(ReadDataFile(doc, {}).formula, "x1*Ё+?");
}

TEST_F(DataFileTest, SaveIntoAFolderThatCannotBeWrittenReportsAndKeepsTheFile) {
  // Root ignores permission bits; a regular file in place of the folder
  // stops the write for everyone.
  WriteBytes(Path("plain"), "x");
  EXPECT_THROW(SaveDataFile(TdIniFile(Path("plain") / "data.opn"), Sample()), store::EFileWriteError);
  EXPECT_EQ(ReadBytes(Path("plain")), "x");
}

TEST_F(DataFileTest, VariableCountIsKeptWithinOneToEight) {
  const struct {
    const char* line;
    int count;
  } cases[] = {{"XCount=12\r\n", 8}, {"XCount=0\r\n", 1}, {"XCount=-3\r\n", 1}, {"XCount=two\r\n", 2}, {"", 2},
               {"XCount=5\r\n", 5}};
  for (const auto& c : cases) {
    // x2 is absent and x3 is empty, and both must read as "0". XCount=12 thus gives eight values,
    // "4" and seven zeros, while XCount=0 gives "4" alone.
    const InputPage data = LoadLines(std::string(c.line) + "x1=4\r\nx3=\r\n");
    EXPECT_EQ(data.variableCount, c.count) << c.line;
    // A wrong size has to end the test here, because the next line indexes the list.
    ASSERT_EQ(data.startValues.size(), static_cast<std::size_t>(c.count)) << c.line;
    EXPECT_EQ(data.startValues[0], "4");
    for (std::size_t i = 1; i < data.startValues.size(); ++i) EXPECT_EQ(data.startValues[i], "0") << c.line << i;
  }
}

TEST_F(DataFileTest, FormulaComesOnlyFromAnIntactFunc) {
  const std::string tooLong = std::string(2 * 1025, 'B');  // 1 025 bytes
  // Exactly at the limit: 2048 letters make 1024 bytes. One more pair, as in tooLong, rejects the
  // whole value instead of cutting it short.
  const std::string fits = std::string(2 * 1024, 'B');
  const struct {
    std::string lines;
    std::string formula;
  } cases[] = {
      {"F(x)=x1\r\nFunc=IHBD\r\n", "x1"},
      {"F(x)=x1\r\n", ""},   // the plain text is never used
      {"Func=IHB\r\n", ""},  // odd number of letters
      {"Func=#IHBD\r\n", ""},
      {"Func=" + tooLong + "\r\n", ""},
      {"Func=" + fits + "\r\n", std::string(1024, '\x11')},
      {"Func=IHBDAAOFCD\r\n", "x1"},  // up to the first zero byte
      {"func = \"IHBD\" \r\n", "x1"},
  };
  InputPage current;
  // A rejected Func must clear the formula; with "old" in the current page, a formula merely left
  // alone would show.
  current.formula = "old";
  for (const auto& c : cases) EXPECT_EQ(LoadLines(c.lines, current).formula, c.formula) << c.lines;
}

// Two fallbacks are told apart here. A missing key or text that is no number keeps the current
// index, but a number outside the list does not: Method=6 gives -1 although the current method is
// 4, and Accuracy=12 gives 5 although the current accuracy is 3.
TEST_F(DataFileTest, MethodAndAccuracyKeepTheCurrentIndexWhenNotNumbers) {
  InputPage current;
  current.method = 4;
  current.accuracy = 3;
  const struct {
    const char* lines;
    int method, accuracy;
  } cases[] = {
      {"", 4, 3},
      {"Method=abc\r\nAccuracy=x\r\n", 4, 3},
      {"Method=5\r\nAccuracy=11\r\n", 5, 11},
      {"Method=6\r\nAccuracy=12\r\n", -1, 5},  // outside the lists: no method, the default accuracy
      {"Method=-1\r\nAccuracy=-1\r\n", -1, 5},
      {"Method=0\r\nAccuracy=0\r\n", 0, 0},
  };
  for (const auto& c : cases) {
    const InputPage data = LoadLines(c.lines, current);
    EXPECT_EQ(data.method, c.method) << c.lines;
    EXPECT_EQ(data.accuracy, c.accuracy) << c.lines;
  }
}

TEST_F(DataFileTest, StepAndCriterionDefaults) {
  InputPage current;
  // Unlike method and accuracy, these two ignore the current page when their keys are missing: "5"
  // must become "0.1", and true must become false.
  current.step = "5";
  current.pointChange = true;
  const InputPage none = LoadLines("", current);
  EXPECT_EQ(none.step, "0.1");
  EXPECT_FALSE(none.pointChange);
  EXPECT_EQ(LoadLines("Step=\r\n").step, "0.1");
  EXPECT_TRUE(LoadLines("AccType=2\r\n").pointChange);
  for (const char* other : {"AccType=0\r\n", "AccType=3\r\n", "AccType=1\r\n", "AccType=two\r\n"}) {
    EXPECT_FALSE(LoadLines(other, current).pointChange) << other;
  }
}

TEST_F(DataFileTest, ALoadTellsAFileOfAnotherProgramAndOneThatCannotBeRead) {
  // This file can be read but holds only another section, so the status must differ from that of
  // the absent file below.
  WriteBytes(Path("tunivar.tvn"), "[" + kTunivarSection1251 + "]\r\nKobj=2\r\n");
  const DataFileLoad other = LoadDataFile(TdIniFile(Path("tunivar.tvn")), Sample());
  EXPECT_EQ(other.status, SectionRead::Status::kNoSection);
  EXPECT_EQ(other.page.formula, "") << "read as a file without the section";
  const DataFileLoad none = LoadDataFile(TdIniFile(Path("none.opn")), Sample());
  EXPECT_EQ(none.status, SectionRead::Status::kUnreadable);
  EXPECT_EQ(none.reason.Text(), "No such file or directory");
}

TEST_F(DataFileTest, AMissingFileLoadsAsAllDefaults) {
  InputPage current = Sample();
  const InputPage data = LoadDataFile(TdIniFile(Path("none.opn")), current).page;
  EXPECT_EQ(data.formula, "");
  EXPECT_EQ(data.variableCount, 2);
  EXPECT_EQ(data.startValues, (std::vector<std::string>{"0", "0"}));
  // Method and accuracy still come from the current page, 2 and 7, just as when the section exists
  // without these keys.
  EXPECT_EQ(data.method, current.method);
  EXPECT_EQ(data.accuracy, current.accuracy);
  EXPECT_EQ(data.step, "0.1");
}

TEST_F(DataFileTest, RegistryInputsAndOptions) {
  TdRegistry registry = TdRegistry::InFile(Path("Optimor.conf"));
  const Options options = ReadOptions(registry);
  EXPECT_TRUE(options.autoScale && options.showPoints);
  EXPECT_FALSE(options.autoSave || options.bigPoints || options.showNumbers);
  EXPECT_EQ(options.priority, 0);
  InputPage fresh = Sample();
  // With nothing stored, the method becomes 0, whereas a data file without the key keeps the
  // current one.
  ReadStoredInputs(registry, fresh);
  EXPECT_EQ(fresh.step, "0.1");
  EXPECT_EQ(fresh.accuracy, 5);
  EXPECT_EQ(fresh.method, 0);
  EXPECT_EQ(fresh.formula, Sample().formula) << "only the three stored values change";

  InputPage typed;
  typed.step = "0.5";
  typed.accuracy = 11;
  typed.method = 5;
  WriteStoredInputs(registry, typed);
  InputPage back;
  // A second registry object on the same path does the reading, so the values must be visible
  // beyond the object that wrote them.
  ReadStoredInputs(TdRegistry::InFile(Path("Optimor.conf")), back);
  EXPECT_EQ(back.step, "0.5");
  EXPECT_EQ(back.accuracy, 11);
  EXPECT_EQ(back.method, 5);

  registry.WriteBool(settings_keys::kAutoScale, false);
  registry.WriteBool(settings_keys::kShowNumbers, true);
  registry.WriteInteger(settings_keys::kPriority, -2);
  const Options stored = ReadOptions(registry);
  EXPECT_FALSE(stored.autoScale);
  EXPECT_TRUE(stored.showNumbers && stored.showPoints);
  EXPECT_EQ(stored.priority, -2);

  // Both indexes are one past the last valid ones, 11 and 5, and end as they do in a data file:
  // the default accuracy and no method.
  registry.WriteInteger(settings_keys::kAccuracy, 12);
  registry.WriteInteger(settings_keys::kMethod, 6);
  InputPage outside;
  ReadStoredInputs(registry, outside);
  EXPECT_EQ(outside.accuracy, 5);
  EXPECT_EQ(outside.method, -1);
}

}  // namespace
}  // namespace veltrane::minimizer
