// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/frame/progress_panel.h"

#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <algorithm>

#include "shell/run/run_settings.h"
#include "shell/ui/object_names.h"

namespace veltrane::frame {
namespace {

// Shows and refreshes the run display, but keeps no iteration counts of its own. A timer timeout
// is only passed on as the ticked signal; the receiver calls Tick with the run's state, which
// holds the counts between ticks. ShowProgress starts and stops the timer with the controls, so
// the timer's state doubles as the panel's shown state.
constexpr int kTickMilliseconds = 500;
// The bar's left end after lbl0, and what lblMax needs to its right.
constexpr int kBarLeft = 22;
constexpr int kLimitWidth = 60;

}  // namespace

ProgressPanel::ProgressPanel(const QString& speedSuffix, QWidget* parent)
    : QWidget(parent),
      speedSuffix_(speedSuffix),
      pbProgress(ui::Named(new QProgressBar(this), "pbProgress")),
      lbl0(ui::NamedLabel("lbl0", QStringLiteral("0"), this)),
      lblMax(ui::NamedLabel("lblMax", QString::fromUtf8(run::InitialIterationLimitCaption()), this)),
      lblSpeed(ui::NamedLabel("lblSpeed", QStringLiteral("0") + speedSuffix, this)),
      UpdateTimer(ui::Named(new QTimer(this), "UpdateTimer")) {
  setObjectName(QStringLiteral("pnlProgress"));
  pbProgress->setTextVisible(false);
  pbProgress->setRange(0, run::kInitialIterationLimit);
  UpdateTimer->setInterval(kTickMilliseconds);
  connect(UpdateTimer, &QTimer::timeout, this, &ProgressPanel::ticked);
  // The display starts hidden with the timer stopped; this needs the controls and the timer to
  // exist already.
  ShowProgress(false);
}

void ProgressPanel::ShowProgress(bool visible) {
  // The panel goes too, so that a hidden display covers nothing of the
  // bottom panel (the plot's read-out shares its place).
  setVisible(visible);
  for (QWidget* control : std::initializer_list<QWidget*>{pbProgress, lbl0, lblMax, lblSpeed})
    control->setVisible(visible);
  if (visible)
    UpdateTimer->start();
  else
    UpdateTimer->stop();
}

// isVisible would also be false while a parent window is hidden, so the timer is asked instead.
bool ProgressPanel::Shown() const { return UpdateTimer->isActive(); }

void ProgressPanel::Start(int maxIterations) {
  // The maximum goes first, so that later values are measured against this run's range. The speed
  // label keeps its old text until the next Tick.
  pbProgress->setMaximum(maxIterations);
  pbProgress->setValue(0);
}

void ProgressPanel::SetLimitCaption(const QString& caption) { lblMax->setText(caption); }

void ProgressPanel::Tick(search::RunState& state) {
  const int done = state.currentIteration - state.iterationsAtLastTick;
  // The factor 2 is 1000 / kTickMilliseconds and must change with it: going from 1500 to 1750
  // iterations in one tick shows 500.
  lblSpeed->setText(QString::number(2 * done) + speedSuffix_);
  state.iterationsAtLastTick = state.currentIteration;
  pbProgress->setValue(state.currentIteration);
}

void ProgressPanel::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  lbl0->setGeometry(8, 5, 12, 16);
  // At a width of 300 the bar gets 300 - 22 - 60 - 4 = 214 pixels; below a width of 126 it stays
  // at 40.
  pbProgress->setGeometry(kBarLeft, 6, std::max(40, width() - kBarLeft - kLimitWidth - 4), 14);
  lblMax->setGeometry(pbProgress->geometry().right() + 4, 5, kLimitWidth, 16);
  lblSpeed->setGeometry(kBarLeft, 23, 200, 16);
}

}  // namespace veltrane::frame
