// SPDX-License-Identifier: GPL-3.0-or-later
// The level lines behind the trajectory: made after the path, added under
// it, stale passes ignored, and with the option off the picture of before.
#include <QAction>
#include <QCheckBox>
#include <QDeadlineTimer>
#include <QLineEdit>
#include <atomic>
#include <condition_variable>
#include <limits>
#include <memory>
#include <mutex>
#include <stdexcept>

#include "plot_fixture.h"
#include "shell/core/errors.h"
#include "shell/plot/plot_levels.h"
#include "shell/plot_math/level_fixture.h"
#include "support/level_lines_wait.h"

namespace veltrane::plot::testing {
namespace {

// Evaluations wait until the gate opens (the test decides when a pass may
// end); once open it stays open.
class Gate {
 public:
  void Open() {
    {
      std::lock_guard lock(mutex_);
      open_ = true;
    }
    signal_.notify_all();
  }
  void Pass() {
    if (open_.load()) return;
    std::unique_lock lock(mutex_);
    signal_.wait(lock, [this] { return open_.load(); });
  }

 private:
  std::mutex mutex_;
  std::condition_variable signal_;
  std::atomic<bool> open_{false};
};

// A pixel of the lines: their colour, or (in a label) a blend of the
// labels' darker shade of it with white; never one of the colours the plot
// itself uses.
bool LevelShade(QRgb c) {
  if (c == kWhite) return false;
  const int r = qRed(c), g = qGreen(c), b = qBlue(c);
  return r >= qRed(kLevelLabel) - 5 && g >= qGreen(kLevelLabel) - 5 && b >= qBlue(kLevelLabel) - 5 && r <= g && g <= b;
}

// The lines' pixels that no grey of a black label's edge can be.
int LevelInkPixels(const QImage& image) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QRgb c = image.pixel(x, y);
      count += LevelShade(c) && qBlue(c) >= qRed(c) + 20 ? 1 : 0;
    }
  }
  return count;
}

class LevelLinesTest : public PlotTest {
 protected:
  void SetUp() override {
    Make(OptimorGraphConfig());
    source.points = {{-0.9L, 0.8L}, {-0.4L, -0.5L}, {0.3L, 0.6L}, {0.7L, -0.2L}, {0.1L, 0.05L}};
  }
  ~LevelLinesTest() override { gate->Open(); }

  // Circles about the origin, each evaluation through the gate.
  void SetCircles(bool gated = false) {
    std::shared_ptr<Gate> g = gated ? gate : nullptr;
    plot->SetLevelObjective(FunctionObjective([g](long double x, long double y) {
                              if (g) g->Pass();
                              return x * x + y * y;
                            }),
                            gated ? "gated circles" : "circles");
  }

  void WaitForLines() { ASSERT_TRUE(veltrane::testing::WaitForLevelLines(*plot)); }

  // The picture of the same bounds without level lines.
  QImage PictureWithoutLines() {
    plot->ClearLevelObjective();
    plot->sbDrawGraphClick();
    return plot->Picture();
  }

  std::shared_ptr<Gate> gate = std::make_shared<Gate>();
};

TEST_F(LevelLinesTest, ThePathComesFirstAndTheLinesTakeOnlyItsWhitePixels) {
  SetCircles(true);
  plot->DrawGraph(true);
  // The drawing has ended before any value of the lines was made.
  EXPECT_FALSE(plot->Drawing());
  EXPECT_TRUE(plot->LevelLinesAwaited());
  EXPECT_EQ(LevelInkPixels(plot->Picture()), 0);
  const QImage before = plot->Picture();
  gate->Open();
  WaitForLines();
  ASSERT_NE(plot->PictureLevelLines(), nullptr);
  const QImage with = plot->Picture();
  EXPECT_GT(LevelInkPixels(with), 1000);
  EXPECT_EQ(PictureWithoutLines(), before);
  // Every pixel of the picture is what it was, or was white and is ink now.
  int changed = 0;
  for (int y = 0; y < with.height(); ++y) {
    for (int x = 0; x < with.width(); ++x) {
      if (with.pixel(x, y) == before.pixel(x, y)) continue;
      ++changed;
      ASSERT_EQ(before.pixel(x, y), kWhite) << x << "," << y;
      ASSERT_TRUE(LevelShade(with.pixel(x, y))) << x << "," << y;
    }
  }
  EXPECT_GT(changed, 1000);
  EXPECT_TRUE(dialogs.messages.empty());
}

// Lines at hand go in before the grid; lines made later are merged so that
// the picture is the same, markers, numbers and their white boxes included.
TEST_F(LevelLinesTest, LinesReadyFirstAndLinesMergedAfterGiveTheSamePicture) {
  Find<QCheckBox>("cbShowNumbers")->setChecked(true);
  source.points.clear();
  for (int i = 0; i <= 60; ++i) {
    const long double t = i / 60.0L;
    source.points.push_back({std::cos(9 * t) * (1 - t), std::sin(9 * t) * (1 - t)});
  }
  SetCircles();
  plot->DrawGraph(true);
  EXPECT_TRUE(plot->LevelLinesAwaited());
  WaitForLines();
  const QImage merged = plot->Picture();
  plot->sbDrawGraphClick();
  EXPECT_FALSE(plot->LevelLinesAwaited()) << "the same bounds: the lines were at hand";
  ASSERT_NE(plot->PictureLevelLines(), nullptr);
  EXPECT_EQ(plot->Picture(), merged);
}

TEST_F(LevelLinesTest, LinesMadeDuringTheDrawingGoInAtItsEventPassAndThePassesStay) {
  source.points.clear();
  for (int i = 0; i <= 1000; ++i) {
    const long double t = i / 1000.0L;
    source.points.push_back({std::cos(40 * t) * (1 - t), std::sin(40 * t) * (1 - t)});
  }
  plot->DrawGraph(true);
  const int passesWithoutLines = eventPasses;
  SetCircles(true);
  eventPasses = 0;
  int passesWithLines = 0;
  duringEvents = [&] {
    // The pass ends while the drawing lets events run, before its path.
    if (eventPasses > 1) return;
    gate->Open();
    veltrane::testing::WaitForLevelLines(*plot);
    EXPECT_TRUE(plot->Drawing());
    passesWithLines = LevelInkPixels(plot->Picture());
  };
  plot->sbDrawGraphClick();
  duringEvents = nullptr;
  EXPECT_GT(passesWithLines, 1000) << "in the picture during the drawing";
  EXPECT_EQ(eventPasses, passesWithoutLines);
  ASSERT_NE(plot->PictureLevelLines(), nullptr);
  // The same picture as lines at hand from the start give: the path drawn
  // after them covers them.
  const QImage merged = plot->Picture();
  plot->sbDrawGraphClick();
  EXPECT_FALSE(plot->LevelLinesAwaited());
  EXPECT_EQ(plot->Picture(), merged);
}

TEST_F(LevelLinesTest, ThePassOfBoundsLeftBehindIsIgnored) {
  SetCircles(true);
  plot->DrawGraph(true);
  TypeBounds("-2", "2", "-2", "2");
  plot->sbDrawGraphClick();
  gate->Open();
  WaitForLines();
  const LevelLines* lines = plot->PictureLevelLines();
  ASSERT_NE(lines, nullptr);
  EXPECT_EQ(lines->grid.minX, -2);
  EXPECT_EQ(lines->grid.maxY, 2);
  // The lines of the new bounds alone: the picture that has them from the
  // start is the same.
  const QImage merged = plot->Picture();
  plot->sbDrawGraphClick();
  EXPECT_FALSE(plot->LevelLinesAwaited());
  EXPECT_EQ(plot->Picture(), merged);
}

TEST_F(LevelLinesTest, WithTheOptionOffThePictureIsTheOneWithoutLines) {
  SetCircles();
  plot->DrawGraph(true);
  WaitForLines();
  QAction* option = plot->LevelLinesItem();
  EXPECT_TRUE(option->isChecked());
  EXPECT_EQ(option->text(), QStringLiteral("Показывать линии уровня"));
  plot->tsGraphShow();
  option->setChecked(false);  // redraws at once on its page
  EXPECT_EQ(plot->PictureLevelLines(), nullptr);
  EXPECT_FALSE(plot->LevelLinesAwaited());
  const QImage off = plot->Picture();
  EXPECT_EQ(LevelInkPixels(off), 0);
  // On again: the lines once more, kept from before.
  option->setChecked(true);
  EXPECT_NE(plot->PictureLevelLines(), nullptr);
  EXPECT_GT(LevelInkPixels(plot->Picture()), 1000);
  EXPECT_EQ(PictureWithoutLines(), off);
}

TEST_F(LevelLinesTest, TurningTheOptionOffOrClosingCancelsTheRunningPass) {
  for (const bool closing : {false, true}) {
    SCOPED_TRACE(closing ? "closing" : "option off");
    SetCircles(true);
    plot->LevelLinesItem()->setChecked(true);
    plot->DrawGraph(true);
    ASSERT_TRUE(plot->LevelLinesAwaited());
    if (closing) {
      plot->WindowClosing();
    } else {
      plot->LevelLinesItem()->setChecked(false);
    }
    EXPECT_FALSE(plot->LevelLinesAwaited());
  }
  gate->Open();
  for (int i = 0; i < 20; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  EXPECT_EQ(plot->PictureLevelLines(), nullptr);
  EXPECT_EQ(LevelInkPixels(plot->Picture()), 0);
}

TEST_F(LevelLinesTest, AnObjectiveUndefinedEverywhereDrawsNoLinesAndSaysNothing) {
  const std::pair<const char*, LevelObjective> objectives[] = {
      {"not a number",
       FunctionObjective([](long double, long double) { return std::numeric_limits<long double>::quiet_NaN(); })},
      {"faults", FunctionObjective([](long double, long double) -> long double { throw EInvalidOp(); })},
  };
  for (const auto& [name, objective] : objectives) {
    SCOPED_TRACE(name);
    plot->SetLevelObjective(objective, name);
    plot->DrawGraph(true);
    WaitForLines();
    EXPECT_EQ(LevelInkPixels(plot->Picture()), 0);
  }
  EXPECT_TRUE(dialogs.messages.empty());
}

// A pass that fails outright (not a point where F is undefined) makes no
// lines: the picture stops waiting for them, as a picture saved or written
// from the command line waits.
TEST_F(LevelLinesTest, APassThatFailsLeavesThePictureWithoutLinesAndNoLongerAwaited) {
  plot->SetLevelObjective(
      FunctionObjective([](long double, long double) -> long double { throw std::runtime_error("no memory left"); }),
      "failing");
  plot->DrawGraph(true);
  const QImage drawn = plot->Picture();
  EXPECT_TRUE(veltrane::testing::WaitForLevelLines(*plot, 5000)) << "still awaited after its pass ended";
  EXPECT_EQ(plot->PictureLevelLines(), nullptr);
  EXPECT_EQ(plot->Picture(), drawn);
  EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(LevelLinesTest, AnotherObjectiveMakesItsOwnLines) {
  SetCircles();
  plot->DrawGraph(true);
  WaitForLines();
  const QImage circles = plot->Picture();
  plot->SetLevelObjective(FunctionObjective([](long double x, long double y) { return x + 2 * y; }), "plane");
  plot->sbDrawGraphClick();
  EXPECT_TRUE(plot->LevelLinesAwaited());
  WaitForLines();
  EXPECT_GT(LevelInkPixels(plot->Picture()), 500);
  EXPECT_NE(plot->Picture(), circles);
}

}  // namespace
}  // namespace veltrane::plot::testing
