// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/store/cp1251.h"

#include <gtest/gtest.h>

#include "store_fixture.h"

namespace veltrane::store {
namespace {

using testing::kOptimorSection1251;
using testing::kTunivarSection1251;

// The string holds 255 bytes, 0x01 to 0xFF; zero is left out. The counter is an int because an
// 8-bit one would wrap before reaching 256 and the loop would not end.
TEST(Cp1251, EveryByteSurvivesTheRoundTripThroughUtf8) {
  std::string all;
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  EXPECT_EQ(cp1251::FromUtf8(cp1251::ToUtf8(all)), all);
}

TEST(Cp1251, SectionNamesHaveTheBytesWindowsWrites) {
  EXPECT_EQ(cp1251::FromUtf8("Исходные данные"), kOptimorSection1251);
  EXPECT_EQ(cp1251::FromUtf8("Вхідні дані"), kTunivarSection1251);
  EXPECT_EQ(cp1251::ToUtf8(kTunivarSection1251), "Вхідні дані");
}

// Each pair is checked in both directions, so a table entry wrong on one side only still fails.
TEST(Cp1251, UpperHalfOutsideCyrillicBlockMapsBothWays) {
  // Punctuation, the Ukrainian and Serbian letters, the one unassigned byte.
  const struct {
    const char* utf8;
    const char* bytes;
  } cases[] = {{"«»", "\xAB\xBB"}, {"€", "\x88"},      {"№", "\xB9"},      {"Ґґ", "\xA5\xB4"},
               {"Єє", "\xAA\xBA"}, {"Її", "\xAF\xBF"}, {"Іі", "\xB2\xB3"}, {"Ёё", "\xA8\xB8"},
               {"Џџ", "\x8F\x9F"}, {"\u0098", "\x98"}, {"\u00A0", "\xA0"}, {"—", "\x97"}};
  for (const auto& c : cases) {
    EXPECT_EQ(cp1251::FromUtf8(c.utf8), c.bytes) << c.utf8;
    EXPECT_EQ(cp1251::ToUtf8(c.bytes), c.utf8) << c.utf8;
  }
}

// The count of question marks follows the input's form: a well-formed character gives one however
// many bytes it takes, so the four bytes of the emoji become a single "?". In the malformed input
// below, the literal is split after \x80 because the escape would otherwise take the following b
// as another hex digit.
TEST(Cp1251, WhatThePageCannotHoldBecomesOneQuestionMarkEach) {
  EXPECT_EQ(cp1251::FromUtf8("x1*漢+😀"), "x1*?+?");
  EXPECT_EQ(cp1251::FromUtf8("α"), "?");
  // Malformed UTF-8: a stray continuation byte, a cut sequence, an overlong
  // slash, an encoded surrogate; one "?" per byte that is not used.
  EXPECT_EQ(cp1251::FromUtf8("a\x80"
                             "b"),
            "a?b");
  EXPECT_EQ(cp1251::FromUtf8("a\xD0"), "a?");
  // Neither byte may be joined with the other: an overlong form must not turn into the slash it
  // spells, so both are replaced.
  EXPECT_EQ(cp1251::FromUtf8("\xC0\xAF"), "??");
  EXPECT_EQ(cp1251::FromUtf8("\xED\xA0\x80"), "???");
}

TEST(Cp1251, LetterCaseFoldsForLatinAndEveryCyrillicPair) {
  EXPECT_TRUE(cp1251::EqualNoCase(testing::kOptimorSectionUpper1251, kOptimorSection1251));
  EXPECT_TRUE(cp1251::EqualNoCase(testing::kTunivarSectionUpper1251, kTunivarSection1251));
  const std::string capitals = cp1251::FromUtf8("ABZАЯЁЂЃЄЅІЇЈЉЊЋЌЎЏҐ");
  const std::string smalls = cp1251::FromUtf8("abzаяёђѓєѕіїјљњћќўџґ");
  // The loop reads both strings at the same index, so unequal lengths must end the test here.
  ASSERT_EQ(capitals.size(), smalls.size());
  for (std::size_t i = 0; i < capitals.size(); ++i) {
    // The casts keep bytes from 0x80 up positive where char is signed. Folding goes towards the
    // small letter.
    EXPECT_EQ(cp1251::FoldCase(static_cast<std::uint8_t>(capitals[i])), static_cast<std::uint8_t>(smalls[i])) << i;
  }
  // Not letters, or not a pair: left alone.
  EXPECT_FALSE(cp1251::EqualNoCase("[", "{"));
  // These two are 0x10 apart, just like the letters Є (0xAA) and є (0xBA), so folding by a fixed
  // distance over this range would wrongly make them equal.
  EXPECT_FALSE(cp1251::EqualNoCase("\xAB", "\xBB"));  // « and »
  EXPECT_FALSE(cp1251::EqualNoCase("ab", "abc"));
}

}  // namespace
}  // namespace veltrane::store
