// SPDX-License-Identifier: GPL-3.0-or-later
// The tuning rules on textbook plants, worked out by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "looptuner/setting_comparison.h"

namespace veltrane::looptuner {
namespace {

// Checks the tuning rules, which turn a plant's K, T and tau into a controller's Kp and Tp,
// against values worked out by hand. ApplyTuningRule returns either a setting with an empty reason
// or no setting with a reason, and the tests cover both outcomes. The last test fixes the order of
// the rules and their ids.
struct Expected {
  TuningRule rule;
  double Kp, Tp;
};

// Takes one plant and the rules to try on it; a rule left out of the list is not checked for that
// plant.
void ExpectRules(double K, double T, double tau, std::initializer_list<Expected> expected) {
  for (const Expected& e : expected) {
    SCOPED_TRACE(RuleId(e.rule));
    const RuleSetting applied = ApplyTuningRule(e.rule, K, T, tau);
    // This must be an ASSERT, since the next lines dereference the setting. It leaves only this
    // helper, so the caller goes on with its next plant.
    ASSERT_TRUE(applied.setting) << applied.reason;
    // The tolerance is relative, a millionth of the expected value, which leaves room for hand
    // values rounded to ten decimals. It needs positive expected values.
    EXPECT_NEAR(applied.setting->Kp, e.Kp, 1e-6 * e.Kp);
    EXPECT_NEAR(applied.setting->Tp, e.Tp, 1e-6 * e.Tp);
    EXPECT_EQ(applied.reason, "");
  }
}

// The first plant has K = 1, which would hide a missing division by the gain; the second has K =
// 2. They also take both sides of SIMC's minimum: 8 tau = 16 is above T = 10, then 40 is below
// 100.
TEST(TuningRules, TextbookPlants) {
  // K = 1, T = 10, tau = 2: a = K tau / T = 0.2.
  ExpectRules(1, 10, 2,
              {
                  {TuningRule::kEngineering, 3.5, 7},           // 0.7 T / K / tau, 0.7 T
                  {TuningRule::kZieglerNichols, 4.5, 6.66},     // 0.9 / a, 3.33 tau
                  {TuningRule::kChienHronesReswick, 1.75, 12},  // 0.35 / a, 1.2 T
                  // (0.9 + 2/120) / 0.2, 2 (30 + 0.6) / (9 + 4)
                  {TuningRule::kCohenCoon, 4.5833333333, 4.7076923077},
                  {TuningRule::kSimc, 2.5, 10},  // T / (2 K tau), min(T, 8 tau)
                  // 0.15 + (0.35 - 20/144) 10/2, 0.7 + 13 * 2 * 100 / (100 + 240 + 28)
                  {TuningRule::kAmigo, 1.2055555556, 7.7652173913},
              });
  // K = 2, T = 100, tau = 5: SIMC's integral time is 8 tau, below T.
  ExpectRules(2, 100, 5,
              {
                  {TuningRule::kZieglerNichols, 9, 16.65},
                  {TuningRule::kSimc, 5, 40},
                  // 0.075 + (0.35 - 500/11025) 100/10, 1.75 + 13 * 5 * 1e4 / (1e4 + 6000 + 175)
                  {TuningRule::kAmigo, 3.1214852608, 41.9354714065},
              });
}

TEST(TuningRules, EngineeringRuleIsTheButtonsOwn) {
  const RuleSetting applied = ApplyTuningRule(TuningRule::kEngineering, 1.23, 145, 15);
  ASSERT_TRUE(applied.setting);
  // Equality is exact here: Kp is about 5.5 and Tp 101.5, and both ways must agree to the last
  // bit.
  const ControllerSetting button = EngineeringSetting(1.23, 145, 15);
  EXPECT_EQ(applied.setting->Kp, button.Kp);
  EXPECT_EQ(applied.setting->Tp, button.Tp);
}

TEST(TuningRules, APlantTheRulesAreNotMadeForGetsAReasonWithItsNumbers) {
  struct Case {
    double K, T, tau;
    const char* numbers;
  };
  // One row each for a zero delay, a negative gain, a negative time constant and a NaN. NaN makes
  // every ordered comparison false, so a check for T <= 0 would let it through; T > 0 has to be
  // required.
  const Case cases[] = {
      {1.23, 145, 0, "K = 1.23, T = 145, τ = 0"},
      {-1, 145, 15, "K = -1, T = 145, τ = 15"},
      {1, -3, 2, "K = 1, T = -3, τ = 2"},
      {1, NAN, 2, "T = NAN"},
  };
  for (const Case& c : cases) {
    // Each rule must refuse each plant, even where its own formula would give a finite number.
    for (const TuningRule rule : kAllTuningRules) {
      SCOPED_TRACE(std::string(RuleId(rule)) + " " + c.numbers);
      const RuleSetting applied = ApplyTuningRule(rule, c.K, c.T, c.tau);
      EXPECT_FALSE(applied.setting);
      EXPECT_NE(applied.reason.find("K > 0, T > 0 і τ > 0"), std::string::npos) << applied.reason;
      EXPECT_NE(applied.reason.find(c.numbers), std::string::npos) << applied.reason;
    }
  }
  // A setting the loop could not take in double.
  const RuleSetting huge = ApplyTuningRule(TuningRule::kZieglerNichols, 1e-300, 1e300, 1e-300);
  // Here a = 1e-300 * 1e-300 / 1e300 = 1e-900 and Kp = 0.9 / a = 9e899. Extended can hold that,
  // double cannot, so the rule must refuse although all three inputs are positive.
  EXPECT_FALSE(huge.setting);
  EXPECT_NE(huge.reason.find("подвійної точності: Kp = 9E899"), std::string::npos) << huge.reason;
}

TEST(TuningRules, IdsAndNamesInTheTablesOrder) {
  std::string ids;
  // Joining the ids checks their spelling, number and order in one comparison; each id is followed
  // by a space, the last one included.
  for (const TuningRule rule : kAllTuningRules) ids += std::string(RuleId(rule)) + " ";
  EXPECT_EQ(ids, "engineering zn chr cohen-coon simc amigo ");
  EXPECT_STREQ(RuleName(TuningRule::kZieglerNichols), "Ziegler–Nichols");
}

}  // namespace
}  // namespace veltrane::looptuner
