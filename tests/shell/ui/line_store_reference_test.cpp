// SPDX-License-Identifier: GPL-3.0-or-later
// LineStore, which grows one block with realloc, against its plain form on a
// std::string: random lines (empty, short, longer than any growth step, and
// lines taken from the store itself while it moves) and clears.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "shell/ui/line_store.h"

namespace veltrane::ui {
namespace {

void ExpectSameContents(const LineStore& store, const detail::PlainLineStore& plain) {
  ASSERT_EQ(store.Count(), plain.Count());
  ASSERT_EQ(store.Bytes(), plain.Bytes());
  for (std::size_t i = 0; i <= store.Count(); ++i) ASSERT_EQ(store.Start(i), plain.Start(i)) << i;
  for (std::size_t i = 0; i < store.Count(); ++i) ASSERT_EQ(store.Line(i), plain.Line(i)) << i;
}

TEST(LineStoreFastPath, AgreesWithThePlainForm) {
  std::mt19937_64 random(41);
  LineStore store;
  detail::PlainLineStore plain;
  for (int operation = 0; operation < 30000; ++operation) {
    const std::uint64_t pick = random() % 100;
    if (pick == 0) {
      store.Clear();
      plain.Clear();
    } else if (pick < 10 && store.Count() > 0) {
      // A line of the store itself, perhaps only part of one.
      const std::size_t index = random() % store.Count();
      const std::size_t skip = random() % (store.Line(index).size() + 1);
      store.Append(store.Line(index).substr(skip));
      plain.Append(plain.Line(index).substr(skip));
    } else {
      const std::size_t length = pick < 15 ? random() % 20000 : random() % 100;
      const std::string line(length, static_cast<char>('a' + random() % 26));
      store.Append(line);
      plain.Append(line);
    }
    if (operation % 1000 == 0) {
      ASSERT_NO_FATAL_FAILURE(ExpectSameContents(store, plain));
    }
  }
  ASSERT_NO_FATAL_FAILURE(ExpectSameContents(store, plain));
}

}  // namespace
}  // namespace veltrane::ui
