// SPDX-License-Identifier: GPL-3.0-or-later
// CursorReadout: the values under the mouse cursor in lblX1 and lblX2, and
// HideXTimer, which hides them once the cursor has left every panel they
// read out (the plot's own and any other plot's that shares them).
#pragma once

#include <QString>
#include <functional>
#include <string>
#include <vector>

class QLabel;
class QTimer;
class QWidget;

namespace veltrane::plot {

// A program's read-out texts.
struct ReadoutConfig {
  QString prefixX;  // before the first value: "x1 = "
  QString prefixY;  // before the second: "x2 = "
};

class CursorReadout {
 public:
  // The labels and the timer, children of `page`, hidden and stopped;
  // `widgetUnderCursor` says where the cursor is.
  CursorReadout(ReadoutConfig config, std::function<QWidget*()> widgetUnderCursor, QWidget* page);
  CursorReadout(const CursorReadout&) = delete;
  CursorReadout& operator=(const CursorReadout&) = delete;

  QLabel* LabelX() const { return lblX1; }
  QLabel* LabelY() const { return lblX2; }
  QTimer* Timer() const { return HideXTimer; }
  // A panel over which the read-out stays.
  void AddPanel(QWidget* panel);

  // Both values written with `format` after their prefixes, and shown.
  void Show(long double valueX, long double valueY, const std::string& format);
  void Hide();
  // HideXTimer's tick: hidden unless the cursor is over one of the panels.
  void HideXTimerTimer();

 private:
  bool CursorOverPanel() const;

  ReadoutConfig config_;
  std::function<QWidget*()> widgetUnderCursor_;
  QLabel* lblX1 = nullptr;
  QLabel* lblX2 = nullptr;
  QTimer* HideXTimer = nullptr;
  std::vector<QWidget*> panels_;
};

}  // namespace veltrane::plot
