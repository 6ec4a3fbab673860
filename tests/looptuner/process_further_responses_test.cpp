// SPDX-License-Identifier: GPL-3.0-or-later
// Further responses on the transient plot's axes (a tuning rule's beside
// the two): sampled at the drawing's columns as the two are, and the value
// axis fitted to them only when there are any.
#include <gtest/gtest.h>

#include <vector>

#include "looptuner/process_plot_math.h"
#include "process_task.h"
#include "shell/core/errors.h"

namespace veltrane::looptuner {
namespace {

using testing::DefaultTask;

TEST(ProcessFurtherResponses, AFurtherSettingIsSampledAsTheTwoAre) {
  for (const auto& [Z, V, width] : {std::tuple{1.0, 0.0, 584}, {0.0, 1.0, 584}, {1.0, 0.0, 1920}}) {
    SCOPED_TRACE(width);
    TuningTask task = DefaultTask();
    task.Z = Z;
    task.V = V;
    const std::optional<ProcessDrawing> drawing = ComputeProcess(task, true, width, 300, 1e-3L);
    ASSERT_TRUE(drawing);
    // The typed setting and the found one, sampled again: their curves exactly.
    const std::vector<double> typed = SampleSettingResponse(task, task.Kp, task.Tp, *drawing);
    const std::vector<double> found = SampleSettingResponse(task, task.KpOpt, task.TpOpt, *drawing);
    ASSERT_EQ(typed.size(), drawing->samples.size());
    ASSERT_EQ(found.size(), drawing->samples.size());
    for (std::size_t k = 0; k < typed.size(); ++k) {
      ASSERT_EQ(typed[k], drawing->samples[k].before) << k;
      ASSERT_EQ(found[k], drawing->samples[k].after) << k;
    }
  }
}

TEST(ProcessFurtherResponses, TheValueAxisHoldsThemAndIsAsBeforeWithoutThem) {
  const TuningTask task = DefaultTask();
  const ProcessDrawing drawing = *ComputeProcess(task, true, 584, 300, 1e-3L);
  // None: the axis and ticks of the two alone, exactly.
  ProcessDrawing same = drawing;
  FitValueAxis({}, 300, 1e-3L, same);
  EXPECT_EQ(same.view.yMin, drawing.view.yMin);
  EXPECT_EQ(same.view.yMax, drawing.view.yMax);
  EXPECT_EQ(same.view.scaleY, drawing.view.scaleY);
  EXPECT_EQ(same.view.stepY, drawing.view.stepY);
  EXPECT_EQ(same.ticks.labelsY, drawing.ticks.labelsY);
  // A response beyond both extremes widens the axis to hold it.
  std::vector<double> wide(drawing.samples.size(), 0);
  wide[10] = drawing.view.yMax + 1;
  wide[20] = drawing.view.yMin - 1;
  ProcessDrawing widened = drawing;
  FitValueAxis({wide}, 300, 1e-3L, widened);
  EXPECT_GE(widened.view.yMax, wide[10]);
  EXPECT_LE(widened.view.yMin, wide[20]);
  EXPECT_EQ(widened.view.tMax, drawing.view.tMax);
}

TEST(ProcessFurtherResponses, ADivergingSettingRaisesItsFault) {
  const TuningTask task = DefaultTask();
  const ProcessDrawing drawing = *ComputeProcess(task, true, 584, 300, 1e-3L);
  EXPECT_THROW(SampleSettingResponse(task, 1e200, 100, drawing), EOverflow);
  EXPECT_THROW(SampleSettingResponse(task, 5.5, 0, drawing), EZeroDivide);
}

}  // namespace
}  // namespace veltrane::looptuner
