// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/plot/cursor_readout.h"

#include <QLabel>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <utility>

#include "shell/core/numtext.h"

namespace veltrane::plot {

CursorReadout::CursorReadout(ReadoutConfig config, std::function<QWidget*()> widgetUnderCursor, QWidget* page)
    : config_(std::move(config)), widgetUnderCursor_(std::move(widgetUnderCursor)) {
  lblX1 = new QLabel(page);
  lblX1->setObjectName(QStringLiteral("lblX1"));
  lblX1->hide();
  lblX2 = new QLabel(page);
  lblX2->setObjectName(QStringLiteral("lblX2"));
  lblX2->hide();

  HideXTimer = new QTimer(page);
  HideXTimer->setObjectName(QStringLiteral("HideXTimer"));
  HideXTimer->setInterval(200);
  // The timer itself is the connection's context, since this class is no QObject; the lambda holds
  // `this`, so the read-out has to live as long as the timer can tick.
  QObject::connect(HideXTimer, &QTimer::timeout, HideXTimer, [this] { HideXTimerTimer(); });
}

void CursorReadout::AddPanel(QWidget* panel) {
  // Null is dropped here because CursorOverPanel dereferences the stored panels without a check.
  if (panel != nullptr) panels_.push_back(panel);
}

void CursorReadout::Show(long double valueX, long double valueY, const std::string& format) {
  lblX1->setText(config_.prefixX + QString::fromStdString(FormatPattern(valueX, format)));
  lblX2->setText(config_.prefixY + QString::fromStdString(FormatPattern(valueY, format)));
  // A label keeps its old size when its text changes, so a longer number would be cut off without
  // this.
  lblX1->adjustSize();
  lblX2->adjustSize();
  lblX1->show();
  lblX2->show();
}

void CursorReadout::Hide() {
  lblX1->hide();
  lblX2->hide();
}

bool CursorReadout::CursorOverPanel() const {
  const QWidget* under = widgetUnderCursor_();
  // No widget under the cursor counts as having left the panels, so the next tick hides the
  // labels.
  if (under == nullptr) return false;
  // isAncestorOf is false for the panel itself, hence the separate comparison; a child at any
  // depth within the panel counts as the panel.
  return std::any_of(panels_.begin(), panels_.end(),
                     [under](const QWidget* panel) { return under == panel || panel->isAncestorOf(under); });
}

void CursorReadout::HideXTimerTimer() {
  if (!CursorOverPanel()) Hide();
}

}  // namespace veltrane::plot
