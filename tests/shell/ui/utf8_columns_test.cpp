// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/ui/utf8_columns.h"

#include <gtest/gtest.h>

namespace veltrane::ui::utf8 {
namespace {

// One row of the table: `columns` is the expected count of code points, or kMalformed when the
// whole text must be rejected.
struct ColumnCase {
  const char* name;
  std::string_view text;
  std::size_t columns;
};

class CountColumnsTest : public testing::TestWithParam<ColumnCase> {};

TEST_P(CountColumnsTest, CountsCodePointsOrRejects) {
  EXPECT_EQ(CountColumns(GetParam().text), GetParam().columns) << GetParam().name;
}

// In "ascii then cyrillic" nine letters fill one eight-byte step and leave one over, and two
// letters of two bytes follow: 13 bytes, 11 columns. Literals are split after a hex escape where
// the next letter is itself a hex digit, as "\x80b" would be read as one escape.
INSTANTIATE_TEST_SUITE_P(Table, CountColumnsTest,
                         testing::Values(ColumnCase{"empty", "", 0}, ColumnCase{"ascii", "k=1:     X=(", 12},
                                         ColumnCase{"cyrillic", "Шаг поиска: 0.2", 15},
                                         // Past the eight-byte ASCII stride, then two-byte letters.
                                         ColumnCase{"ascii then cyrillic", "abcdefghiЖЖ", 11},
                                         ColumnCase{"three bytes", "δ=€", 3},
                                         ColumnCase{"four bytes",
                                                    "a\xF0\x9F\x98\x80"
                                                    "b",
                                                    3},
                                         ColumnCase{"stray continuation", "ab\x80", kMalformed},
                                         ColumnCase{"cut short", "abcdefgh\xD0", kMalformed},
                                         ColumnCase{"overlong", "\xC0\x80", kMalformed},
                                         ColumnCase{"overlong three", "\xE0\x80\x80", kMalformed},
                                         ColumnCase{"surrogate", "\xED\xA0\x80", kMalformed},
                                         ColumnCase{"beyond U+10FFFF", "\xF4\x90\x80\x80", kMalformed},
                                         ColumnCase{"bad second byte",
                                                    "\xD0"
                                                    "a",
                                                    kMalformed},
                                         ColumnCase{"latin-1 byte", "Gr\xFC\xDF", kMalformed}),
                         [](const auto& caseInfo) {
                           // Test names may hold only letters, digits and underscores, so "beyond
                           // U+10FFFF" becomes "beyond_U_10FFFF". Case names must stay distinct
                           // after this replacement.
                           std::string name = caseInfo.param.name;
                           for (char& c : name) {
                             // The cast matters: a negative char passed to isalnum is undefined
                             // behaviour.
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           }
                           return name;
                         });

TEST(ByteOffsetTest, MapsColumnsToSequenceStarts) {
  const std::string_view text = "aЖ€\xF0\x9F\x98\x80z";  // 1 + 2 + 3 + 4 + 1 bytes
  // Indexed by column: "z" is column 4 and starts at byte 10. Column 5 is the end of the text,
  // byte 11, and a column beyond it stays at 11.
  const std::size_t expected[] = {0, 1, 3, 6, 10, 11, 11};
  for (std::size_t column = 0; column < std::size(expected); ++column) {
    EXPECT_EQ(ByteOffset(text, column), expected[column]) << "column " << column;
  }
}

TEST(SanitizedTest, ReplacesEachMalformedByteAndKeepsTheRest) {
  EXPECT_EQ(Sanitized("a\xFF"
                      "b"),
            "a\xEF\xBF\xBD"
            "b");
  // A lead byte cut off by the end of the text counts as one malformed byte.
  EXPECT_EQ(Sanitized("Ж\xD0"), "Ж\xEF\xBF\xBD");
  // An encoded surrogate is replaced byte by byte, so its three bytes give three replacement
  // characters, not one.
  EXPECT_EQ(Sanitized("\xED\xA0\x80"), "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");
  EXPECT_EQ(Sanitized("Шаг"), "Шаг");
  // Whatever the malformed input, the result must be countable by CountColumns.
  EXPECT_NE(CountColumns(Sanitized("x\xC0\x80\xF8y")), kMalformed);
}

}  // namespace
}  // namespace veltrane::ui::utf8
