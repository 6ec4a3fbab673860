// SPDX-License-Identifier: GPL-3.0-or-later
#include "looptuner/tuning.h"

#include <gtest/gtest.h>

#include <memory>

#include "shell/core/errors.h"

namespace veltrane::looptuner {
namespace {

// Checks the parts a tuning run is put together from, without running a method. ReadTask turns the
// page's texts into the numbers of a TuningTask, SetAccuracy and SetStep fill the search settings,
// and the engineering rule suggests a controller setting from the plant, printed in the format
// that the accuracy chose. The last tests cover the store of visited settings, one instance of
// which is shared by the process and must be left as it was found.
TEST(ReadTask, DefaultTextsGiveTheDefaultTask) {
  TuningTask task;
  task.KpOpt = 7;
  ReadTask(TaskTexts{}, task);
  EXPECT_EQ(task.Kobj, 1.23);
  EXPECT_EQ(task.Tobj, 145);
  EXPECT_EQ(task.Delay, 15);
  EXPECT_EQ(task.Kp, 5.5);
  EXPECT_EQ(task.Tp, 100);
  EXPECT_EQ(task.dT, 0.5);
  EXPECT_EQ(task.StopTime, 300);
  EXPECT_EQ(task.Alfa, 3);
  EXPECT_EQ(task.Z, 1);
  EXPECT_EQ(task.V, 0);
  EXPECT_EQ(task.KpOpt, 7) << "the result is not part of the input";

  TaskTexts disturbance;
  disturbance.setpointChannel = false;
  // Reads into the same task again, so both Z and V have to be written: the channel puts 1 on one
  // of them and 0 on the other.
  ReadTask(disturbance, task);
  EXPECT_EQ(task.Z, 0);
  EXPECT_EQ(task.V, 1);
}

TEST(ReadTask, ExponentKeepsItsLow16Bits) {
  struct Case {
    const char* text;
    std::int16_t Alfa;
  };
  // 65539 is 65536 + 3 and becomes 3; 40000 - 65536 gives -25536. The lowest 16-bit value passes
  // unchanged.
  for (const Case& c : {Case{"-2", -2}, Case{"65539", 3}, Case{"40000", -25536}, Case{"-32768", -32768}}) {
    TaskTexts texts;
    texts.Alfa = c.text;
    TuningTask task;
    ReadTask(texts, task);
    EXPECT_EQ(task.Alfa, c.Alfa) << c.text;
  }
}

TEST(ReadTask, ABadFieldStopsTheReadingWhereItIs) {
  TaskTexts texts;
  texts.Delay = "1,5";
  TuningTask task;
  try {
    ReadTask(texts, task);
    ADD_FAILURE() << "no conversion error";
  } catch (const EConvertError& e) {
    EXPECT_STREQ(e.what(), "'1,5' is not a valid floating point value");
  }
  // The fields are stored one by one as they are converted, so a caller that catches the error
  // holds a task with new values up to the bad field and old ones after it.
  EXPECT_EQ(task.Tobj, 145) << "read before the bad field";
  EXPECT_EQ(task.Kp, 0) << "not read after it";

  texts = TaskTexts{};
  // The exponent is read as an integer, so a decimal point is an error even when the fraction is
  // zero.
  texts.Alfa = "3.0";
  EXPECT_THROW(ReadTask(texts, task), EConvertError);

  // A number beyond the double range overflows when it is stored.
  texts = TaskTexts{};
  // The extended type can hold this number, so the text converts. Only the store into a double,
  // whose limit is about 1.8e308, fails, and with a different exception from a bad text.
  texts.StopTime = "1e400";
  EXPECT_THROW(ReadTask(texts, task), EOverflow);
}

TEST(Accuracy, ItemsGiveTheirPowerAndFormat) {
  SearchSettings settings = TunivarSearchSettings();
  EXPECT_EQ(settings.step, 1.0L);
  EXPECT_EQ(settings.accuracy, 0.001L);
  EXPECT_EQ(settings.numberFormat, "0.000");
  EXPECT_EQ(settings.maxIterations, 10000);
  EXPECT_EQ(settings.variableCount, 0);
  long double power = 1;
  for (int item = 0; item < 8; ++item) {
    power *= 10;
    run::SetAccuracy(settings, kAccuracyList, item);
    // Item 0 gives 0.1 and item 7 gives 1e-8. The comparison is exact, so the accuracy must equal
    // one rounded division by the power of ten.
    EXPECT_EQ(settings.accuracy, 1 / power) << item;
    // The format is "0." followed by item + 1 zeros, hence item + 3 characters.
    EXPECT_EQ(settings.numberFormat.size(), static_cast<std::size_t>(item + 3)) << item;
  }
  EXPECT_EQ(settings.numberFormat, "0.00000000");
  for (int outside : {-1, 8, 12}) {
    run::SetAccuracy(settings, kAccuracyList, outside);
    // An item outside the list acts as item 2, the same accuracy and format the settings start
    // with.
    EXPECT_EQ(settings.numberFormat, "0.000") << outside;
    EXPECT_EQ(settings.accuracy, 0.001L) << outside;
  }
}

TEST(Accuracy, StepIsTheTypedNumber) {
  SearchSettings settings = TunivarSearchSettings();
  run::SetStep(settings, "0.005");
  EXPECT_EQ(settings.step, 0.005L) << "kept in extended, not rounded to double";
  EXPECT_THROW(run::SetStep(settings, "ten"), EConvertError);
  // The text is converted before the step is assigned, so a failed call leaves the old step in
  // place.
  EXPECT_EQ(settings.step, 0.005L);
}

TEST(EngineeringRule, DefaultPlantGivesTheKnownTexts) {
  TuningTask task;
  ReadTask(TaskTexts{}, task);
  SearchSettings settings = TunivarSearchSettings();
  SettingTexts texts = SuggestSettingTexts(task, settings);
  // 0.7 * 145 = 101.5 is Tp, and 101.5 / 1.23 / 15 = 5.50135501 is Kp, shown here with three
  // decimals.
  EXPECT_EQ(texts.Kp, "5.501");
  EXPECT_EQ(texts.Tp, "101.500");
  run::SetAccuracy(settings, kAccuracyList, 7);
  texts = SuggestSettingTexts(task, settings);
  EXPECT_EQ(texts.Kp, "5.50135501");
  EXPECT_EQ(texts.Tp, "101.50000000");

  const ControllerSetting negative = EngineeringSetting(-1.23, 145, 15);
  EXPECT_LT(negative.Kp, 0) << "nothing is clipped";
}

TEST(EngineeringRule, ComputesInExtendedAndStoresDouble) {
  const ControllerSetting setting = EngineeringSetting(1.23, 145, 15);
  // The order of the operations matters: the expected value divides by the gain first and then by
  // the delay, and rounds to double once at the end.
  EXPECT_EQ(setting.Kp, static_cast<double>(0.7L * 145 / 1.23 / 15));
  EXPECT_EQ(setting.Tp, static_cast<double>(0.7L * 145));
}

TEST(EngineeringRule, Faults) {
  EXPECT_THROW(EngineeringSetting(0, 145, 15), EZeroDivide);
  EXPECT_THROW(EngineeringSetting(1.23, 145, 0), EZeroDivide);
  // With Tobj also 0 the division is 0 / 0, which is an invalid operation and not a division by
  // zero.
  EXPECT_THROW(EngineeringSetting(0, 0, 15), EInvalidOp);
  // 101.5 / 1e-300 / 1e-10 is about 1e312, which fits the extended type but not the double result.
  EXPECT_THROW(EngineeringSetting(1e-300, 145, 1e-10), EOverflow);
}

TEST(TrajectoryStore, StartsAtZeroAndKeepsPairs) {
  TrajectoryStore& store = ProcessTrajectory();
  EXPECT_EQ(&store, &ProcessTrajectory());
  EXPECT_EQ(store.Kp(TrajectoryStore::kEntries - 1), 0);
  EXPECT_EQ(store.Value(TrajectoryStore::kEntries - 1), 0);
  store.SetPoint(3, 1.5L, 2.5L);
  const search::PointStoreView view = store.View();
  EXPECT_EQ(view.Point(3)[0], 1.5L);
  EXPECT_EQ(view.Point(3)[1], 2.5L);
  EXPECT_EQ(store.Point(3), view.Point(3));
  // The store outlives this test, so the entry is set back to zero.
  store.SetPoint(3, 0, 0);
}

// A store is zero when made, every entry, also where a store written
// throughout lay before.
TEST(TrajectoryStore, EveryEntryIsZeroWhenMade) {
  for (const long double fill : {0.0L, 7.5L}) {
    auto store = std::make_unique<TrajectoryStore>();
    for (int k = 0; k < TrajectoryStore::kEntries; ++k) {
      ASSERT_EQ(store->Kp(k), 0) << k;
      ASSERT_EQ(store->Tp(k), 0) << k;
      ASSERT_EQ(store->Value(k), 0) << k;
    }
    const search::PointStoreView view = store->View();
    for (int k = 0; k < TrajectoryStore::kEntries; ++k) {
      store->SetPoint(k, fill, fill);
      view.values[k] = fill;
    }
  }
}

}  // namespace
}  // namespace veltrane::looptuner
