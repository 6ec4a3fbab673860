// SPDX-License-Identifier: GPL-3.0-or-later
// The progress display of a run: pbProgress with lbl0 ("0") at its left
// end and lblMax (the iteration limit's caption) at its right, lblSpeed
// under it ("N итераций/сек" or "N ітерацій/сек", the suffix being the
// program's), and the 500 ms UpdateTimer, which runs only while the display
// is shown. The panel lays itself out from its own width; the window places
// it in its bottom panel.
#pragma once

#include <QString>
#include <QWidget>

#include "shell/search/search_settings.h"

class QLabel;
class QProgressBar;
class QTimer;

namespace veltrane::frame {

class ProgressPanel : public QWidget {
  Q_OBJECT
 public:
  // `speedSuffix` follows the number of lblSpeed, " итераций/сек" say.
  ProgressPanel(const QString& speedSuffix, QWidget* parent);

  // ShowProgress: the four controls and the timer, on or off together.
  void ShowProgress(bool visible);
  // A run starts: the bar runs from 0 to `maxIterations`.
  void Start(int maxIterations);
  // lblMax: the caption of the iteration limit chosen.
  void SetLimitCaption(const QString& caption);
  // The tick's own part: lblSpeed := twice the iterations since the last
  // tick (the timer's half second), then the bar and iterationsAtLastTick
  // follow currentIteration.
  void Tick(search::RunState& state);

  bool Shown() const;

 signals:
  // UpdateTimer fired; the window runs its UpdateTimerTimer.
  void ticked();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  QString speedSuffix_;
  QProgressBar* pbProgress;
  QLabel* lbl0;
  QLabel* lblMax;
  QLabel* lblSpeed;
  QTimer* UpdateTimer;
};

}  // namespace veltrane::frame
