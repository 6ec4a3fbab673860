// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/plot/plot_interaction.h"

#include <QApplication>
#include <algorithm>
#include <exception>
#include <optional>

#include "shell/plot/bound_edits.h"
#include "shell/plot/cursor_readout.h"
#include "shell/plot/graph_image.h"
#include "shell/plot_math/plot_view.h"

namespace veltrane::plot {
PlotInteraction::PlotInteraction(InteractionConfig config, PlotView& view, Controls controls, Plot& plot)
    : config_(config), view_(view), controls_(controls), plot_(plot) {}

void PlotInteraction::HideBand() {
  drag_.bandHidden = true;
  controls_.image.HideBand();
}

void PlotInteraction::MouseDown(Qt::MouseButton button, int x, int y) {
  // 1. Nothing during a drawing (the image is disabled then; this covers a
  // direct call).
  if (plot_.Drawing()) return;
  // 2. A bound typed without Enter takes effect before the drag starts.
  controls_.catcher.TakeFocus();
  // 3. The press and the drag's anchor, in plot coordinates.
  const int h = controls_.image.height();
  rightClick_ = button == Qt::RightButton;
  rightPress_ = QPoint(x, y);
  drag_.panning = drag_.zooming = false;
  if (button == Qt::LeftButton || button == Qt::RightButton) {
    drag_.anchorX = x - kMarginLeft;
    drag_.anchorY = h - y - kMarginBottom;
    drag_.panning = button == Qt::LeftButton;
    drag_.zooming = button == Qt::RightButton;
    if (drag_.zooming) HideBand();
  }
}

void PlotInteraction::MouseMove(Qt::MouseButtons buttons, int x, int y) {
  if (plot_.Drawing()) return;
  const int h = controls_.image.height();
  // 1. The rubber band, only for a right press that began on the image.
  drag_.rightHeld = buttons.testFlag(Qt::RightButton);
  if (rightClick_ && (QPoint(x, y) - rightPress_).manhattanLength() >= QApplication::startDragDistance())
    rightClick_ = false;
  if (drag_.rightHeld && drag_.zooming) {
    const int ax = drag_.anchorX + kMarginLeft, ay = h - drag_.anchorY - kMarginBottom;
    drag_.bandRect = {std::min(ax, x), std::min(ay, y), std::max(ax, x), std::max(ay, y)};
    controls_.image.ShowBand(drag_.bandRect);
    drag_.bandHidden = false;
  }
  // 2. Pan: the picture follows the cursor, one redraw per move.
  if (drag_.panning && buttons.testFlag(Qt::LeftButton) && view_.Scaled()) {
    const int cx = x - kMarginLeft, cy = h - y - kMarginBottom;
    view_.Pan(drag_.anchorX - cx, drag_.anchorY - cy);
    controls_.edits.Write(view_.Bounds());
    drag_.anchorX = cx;
    drag_.anchorY = cy;
    plot_.Draw(false, true);
  }
  // 3. Read-out, also over the margins.
  if (view_.Scaled()) {
    const std::string format = plot_.NumberFormat();
    const auto [valueX, valueY] = view_.ValueAt(x, y, h);
    controls_.readout.Show(valueX, valueY, format);
  }
}

void PlotInteraction::MouseUp(Qt::MouseButton button, int x, int y) {
  if (plot_.Drawing()) return;
  // 1. The release point in plot coordinates.
  const int h = controls_.image.height();
  const int cx = x - kMarginLeft, cy = h - y - kMarginBottom;
  // 2. Zoom to the band.
  bool zoomed = false;
  if (drag_.zooming && drag_.rightHeld && view_.Scaled() && cx != drag_.anchorX && cy != drag_.anchorY) {
    HideBand();
    if (const std::optional<PlotBounds> band = view_.Band(drag_.anchorX, drag_.anchorY, cx, cy, plot_.Accuracy())) {
      try {
        const std::string format = plot_.NumberFormat();
        zoomed = true;
        controls_.edits.Write(*band, format);
        plot_.Draw(false, false);
      } catch (const std::exception&) {
        // A zoom that cannot be applied changes nothing more; no message.
      }
    }
  }
  // 3. Whatever the button; a band that did not zoom goes too.
  const bool menu = button == Qt::RightButton && drag_.zooming && rightClick_ && !zoomed;
  drag_.zooming = false;
  drag_.panning = false;
  HideBand();
  rightClick_ = false;
  // A right click that zoomed nothing: the picture's menu.
  if (menu) plot_.OpenPictureMenu(controls_.image.mapToGlobal(QPoint(x, y)));
}

void PlotInteraction::BoundEnter() {
  if (config_.enterRedraws) {
    plot_.Draw(false, true);
  } else {
    controls_.catcher.TakeFocus();
  }
}

bool PlotInteraction::KeyPress(QChar key) {
  if (!config_.keyboardZoom || controls_.edits.Focused()) return false;
  if (key == QLatin1Char('+')) {
    controls_.edits.Write(view_.ZoomedIn());
  } else if (key == QLatin1Char('-')) {
    controls_.edits.Write(view_.ZoomedOut(), plot_.NumberFormat());
  } else {
    return false;
  }
  plot_.Draw(false, true);
  return true;
}

}  // namespace veltrane::plot
