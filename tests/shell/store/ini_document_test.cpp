// SPDX-License-Identifier: GPL-3.0-or-later
// The profile-string rules on files as Windows writes them: Windows-1251
// bytes, CR LF, comments, other sections, quoted values, names in any case.
#include "shell/store/ini_document.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "store_fixture.h"

namespace veltrane::store {
namespace {

using testing::kOptimorSection1251;
using testing::kOptimorSectionUpper1251;
using testing::kTunivarSection1251;
using testing::kTunivarSectionUpper1251;

// Section "Исходные данные" with its header in capitals, among other
// sections, comments and blank lines.
const std::string kFixture =
    "; made by hand\r\n"
    "[Other]\r\n"
    "Key=outside\r\n"
    "\r\n"
    "[" +
    kOptimorSectionUpper1251 +
    "]\r\n"
    "; the values\r\n"
    "XCOUNT = 3 \r\n"
    "Empty=\r\n"
    "Blanks=  5  \r\n"
    "Letters=abc\r\n"
    "Long=12345678901\r\n"
    "Quoted=\"7\"\r\n"
    "DoubleQuoted=\" a b \"\r\n"
    "SingleQuoted='x'\r\n"
    "Unmatched=\"a'\r\n"
    "OnlyQuotes=\"\"\r\n"
    "LoneQuote=\"\r\n"
    "Tabbed=\tv\t\r\n"
    ";Commented=9\r\n"
    "Cyrillic=\xC4\xE0\r\n"
    "Dup=first\r\n"
    "dup=second\r\n"
    "NoEquals\r\n"
    "\r\n"
    "[" +
    kTunivarSectionUpper1251 +
    "]\r\n"
    "Kobj=1.5\r\n";

// In UTF-8 and small letters, while the fixture's header is in Windows-1251 capitals, so each
// lookup by this name depends on both the conversion and the case folding.
constexpr std::string_view kSection = "Исходные данные";

// No key in the fixture has the value 0, so an expected "0" can only be the default. Blanks around
// a value go before its quotation marks do, which is why " a b " keeps its inner blanks. Marks are
// removed only as a matching pair: "a' stays whole, and so does a single mark, which cannot both
// open and close.
TEST(IniDocumentRead, StringsFollowTheServiceRules) {
  const IniDocument doc(kFixture);
  const struct {
    std::string_view key;
    const char* expected;
  } cases[] = {
      {"XCount", "3"},                                   // key in other case, blanks around key and value
      {"Empty", "0"},                                    // an empty value reads as the default
      {"Missing", "0"},      {"DoubleQuoted", " a b "},  // one pair of quotation marks removed, blanks inside kept
      {"SingleQuoted", "x"}, {"Unmatched", "\"a'"},     {"OnlyQuotes", "0"},  // nothing left: the default
      {"LoneQuote", "\""},   {"Tabbed", "v"},           {";Commented", "0"},  // a comment is no key
      {"Commented", "0"},    {"cyrillic", "Да"},        {"DUP", "first"},     // the first of two wins
      {"NoEquals", "0"},                                                      // a key without a value
      {"Key", "0"},                                                           // lives in another section
  };
  for (const auto& c : cases) EXPECT_EQ(doc.ReadString(kSection, c.key, "0"), c.expected) << c.key;
  EXPECT_EQ(doc.ReadString("OTHER", "key", ""), "outside");
  EXPECT_EQ(doc.ReadString("вхідні ДАНІ", "KOBJ", ""), "1.5");
  // A missing section gives the default just as a missing key does.
  EXPECT_EQ(doc.ReadString("No such", "Key", "def"), "def");
}

// The default is 2, a number none of the fixture's values gives, so 2 in the table means the value
// was rejected. Quotation marks are removed before the number is read, hence 7 for Quoted. Long
// has eleven digits; its first ten, 1234567890, still fit in 32 bits.
TEST(IniDocumentRead, IntegersTakeTheFirstTenCharacters) {
  const IniDocument doc(kFixture);
  const struct {
    std::string_view key;
    int expected;
  } cases[] = {{"XCount", 3},  {"Blanks", 5}, {"Letters", 2},       {"Empty", 2},
               {"Missing", 2}, {"Quoted", 7}, {"Long", 1234567890}, {"Cyrillic", 2}};
  for (const auto& c : cases) EXPECT_EQ(doc.ReadInteger(kSection, c.key, 2), c.expected) << c.key;

  // The cut comes before the conversion and a sign takes one of the ten places, so a negative
  // number keeps nine digits at most. A result that does not fit in 32 bits gives the default and
  // is not clamped.
  const IniDocument limits("[s]\r\nbig=9999999999\r\nneg=-123456789012\r\ninner=5        7\r\nplus=+4\r\n");
  EXPECT_EQ(limits.ReadInteger("s", "big", -1), -1);          // ten digits beyond 32 bits
  EXPECT_EQ(limits.ReadInteger("s", "neg", -1), -123456789);  // "-123456789"
  EXPECT_EQ(limits.ReadInteger("s", "inner", -1), -1);        // "5" and blanks: not an integer
  EXPECT_EQ(limits.ReadInteger("s", "plus", -1), 4);
}

TEST(IniDocumentRead, StringsStopAt1023Characters) {
  const std::string value(1500, 'v');
  const IniDocument doc("[s]\r\nk=" + value + "\r\n");
  // A longer value is cut without any error: of the 1500 characters the first 1023 come back.
  EXPECT_EQ(doc.ReadString("s", "k", ""), value.substr(0, 1023));
}

TEST(IniDocumentRead, LineEndsMayBeLfAloneAndTheLastLineMayLackOne) {
  const IniDocument lf("[s]\na=1\nb = 2 \n");
  EXPECT_EQ(lf.ReadString("s", "a", ""), "1");
  EXPECT_EQ(lf.ReadString("s", "b", ""), "2");
  const IniDocument open("[s]\r\na=1\r\nb=2");
  EXPECT_EQ(open.ReadString("s", "b", ""), "2");
  // Only LF ends a line. A CR inside a value stays in it, while the one that closes the file after
  // c=3 is dropped from the value.
  const IniDocument loneCr("[s]\r\na=1\rb=2\r\nc=3\r");
  EXPECT_EQ(loneCr.ReadString("s", "a", ""), "1\rb=2");  // a lone CR ends no line
  EXPECT_EQ(loneCr.ReadString("s", "c", ""), "3");
}

// The key sits above the first header, so a search in "s" must not pick it up; the distinct
// default shows that nothing was found.
TEST(IniDocumentRead, KeysBeforeTheFirstSectionBelongToNone) {
  const IniDocument doc("k=1\r\n[s]\r\nother=2\r\n");
  EXPECT_EQ(doc.ReadString("s", "k", "none"), "none");
}

// The document really holds a header with an empty name and lines with empty keys, so plain
// matching would return 1 or 2. Empty names must be turned down before the search.
TEST(IniDocumentRead, EmptyNamesReadTheDefault) {
  const IniDocument doc("[]\r\n=1\r\n[s]\r\n=2\r\n");
  EXPECT_EQ(doc.ReadString("", "", "d"), "d");
  EXPECT_EQ(doc.ReadString("s", "", "d"), "d");
  EXPECT_EQ(doc.ReadInteger("", "k", 4), 4);
}

// Each byte is two letters counted from A, low half first. IH is 8 and 7, so 8 + 16 * 7 = 120,
// which is 'x'; BD is 1 + 16 * 3 = 49, which is '1'.
TEST(IniDocumentBinary, LetterPairsDecodeTheLowHalfFirst) {
  const IniDocument doc(
      "[s]\r\nx1=IHBD\r\nodd=IHB\r\nhash=#IHBD\r\nempty=\r\nwild=0A\r\n"
      "big=" +
      std::string(4100, 'B') + "\r\n");
  std::array<std::uint8_t, 1024> buffer;
  // The filler differs from both decoded bytes, so a byte that was not written can be told from
  // one that was.
  buffer.fill(0xEE);
  ASSERT_TRUE(doc.ReadBinary("s", "x1", buffer));
  EXPECT_EQ(buffer[0], 'x');
  EXPECT_EQ(buffer[1], '1');
  EXPECT_EQ(buffer[2], 0xEE);  // beyond the decoded bytes: untouched

  // Filled again because the read above changed the first bytes, and the check after the loop
  // relies on the filler being there.
  buffer.fill(0xEE);
  // An odd number of letters, a leading '#', an empty value and a missing key are all refused, and
  // a refused read must not touch the buffer.
  for (const char* key : {"odd", "hash", "empty", "missing"}) {
    EXPECT_FALSE(doc.ReadBinary("s", key, buffer)) << key;
  }
  EXPECT_EQ(buffer[0], 0xEE);

  // Two bytes do not fit a buffer of one; the buffer is left as it was.
  std::array<std::uint8_t, 1> small{0x55};
  EXPECT_FALSE(doc.ReadBinary("s", "x1", small));
  EXPECT_EQ(small[0], 0x55);
  // A buffer of exactly the decoded size is enough; no spare byte is needed.
  std::array<std::uint8_t, 2> exact{};
  EXPECT_TRUE(doc.ReadBinary("s", "x1", exact));

  // Only 4 096 letters are read: 2 048 bytes of "B" pairs, 0x11 each.
  std::array<std::uint8_t, 2100> wide{};
  // The value's 4100 letters would decode to 2050 bytes. The buffer has room for 2100, so it is
  // the limit on letters that stops the read and not the buffer's size.
  ASSERT_TRUE(doc.ReadBinary("s", "big", wide));
  EXPECT_EQ(wide[2047], 0x11);
  // Still the zero the array was initialised with, so nothing was written past the limit.
  EXPECT_EQ(wide[2048], 0);

  // Characters outside "A".."P" decode by the same arithmetic: ('0' - 'A')
  // mod 16 is -1, and -1 + 16 * 0 kept to 8 bits is 255.
  EXPECT_TRUE(doc.ReadBinary("s", "wild", buffer));
  EXPECT_EQ(buffer[0], 0xFF);
}

// A round trip alone would also pass if writer and reader both swapped the halves, so the
// encoder's output is compared with a fixed text as well. There '^' is 0x5E, giving O for 14 and
// then F for 5.
TEST(IniDocumentBinary, WritingAndReadingEveryByteRoundTrips) {
  std::array<std::uint8_t, 256> bytes;
  for (int b = 0; b < 256; ++b) bytes[static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(b);
  IniDocument doc;
  doc.WriteBinary("s", "all", bytes);
  std::array<std::uint8_t, 256> back{};
  ASSERT_TRUE(doc.ReadBinary("s", "all", back));
  EXPECT_EQ(back, bytes);
  EXPECT_EQ(EncodeLetterPairs(std::array<std::uint8_t, 4>{'x', '1', '^', '2'}), "IHBDOFCD");
}

// Each case: the file before, one write, the file after, to the byte.
struct WriteCase {
  // Becomes part of the test's name, so it must be unique and made of letters and digits only.
  const char* name;
  std::string before;
  // A plain function pointer, so the lambdas in the table cannot capture anything.
  void (*write)(IniDocument&);
  std::string after;
};

class IniDocumentWrite : public ::testing::TestWithParam<WriteCase> {};

// The whole document is compared, not just the written key, so a change to any other line also
// fails.
TEST_P(IniDocumentWrite, ChangesOnlyWhatItMust) {
  IniDocument doc(GetParam().before);
  GetParam().write(doc);
  EXPECT_EQ(doc.Bytes(), GetParam().after);
}

// A replaced line keeps the file's spelling of the key but loses the blanks around "=" and the
// value. A new key goes after the section's last line that is not blank, comments included, and a
// last line without an end gets one first. Erasing removes everything from the header to the next
// header, with its comments and blank lines. CR and LF in a value turn into one blank each, so a
// value cannot start a line or a section of its own.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniDocumentWrite,
    ::testing::Values(
        WriteCase{"NewFile", "", [](IniDocument& d) { d.WriteString("s", "k", "v"); }, "[s]\r\nk=v\r\n"},
        WriteCase{"ReplaceInPlaceKeepingTheFileSpelling", "[S]\r\n; note\r\nKEY = old \r\nz=1\r\n",
                  [](IniDocument& d) { d.WriteString("s", "key", "new"); }, "[S]\r\n; note\r\nKEY=new\r\nz=1\r\n"},
        WriteCase{"NewKeyEndsItsSectionBeforeTheBlankLine", "[A]\r\na=1\r\n\r\n[B]\r\nb=2\r\n",
                  [](IniDocument& d) { d.WriteInteger("a", "c", 3); }, "[A]\r\na=1\r\nc=3\r\n\r\n[B]\r\nb=2\r\n"},
        WriteCase{"NewKeyAfterATrailingComment", "[A]\r\na=1\r\n; end of A\r\n[B]\r\n",
                  [](IniDocument& d) { d.WriteInteger("A", "c", 3); }, "[A]\r\na=1\r\n; end of A\r\nc=3\r\n[B]\r\n"},
        WriteCase{"NewKeyUnderAHeaderWithoutLineEnd", "[A]", [](IniDocument& d) { d.WriteInteger("A", "c", 3); },
                  "[A]\r\nc=3\r\n"},
        WriteCase{"NewSectionAtTheEnd", "; c\r\n[A]\r\na=1", [](IniDocument& d) { d.WriteString("B", "b", "2"); },
                  "; c\r\n[A]\r\na=1\r\n[B]\r\nb=2\r\n"},
        WriteCase{"LfLinesStayLf", "[A]\na=1\nb=2\n", [](IniDocument& d) { d.WriteString("A", "a", "9"); },
                  "[A]\na=9\nb=2\n"},
        WriteCase{"CyrillicSectionInOtherCase", "[" + kTunivarSectionUpper1251 + "]\r\nStep=1\r\n",
                  [](IniDocument& d) { d.WriteString("Вхідні дані", "step", "2"); },
                  "[" + kTunivarSectionUpper1251 + "]\r\nStep=2\r\n"},
        WriteCase{"NewCyrillicSectionIsWrittenInWindows1251", "",
                  [](IniDocument& d) { d.WriteString("Исходные данные", "x1", "Да"); },
                  "[" + kOptimorSection1251 + "]\r\nx1=\xC4\xE0\r\n"},
        WriteCase{"UnencodableBecomesQuestionMarks", "", [](IniDocument& d) { d.WriteString("s", "k", "sin(漢)😀"); },
                  "[s]\r\nk=sin(?)?\r\n"},
        WriteCase{"LineBreaksInAValueBecomeBlanks", "", [](IniDocument& d) { d.WriteString("s", "k", "a\r\n[x]\nb"); },
                  "[s]\r\nk=a  [x] b\r\n"},
        WriteCase{"EmptyNamesWriteNothing", "[s]\r\n",
                  [](IniDocument& d) { d.WriteString("", "k", "v"), d.WriteString("s", " ", "v"); }, "[s]\r\n"},
        WriteCase{"Floats", "",
                  [](IniDocument& d) {
                    // Whole numbers get no decimal point, and exponents have a capital E with
                    // neither a plus sign nor padding. New keys are appended, so the order of
                    // these calls is the order of the expected lines.
                    d.WriteFloat("s", "a", 1.23), d.WriteFloat("s", "b", 0.00001), d.WriteFloat("s", "c", 3.0);
                    d.WriteFloat("s", "d", 1e20), d.WriteFloat("s", "e", -0.5), d.WriteInteger("s", "f", -2);
                  },
                  "[s]\r\na=1.23\r\nb=1E-5\r\nc=3\r\nd=1E20\r\ne=-0.5\r\nf=-2\r\n"},
        WriteCase{"EraseKeepsTheRestByteForByte",
                  "; top\n[A]\r\na=1\r\n\r\n[" + kOptimorSectionUpper1251 + "]\r\n; inside\r\nx=1\r\n\r\n[B]\nb=2",
                  [](IniDocument& d) { d.EraseSection("Исходные данные"); }, "; top\n[A]\r\na=1\r\n\r\n[B]\nb=2"},
        WriteCase{"EraseRemovesEverySectionOfTheName", "[s]\r\na=1\r\n[t]\r\n[S]\r\nb=2\r\n",
                  [](IniDocument& d) { d.EraseSection("s"); }, "[t]\r\n"},
        WriteCase{"EraseThenWriteGivesTheWriteOrder", "[o]\r\nz=0\r\n[s]\r\nc=3\r\nb=2\r\na=1\r\n",
                  [](IniDocument& d) {
                    // Without the erase, the writes would replace the lines where they stand and
                    // keep the old order c, b, a. Erasing first makes the section start afresh at
                    // the end of the file, with its keys in the order written.
                    d.EraseSection("S");
                    d.WriteInteger("s", "a", 1), d.WriteInteger("s", "b", 2), d.WriteInteger("s", "c", 3);
                  },
                  "[o]\r\nz=0\r\n[s]\r\na=1\r\nb=2\r\nc=3\r\n"}),
    [](const ::testing::TestParamInfo<WriteCase>& caseInfo) { return std::string(caseInfo.param.name); });

// Loading a document does not count as a change, nor does erasing a section that is not there or
// writing the value a key already has. The flag follows the bytes and not the calls.
TEST(IniDocumentWrite, ModifiedOnlyWhenAByteChanges) {
  IniDocument doc("[s]\r\nk=v\r\n");
  doc.EraseSection("absent");
  doc.WriteString("s", "k", "v");
  EXPECT_FALSE(doc.Modified());
  doc.WriteString("s", "k", "w");
  EXPECT_TRUE(doc.Modified());
}

}  // namespace
}  // namespace veltrane::store
