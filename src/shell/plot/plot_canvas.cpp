// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/plot/plot_canvas.h"

#include <QPainter>
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "shell/plot/plot_canvas_vector.h"

namespace veltrane::plot {
namespace {

using Wide = __int128;

// Smallest i with i * b >= a, for b > 0.
Wide CeilDiv(Wide a, Wide b) { return a >= 0 ? (a + b - 1) / b : -((-a) / b); }

}  // namespace

namespace detail {
void PlainLine(QImage& image, QRgb colour, int x0, int y0, int x1, int y1) {
  const std::int64_t dx = std::int64_t{x1} - x0, dy = std::int64_t{y1} - y0;
  const bool xMajor = std::llabs(dx) >= std::llabs(dy);
  const std::int64_t a = std::llabs(xMajor ? dx : dy), b = std::llabs(xMajor ? dy : dx);
  const std::int64_t sMajor = (xMajor ? dx : dy) < 0 ? -1 : 1;
  const std::int64_t dMinor = xMajor ? dy : dx;
  const std::int64_t sMinor = dMinor < 0 ? -1 : (dMinor > 0 ? 1 : 0);
  for (std::int64_t i = 0; i < a; ++i) {
    const std::int64_t q = static_cast<std::int64_t>((2 * Wide{i} * b + a) / (2 * Wide{a}));
    const std::int64_t major = (xMajor ? x0 : y0) + sMajor * i, minor = (xMajor ? y0 : x0) + sMinor * q;
    const std::int64_t x = xMajor ? major : minor, y = xMajor ? minor : major;
    if (x >= 0 && y >= 0 && x < image.width() && y < image.height())
      image.setPixel(static_cast<int>(x), static_cast<int>(y), colour);
  }
}

void PlainRectangle(QImage& image, QRgb colour, int left, int top, int right, int bottom) {
  for (int y = std::max(top, 0); y < std::min(bottom, image.height()); ++y) {
    for (int x = std::max(left, 0); x < std::min(right, image.width()); ++x) {
      const bool edge = y == top || y == bottom - 1 || x == left || x == right - 1;
      image.setPixel(x, y, edge ? colour : kWhite);
    }
  }
}
}  // namespace detail

PlotCanvas::PlotCanvas(QImage& image, const QFont& font)
    : image_(&image), font_(font), metrics_(font, image.isNull() ? nullptr : &image) {
  Resume();
}

PlotCanvas::PlotCanvas(QPainter& painter, QSize size, const QFont& font)
    : vector_(std::make_unique<Vector>(painter)), font_(font), metrics_(font, painter.device()) {
  width_ = size.width();
  height_ = size.height();
}

PlotCanvas::~PlotCanvas() { EndText(); }

void PlotCanvas::Resume() {
  if (vector_) return;
  if (image_->isNull()) {
    bits_ = nullptr;
    width_ = height_ = 0;
    return;
  }
  bits_ = image_->bits();
  stride_ = image_->bytesPerLine();
  width_ = image_->width();
  height_ = image_->height();
}

void PlotCanvas::Touch(int x0, int y0, int x1, int y1) {
  if (dirtyLeft_ > dirtyRight_) {
    dirtyLeft_ = dirtyRight_ = x0;
    dirtyTop_ = dirtyBottom_ = y0;
  }
  dirtyLeft_ = std::min({dirtyLeft_, x0, x1});
  dirtyRight_ = std::max({dirtyRight_, x0, x1});
  dirtyTop_ = std::min({dirtyTop_, y0, y1});
  dirtyBottom_ = std::max({dirtyBottom_, y0, y1});
}

QRect PlotCanvas::TakeDirty() {
  if (dirtyLeft_ > dirtyRight_) return {};
  const QRect dirty(QPoint(dirtyLeft_, dirtyTop_), QPoint(dirtyRight_, dirtyBottom_));
  dirtyLeft_ = 1;
  dirtyRight_ = 0;
  return dirty & QRect(0, 0, width_, height_);
}

// The pixels of a line from (x0, y0) to (x1, y1), end excluded, are those of
// steps i = 0 .. a-1 along the major axis (a = its length): the major
// coordinate moves by one each step, the minor one is the nearest pixel to
// the ideal line, floor((2 i b + a) / (2 a)) from the start (b = minor
// length). As that formula gives any step directly, the line is clipped
// to the image first and only the visible steps are walked.
void PlotCanvas::LineTo(int x, int y) {
  const int x0 = penX_, y0 = penY_;
  penX_ = x;
  penY_ = y;
  if (vector_) {
    vector_->Line(pen_, x0, y0, x, y);
    return;
  }
  if (bits_ == nullptr) return;
  const std::int64_t dx = std::int64_t{x} - x0, dy = std::int64_t{y} - y0;
  if (dx == 0 && dy == 0) return;
  const bool xMajor = (dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy);
  const std::int64_t dMajor = xMajor ? dx : dy, dMinor = xMajor ? dy : dx;
  const std::int64_t a = dMajor < 0 ? -dMajor : dMajor, b = dMinor < 0 ? -dMinor : dMinor;
  const int sMajor = dMajor < 0 ? -1 : 1, sMinor = dMinor < 0 ? -1 : (dMinor > 0 ? 1 : 0);
  const std::int64_t major0 = xMajor ? x0 : y0, minor0 = xMajor ? y0 : x0;
  const std::int64_t majorSize = xMajor ? width_ : height_, minorSize = xMajor ? height_ : width_;

  std::int64_t first = 0, count = a, q = 0, r = a;
  int px = x0, py = y0;
  const bool inside =
      x0 >= 0 && y0 >= 0 && x0 < width_ && y0 < height_ && x >= 0 && y >= 0 && x < width_ && y < height_;
  if (!inside) {
    // Steps whose major coordinate lies inside the image.
    Wide lo = 0, hi = a - 1;
    if (sMajor > 0) {
      lo = std::max<Wide>(lo, -major0);
      hi = std::min<Wide>(hi, majorSize - 1 - major0);
    } else {
      lo = std::max<Wide>(lo, major0 - (majorSize - 1));
      hi = std::min<Wide>(hi, major0);
    }
    // Steps whose minor offset q lies in [qLow, qHigh], the image's extent.
    if (sMinor == 0) {
      if (minor0 < 0 || minor0 >= minorSize) return;
    } else {
      const Wide qLow = sMinor > 0 ? -minor0 : minor0 - (minorSize - 1);
      const Wide qHigh = sMinor > 0 ? minorSize - 1 - minor0 : minor0;
      if (qHigh < 0) return;
      // q(i) >= qLow  <=>  i >= ceil((2 qLow - 1) a / (2 b)); q(i) >= 0 always.
      if (qLow > 0) lo = std::max<Wide>(lo, CeilDiv((2 * qLow - 1) * Wide{a}, 2 * Wide{b}));
      // q(i) <= qHigh  <=>  2 i b < (2 qHigh + 1) a.
      hi = std::min<Wide>(hi, CeilDiv((2 * qHigh + 1) * Wide{a}, 2 * Wide{b}) - 1);
    }
    if (lo > hi) return;
    first = static_cast<std::int64_t>(lo);
    count = static_cast<std::int64_t>(hi - lo) + 1;
    const Wide numerator = 2 * Wide{first} * b + a;
    q = static_cast<std::int64_t>(numerator / (2 * Wide{a}));
    r = static_cast<std::int64_t>(numerator % (2 * Wide{a}));
    const int majorAt = static_cast<int>(major0 + sMajor * first);
    const int minorAt = static_cast<int>(minor0 + sMinor * q);
    px = xMajor ? majorAt : minorAt;
    py = xMajor ? minorAt : majorAt;
  }

  const qsizetype majorStep = xMajor ? sMajor : sMajor * (stride_ / 4);
  const qsizetype minorStep = xMajor ? sMinor * (stride_ / 4) : sMinor;
  QRgb* p = Row(py) + px;
  const QRgb colour = pen_;
  const std::int64_t twoA = 2 * a, twoB = 2 * b;
  if (under_) {
    // Pixel offsets and mask indices agree: a 32-bit row has no padding.
    const QRgb* origin = Row(0);
    const std::uint8_t* kept = keepWhite_->data();
    for (std::int64_t i = 0; i < count; ++i) {
      if (*p == kWhite && kept[p - origin] == 0) *p = colour;
      p += majorStep;
      r += twoB;
      if (r >= twoA) {
        r -= twoA;
        p += minorStep;
      }
    }
  } else {
    for (std::int64_t i = 0; i < count; ++i) {
      *p = colour;
      p += majorStep;
      r += twoB;
      if (r >= twoA) {
        r -= twoA;
        p += minorStep;
      }
    }
  }
  // The walk is monotonic, so its first and last pixels bound it.
  if (inside) {
    Touch(x0, y0, x, y);
  } else {
    const int lastMajor = static_cast<int>(major0 + sMajor * (first + count - 1));
    const Wide lastStep = first + count - 1;
    const std::int64_t lastQ = static_cast<std::int64_t>((2 * lastStep * b + a) / (2 * Wide{a}));
    const int lastMinor = static_cast<int>(minor0 + sMinor * lastQ);
    Touch(px, py, xMajor ? lastMajor : lastMinor, xMajor ? lastMinor : lastMajor);
  }
}

void PlotCanvas::Rectangle(int left, int top, int right, int bottom) {
  if (vector_) {
    if (right > left && bottom > top) vector_->Rectangle(pen_, left, top, right, bottom);
    return;
  }
  if (bits_ == nullptr || right <= left || bottom <= top) return;
  // Only the part inside the image: the loops never run beyond it.
  const int x0 = std::max(left, 0), x1 = std::min(right - 1, width_ - 1);
  const int y0 = std::max(top, 0), y1 = std::min(bottom - 1, height_ - 1);
  if (x0 > x1 || y0 > y1) return;
  // Row by row: an edge row is all pen, any other white between its two
  // edge pixels (those of them inside the image).
  const QRgb pen = pen_;
  const bool leftInside = left == x0, rightInside = right - 1 == x1;
  for (int y = y0; y <= y1; ++y) {
    QRgb* row = Row(y);
    if (y == top || y == bottom - 1) {
      std::fill(row + x0, row + x1 + 1, pen);
      continue;
    }
    std::fill(row + x0, row + x1 + 1, kWhite);
    if (leftInside) row[x0] = pen;
    if (rightInside) row[x1] = pen;
  }
  Touch(x0, y0, x1, y1);
  if (keepWhite_ == nullptr) return;
  // The interior, once per marker of a long path: locals, since a byte
  // store could alias every member.
  std::uint8_t* const kept = keepWhite_->data();
  const int width = width_;
  const int ix0 = std::max(x0, left + 1), ix1 = std::min(x1, right - 2);
  const int iy1 = std::min(y1, bottom - 2);
  for (int y = std::max(y0, top + 1); y <= iy1; ++y) {
    std::uint8_t* row = kept + static_cast<std::ptrdiff_t>(y) * width;
    for (int x = ix0; x <= ix1; ++x) row[x] = 1;
  }
}

void PlotCanvas::SmallCircle(int x, int y) {
  if (vector_) {
    vector_->Circle(pen_, x, y);
    return;
  }
  if (bits_ == nullptr) return;
  // Rows -2 .. 2 of the circle: outline and interior.
  static constexpr char kMask[5][6] = {" ooo ", "o...o", "o...o", "o...o", " ooo "};
  const std::int64_t left = std::int64_t{x} - 2, top = std::int64_t{y} - 2;
  if (left + 4 < 0 || top + 4 < 0 || left >= width_ || top >= height_) return;
  for (int row = 0; row < 5; ++row) {
    for (int column = 0; column < 5; ++column) {
      const char cell = kMask[row][column];
      const std::int64_t px = left + column, py = top + row;
      if (cell == ' ' || px < 0 || py < 0 || px >= width_ || py >= height_) continue;
      Row(static_cast<int>(py))[px] = cell == 'o' ? pen_ : kWhite;
      if (cell == '.' && keepWhite_ != nullptr) KeepWhite(static_cast<int>(px), static_cast<int>(py));
    }
  }
  Touch(static_cast<int>(std::max<std::int64_t>(left, 0)), static_cast<int>(std::max<std::int64_t>(top, 0)),
        static_cast<int>(std::min<std::int64_t>(left + 4, width_ - 1)),
        static_cast<int>(std::min<std::int64_t>(top + 4, height_ - 1)));
}

void PlotCanvas::DrawUnder(std::vector<std::uint8_t>* mask) {
  keepWhite_ = mask;
  under_ = mask != nullptr;
}

// The text on a white box of its own, laid onto the pixels that are still
// white and not kept; the whole box is kept from then on.
void PlotCanvas::TextUnder(const QRect& box, QPoint baseline, const QString& text, QRgb colour) {
  const QRect visible = box & QRect(0, 0, width_, height_);
  if (visible.isEmpty()) return;
  QImage boxImage(box.size(), QImage::Format_ARGB32_Premultiplied);
  boxImage.setDotsPerMeterX(image_->dotsPerMeterX());
  boxImage.setDotsPerMeterY(image_->dotsPerMeterY());
  boxImage.fill(kWhite);
  {
    QPainter painter(&boxImage);
    painter.setFont(font_);
    painter.setPen(QColor::fromRgb(colour));
    painter.drawText(baseline - box.topLeft(), text);
  }
  for (int y = visible.top(); y <= visible.bottom(); ++y) {
    QRgb* row = Row(y);
    const auto* from = reinterpret_cast<const QRgb*>(boxImage.constScanLine(y - box.top()));
    std::uint8_t* kept = keepWhite_->data() + static_cast<std::size_t>(y) * width_;
    for (int x = visible.left(); x <= visible.right(); ++x) {
      if (row[x] == kWhite && kept[x] == 0) row[x] = from[x - box.left()] | 0xFF000000u;
      kept[x] = 1;
    }
  }
  Touch(visible.left(), visible.top(), visible.right(), visible.bottom());
}

void PlotCanvas::TextOut(int x, int y, const QString& text, QRgb colour, int margin) {
  const QRect box = QRect(x, y, TextWidth(text), TextHeight()).adjusted(-margin, -margin, margin, margin);
  const QPoint baseline(x, y + metrics_.ascent());
  if (vector_) {
    vector_->Text(box, baseline, text, colour, font_);
    return;
  }
  if (bits_ == nullptr) return;
  if (under_) {
    TextUnder(box, baseline, text, colour);
    return;
  }
  if (!textPainter_) {
    textPainter_ = std::make_unique<QPainter>(image_);
    textPainter_->setFont(font_);
    Resume();
  }
  textPainter_->fillRect(box, QColor::fromRgb(kWhite));
  textPainter_->setPen(QColor::fromRgb(colour));
  textPainter_->drawText(baseline, text);
  const QRect visible = box & QRect(0, 0, width_, height_);
  if (visible.isEmpty()) return;
  Touch(visible.left(), visible.top(), visible.right(), visible.bottom());
  if (keepWhite_ == nullptr) return;
  for (int row = visible.top(); row <= visible.bottom(); ++row)
    std::fill_n(keepWhite_->begin() + static_cast<std::ptrdiff_t>(row) * width_ + visible.left(), visible.width(), 1);
}

void PlotCanvas::EndPath() {
  if (vector_) vector_->Flush();
}

void PlotCanvas::EndText() {
  if (vector_) vector_->Flush();
  if (!textPainter_) return;
  textPainter_->end();
  textPainter_.reset();
}

}  // namespace veltrane::plot
