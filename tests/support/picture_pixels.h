// SPDX-License-Identifier: GPL-3.0-or-later
// Counting what a picture shows.
#pragma once

#include <QImage>
#include <QRgb>

namespace veltrane::testing {

// Pixels of exactly `colour` in `image`.
inline int CountPixels(const QImage& image, QRgb colour) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) count += image.pixel(x, y) == colour ? 1 : 0;
  return count;
}

}  // namespace veltrane::testing
