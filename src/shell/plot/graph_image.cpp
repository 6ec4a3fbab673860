// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/plot/graph_image.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace veltrane::plot {
namespace {

// Rounds down rather than towards zero: a drag at x = -0.5 gives -1, still outside the widget,
// where a plain cast would give 0.
QPoint PixelOf(const QMouseEvent* event) {
  const QPointF at = event->position();
  return {static_cast<int>(std::floor(at.x())), static_cast<int>(std::floor(at.y()))};
}

// QRect's two-corner form includes both corners, so a band from 10 to 20 yields columns 10 to 20,
// one more than the outline's last column, 19.
QRect BandArea(const PixelRect& band) { return QRect(QPoint(band.left, band.top), QPoint(band.right, band.bottom)); }

}  // namespace

GraphImage::GraphImage(const QImage& picture, QWidget* parent) : QWidget(parent), picture_(picture) {
  setMouseTracking(true);
  setFocusPolicy(Qt::NoFocus);
  // Qt no longer clears the background before a paint event, so Paint has to cover the whole area,
  // which its white fill does.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void GraphImage::ShowBand(const PixelRect& band) { UpdateBand(band); }

void GraphImage::HideBand() { UpdateBand(std::nullopt); }

void GraphImage::UpdateBand(const std::optional<PixelRect>& band) {
  if (band_ == band) return;
  // The old band's area is invalidated before band_ changes, or its outline would stay on the
  // screen.
  if (band_) update(BandArea(*band_));
  band_ = band;
  if (band_) update(BandArea(*band_));
}

void GraphImage::Paint(QPainter& painter, const QRect& area) const {
  painter.fillRect(area, Qt::white);
  // Source and target start at the same point, so a partial repaint keeps each picture pixel in
  // its place.
  painter.drawImage(area.topLeft(), picture_, area);
  if (!band_) return;
  // A focus rectangle: every other pixel of the outline, inverted.
  const PixelRect& b = *band_;
  if (b.right <= b.left || b.bottom <= b.top) return;
  auto invert = [&](int x, int y) {
    // Parity is taken from widget coordinates, so separate partial repaints agree on the dots:
    // (11, 5) sums to 16 and is drawn, (10, 5) to 15 and is skipped.
    if (((x + y) & 1) != 0 || !area.contains(x, y)) return;
    // Beyond the picture the ground is white, so the dots there come out black.
    const QRgb under = picture_.valid(x, y) ? picture_.pixel(x, y) : 0xFFFFFFFFu;
    painter.setPen(QColor::fromRgb(under ^ 0x00FFFFFFu));
    painter.drawPoint(x, y);
  };
  for (int x = b.left; x < b.right; ++x) {
    invert(x, b.top);
    if (b.bottom - 1 != b.top) invert(x, b.bottom - 1);
  }
  // The corners belong to the rows above: with top 5 and bottom 9 the rows are 5 and 8, and the
  // columns fill 6 and 7.
  for (int y = b.top + 1; y < b.bottom - 1; ++y) {
    invert(b.left, y);
    if (b.right - 1 != b.left) invert(b.right - 1, y);
  }
}

void GraphImage::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  Paint(painter, event->rect());
}

QImage GraphImage::Rendered() const {
  QImage image(size(), QImage::Format_RGB32);
  QPainter painter(&image);
  Paint(painter, rect());
  return image;
}

QImage NewPlotPicture(const QWidget& shownOn, int width, int height) {
  QImage picture(std::max(width, 0), std::max(height, 0), QImage::Format_RGB32);
  // An inch is 0.0254 m, so 96 dots per inch become 3780 dots per meter.
  const int dotsPerMeter = static_cast<int>(std::lround(shownOn.logicalDpiX() / 0.0254));
  picture.setDotsPerMeterX(dotsPerMeter);
  picture.setDotsPerMeterY(dotsPerMeter);
  picture.fill(0xFFFFFFFFu);
  return picture;
}

void WhiteBackground(QWidget* widget, QPalette::ColorRole role) {
  QPalette palette = widget->palette();
  palette.setColor(role, Qt::white);
  widget->setPalette(palette);
  widget->setAutoFillBackground(true);
}

void GraphImage::mousePressEvent(QMouseEvent* event) {
  const QPoint at = PixelOf(event);
  if (onPress) onPress(event->button(), at.x(), at.y());
}

void GraphImage::mouseMoveEvent(QMouseEvent* event) {
  const QPoint at = PixelOf(event);
  if (onMove) onMove(event->buttons(), at.x(), at.y());
}

void GraphImage::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint at = PixelOf(event);
  if (onRelease) onRelease(event->button(), at.x(), at.y());
}

}  // namespace veltrane::plot
