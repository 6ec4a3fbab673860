// SPDX-License-Identifier: GPL-3.0-or-later
// GraphImage: the widget that shows a plot's picture. It paints the
// picture as it stands (repainting never redraws the plot) and, over it, the
// rubber band of a zoom as a dotted rectangle of inverted pixels, so the
// band never touches the picture itself. Mouse events go to the owner.
#pragma once

#include <QImage>
#include <QPalette>
#include <QWidget>
#include <functional>
#include <optional>

#include "shell/plot_math/plot_math.h"

namespace veltrane::plot {

class GraphImage : public QWidget {
  Q_OBJECT
 public:
  // `picture` stays owned by the caller and must outlive the widget.
  explicit GraphImage(const QImage& picture, QWidget* parent = nullptr);

  // The band from (left, top) to (right, bottom), right and bottom
  // exclusive, or none.
  void ShowBand(const PixelRect& band);
  void HideBand();
  const std::optional<PixelRect>& Band() const { return band_; }

  // The widget's look now: the picture with the band over it, on white
  // where the picture does not reach.
  QImage Rendered() const;

  std::function<void(Qt::MouseButton, int x, int y)> onPress;
  std::function<void(Qt::MouseButtons, int x, int y)> onMove;
  std::function<void(Qt::MouseButton, int x, int y)> onRelease;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void Paint(QPainter& painter, const QRect& area) const;
  void UpdateBand(const std::optional<PixelRect>& band);

  const QImage& picture_;
  std::optional<PixelRect> band_;
};

// A white picture of `width` x `height` (negative sizes count as 0) at the
// resolution of the widget that shows it, so that text in the picture is as
// large as in the window around it.
QImage NewPlotPicture(const QWidget& shownOn, int width, int height);

// `widget` filled with white in the palette's `role` (its window, or the
// base of an edit): a plot's panel and edits on the white of its picture.
void WhiteBackground(QWidget* widget, QPalette::ColorRole role);

}  // namespace veltrane::plot
