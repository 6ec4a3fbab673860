// SPDX-License-Identifier: GPL-3.0-or-later
// ReplayBar: the bar under a trajectory plot that replays the last run
// iteration by iteration: Home, a step back, play/pause, a step forward,
// End, the slider over 0 .. k with its speed, and under them the log line
// of the iteration shown. The slider takes ←/→, Home and End when it has the
// focus. Its texts are the program's (ReplayBarTexts).
#pragma once

#include <QString>
#include <QWidget>
#include <functional>

class QComboBox;
class QLabel;
class QSlider;
class QTimer;
class QToolButton;

namespace veltrane::plot {

struct ReplayBarTexts {
  QString item;       // the check item that shows the bar
  QString first;      // hint of the Home button
  QString back;       // of a step back
  QString play;       // of play
  QString pause;      // of pause
  QString forward;    // of a step forward
  QString last;       // of End
  QString slider;     // of the slider
  QString speed;      // of the speed's box
  QString perSecond;  // a speed's item, %1: iterations a second
};

class ReplayBar final : public QWidget {
  Q_OBJECT
 public:
  ReplayBar(const ReplayBarTexts& texts, QWidget* parent);

  // The slider over 0 .. last at `last` (the end), playing stopped.
  void Reset(int last);
  int Position() const;
  int Last() const;
  // Moves the slider as the user does (the change is told).
  void SetPosition(int iteration);
  void SetLogLine(const QString& line);
  bool Playing() const;
  // The bar's height.
  static int BarHeight();

  // Each move of the slider, by hand, key, button or play.
  std::function<void(int iteration)> moved;

 private:
  void PlayClick();
  void PlayTick();

  QToolButton* first_ = nullptr;
  QToolButton* back_ = nullptr;
  QToolButton* play_ = nullptr;
  QToolButton* forward_ = nullptr;
  QToolButton* last_ = nullptr;
  QSlider* slider_ = nullptr;
  QComboBox* speed_ = nullptr;
  QLabel* logLine_ = nullptr;
  QTimer* timer_ = nullptr;
  const ReplayBarTexts& texts_;
};

}  // namespace veltrane::plot
