// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/run/run_settings.h"

#include <gtest/gtest.h>

#include <array>

#include "shell/core/errors.h"

namespace veltrane::run {
namespace {

// Checks how user choices become search settings: a list item becomes an accuracy and a number
// format, typed text becomes the step, and the iteration limit has one initial choice. The first
// two tests reuse one settings object across their cases, so what an earlier call left there
// matters to the next.
constexpr std::array<std::string_view, 3> kItems = {"1.0E-1", "1.0E-2", "1.0E-3"};
constexpr std::array<std::string_view, 3> kFormats = {"0.0", "0.00", "0.000"};
constexpr AccuracyList kList{kItems, kFormats, 1};

TEST(RunSettings, AnAccuracyItemGivesItsPowerOfTenAndFormat) {
  struct Case {
    int item;
    long double accuracy;
    const char* format;
    std::string_view text;
  };
  // Item i stands for 10^-(i+1). Items 3 and -1 lie outside the list: they expect item 1's
  // accuracy and format, but an empty text.
  const Case cases[] = {{0, 0.1L, "0.0", "1.0E-1"},
                        {2, 0.001L, "0.000", "1.0E-3"},
                        {1, 0.01L, "0.00", "1.0E-2"},
                        {3, 0.01L, "0.00", ""},
                        {-1, 0.01L, "0.00", ""}};
  search::SearchSettings settings;
  for (const Case& c : cases) {
    SetAccuracy(settings, kList, c.item);
    EXPECT_EQ(settings.accuracy, c.accuracy) << c.item;
    EXPECT_EQ(settings.numberFormat, c.format) << c.item;
    EXPECT_EQ(ItemText(kItems, c.item), c.text) << c.item;
  }
  // The largest power either program lists is exact, so its reciprocal is
  // the nearest extended value to 10^-12.
  constexpr std::array<std::string_view, 12> twelve{};
  SetAccuracy(settings, AccuracyList{twelve, twelve, 0}, 11);
  EXPECT_EQ(settings.accuracy, 1e-12L);
}

TEST(RunSettings, TheStepIsTheTypedNumberOrStaysAsItWas) {
  search::SearchSettings settings;
  SetStep(settings, "0.005");
  EXPECT_EQ(settings.step, 0.005L) << "kept in extended";
  // A decimal comma, a word, empty text and a number beyond the extended range must each throw and
  // leave the 0.005 set above.
  for (const char* text : {"0,1", "ten", "", "1e5000"}) {
    EXPECT_THROW(SetStep(settings, text), EConvertError) << text;
    EXPECT_EQ(settings.step, 0.005L);
  }
}

TEST(RunSettings, TheIterationLimitStartsAtTenThousand) {
  EXPECT_STREQ(InitialIterationLimitCaption(), "10 000");
  int checked = 0;
  // Adds one for each matching tag, so a duplicate of the initial limit fails just as a missing
  // one does.
  for (const IterationLimitItem& item : kIterationLimitItems) checked += item.tag == kInitialIterationLimit;
  EXPECT_EQ(checked, 1);
  EXPECT_EQ(kIterationLimitItems.back().tag, search::kLargestIterationLimit) << "the store holds the largest";
}

}  // namespace
}  // namespace veltrane::run
