// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/core/rng.h"

#include <gtest/gtest.h>

namespace veltrane {
namespace {

TEST(Random, FollowsTheCongruentialSequence) {
  Random::SetState(0);
  // state 1 -> (1 * 1000) >> 32 = 0; state 134775814 -> 31
  EXPECT_EQ(Random::Next(1000), 0u);
  EXPECT_EQ(Random::State(), 1u);
  EXPECT_EQ(Random::Next(1000), 31u);
  EXPECT_EQ(Random::State(), 134775814u);
  // The state wraps modulo 2^32.
  Random::SetState(0xFFFFFFFFu);
  // The seed is -1 modulo 2^32, so the step gives 1 - 134775813, wrapped to 4160191484; times 1000
  // and divided by 2^32 that is about 968.6, cut to 968.
  EXPECT_EQ(Random::Next(1000), 968u);  // state 4160191484
  EXPECT_EQ(Random::State(), 0xFFFFFFFFu * 134775813u + 1u);
}

TEST(Random, DrawsStayInRange) {
  Random::SetState(12345);
  for (int i = 0; i < 10000; ++i) EXPECT_LT(Random::Next(7), 7u);
  // A range of 0 makes the product 0 whatever the state, so the draw is 0.
  EXPECT_EQ(Random::Next(0), 0u);
}

TEST(Random, ClockSeedIsTheTimeOfDay) {
  Random::SeedFromClock();
  EXPECT_LT(Random::State(), 24u * 60 * 60 * 1000);
}

}  // namespace
}  // namespace veltrane
