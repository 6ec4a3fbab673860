// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/ui/line_store.h"

#include <gtest/gtest.h>

#include <string>

namespace veltrane::ui {
namespace {

// Appends lines until the store must have grown many times, and checks that counts, offsets and
// bytes stay exact, that clearing allows reuse, and that a line may come from the store itself.
TEST(LineStoreTest, LinesStayIntactAcrossGrowthAndClear) {
  LineStore store;
  EXPECT_EQ(store.Count(), 0u);
  EXPECT_TRUE(store.Bytes().empty());
  std::string expected;
  for (int i = 0; i < 20000; ++i) {
    const std::string line = i % 7 == 0 ? std::string() : std::string(static_cast<std::size_t>(i % 300), 'a' + i % 26);
    store.Append(line);
    expected += line + '\n';
  }
  ASSERT_EQ(store.Count(), 20000u);
  EXPECT_EQ(store.Bytes(), expected);
  EXPECT_EQ(store.Line(1), "b");
  EXPECT_EQ(store.Start(2), 3u);
  EXPECT_EQ(store.Start(store.Count()), expected.size());

  store.Clear();
  EXPECT_EQ(store.Count(), 0u);
  store.Append("Время выполнения: 0 мсек.");
  EXPECT_EQ(store.Bytes(), "Время выполнения: 0 мсек.\n");
}

TEST(LineStoreTest, AppendsALineTakenFromItselfWhileTheBlockMoves) {
  LineStore store;
  store.Append(std::string(5000, 'x'));
  // The argument points into the block that Append may move, so its bytes must survive the growth.
  for (int i = 0; i < 40; ++i) store.Append(store.Line(store.Count() - 1));
  ASSERT_EQ(store.Count(), 41u);
  EXPECT_EQ(store.Line(40), std::string(5000, 'x'));
}

}  // namespace
}  // namespace veltrane::ui
