// SPDX-License-Identifier: GPL-3.0-or-later
// CountColumns, which takes eight ASCII bytes at a time, against its plain
// form, sequence by sequence: random mixes of ASCII runs, well-formed
// sequences of every length and malformed bytes, and every prefix of each,
// so that every sequence meets the eight-byte steps at every offset.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "shell/ui/utf8_columns.h"

namespace veltrane::ui::utf8 {
namespace {

std::string RandomText(std::mt19937_64& random) {
  static const char* const kPieces[] = {"a", "k=1:     X=(", "0.123456, ", ";   ", "\t", "Ш", "ё", "δ", "€",
                                        "\xF0\x9F\x98\x80", "\xF4\x8F\xBF\xBF",
                                        // Malformed: a stray continuation, overlong forms, a surrogate, beyond
                                        // U+10FFFF, lead bytes that never start a sequence, and sequences cut short.
                                        "\x80", "\xC0\xAF", "\xC1\xBF", "\xE0\x80\xAF", "\xED\xA0\x80",
                                        "\xF4\x90\x80\x80", "\xF5", "\xFF", "\xC3", "\xE2\x82", "\xF0\x9F\x98"};
  std::string text;
  const int pieces = static_cast<int>(random() % 12);
  for (int i = 0; i < pieces; ++i) {
    if (random() % 3 == 0) {
      text.append(random() % 20, static_cast<char>('0' + random() % 10));  // an ASCII run
    } else {
      text += kPieces[random() % (sizeof kPieces / sizeof kPieces[0])];
    }
  }
  return text;
}

TEST(CountColumnsFastPath, AgreesWithThePlainFormOnEveryPrefix) {
  std::mt19937_64 random(31);
  for (int i = 0; i < 20000; ++i) {
    const std::string text = RandomText(random);
    for (std::size_t length = 0; length <= text.size(); ++length) {
      const std::string_view prefix(text.data(), length);
      ASSERT_EQ(CountColumns(prefix), detail::CountColumnsPlainly(prefix)) << testing::PrintToString(prefix);
    }
  }
}

}  // namespace
}  // namespace veltrane::ui::utf8
