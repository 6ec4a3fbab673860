// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing a plot's picture with the conventions of the plots: lines one
// pixel wide that leave out their end pixel (a polyline thus paints every
// vertex once), outlined shapes with a white interior, and text in a white
// opaque box. The plots describe their pictures once, through these calls,
// to either of two canvases:
//
// - an image (the picture shown): lines and markers are written straight
//   into its pixels, since a long trajectory is hundreds of thousands of
//   short segments and a general painter spends far more on each than the
//   segment itself costs. Text goes through a QPainter that is opened on the
//   first text and closed by EndText(), so that events can be processed (and
//   the picture shown) with no painter open on the image;
// - a painter (a vector picture, such as an SVG file): the same lines,
//   shapes and texts as its own elements, at the pixel centres. Lines that
//   continue one another in one colour become one polyline; texts drawn
//   while one is open go under it, shapes over it (a path's numbers under
//   its segments, its markers over them), unless EndPath() ends it first.
#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QRect>
#include <QString>
#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

class QPainter;

namespace veltrane::plot {

inline constexpr QRgb kWhite = 0xFFFFFFFFu;
inline constexpr QRgb kBlack = 0xFF000000u;
inline constexpr QRgb kLime = 0xFF00FF00u;  // grid lines
inline constexpr QRgb kTeal = 0xFF008080u;  // frame of the plot area
inline constexpr QRgb kRed = 0xFFFF0000u;   // trajectory
inline constexpr QRgb kBlue = 0xFF0000FFu;  // marker outline
inline constexpr QRgb kMaroon = 0xFF800000u;

namespace detail {
// LineTo's plain form, for its differential test: every step of the line
// from (x0, y0) to (x1, y1), end excluded, walked and kept where it lies in
// the image. Costs the whole length, however little of it is visible.
void PlainLine(QImage& image, QRgb colour, int x0, int y0, int x1, int y1);
// Rectangle's plain form, for its differential test: each pixel of
// [left, right) x [top, bottom) inside the image set on its own, the
// outline in `colour`, the interior white.
void PlainRectangle(QImage& image, QRgb colour, int left, int top, int right, int bottom);
}  // namespace detail

class PlotCanvas {
 public:
  // `image` must be Format_RGB32 or a 32-bit format with alpha (or null);
  // it stays owned by the caller.
  PlotCanvas(QImage& image, const QFont& font);
  // The vector canvas: a picture of `size` drawn through `painter`, which
  // stays the caller's (the text measures are those of its device).
  PlotCanvas(QPainter& painter, QSize size, const QFont& font);
  // Ends the text (and the vector canvas's last polyline).
  ~PlotCanvas();
  PlotCanvas(const PlotCanvas&) = delete;
  PlotCanvas& operator=(const PlotCanvas&) = delete;

  int Width() const { return width_; }
  int Height() const { return height_; }

  void SetPen(QRgb colour) { pen_ = colour; }
  void MoveTo(int x, int y) {
    penX_ = x;
    penY_ = y;
  }
  bool IsVector() const { return vector_ != nullptr; }
  // A line from the pen position to (x, y) without the pixel (x, y); the pen
  // position moves there. Any 32-bit coordinates: the part inside the image
  // is drawn exactly as if the image were unbounded.
  void LineTo(int x, int y);
  // The outline of the pixels [left, right) x [top, bottom) in the pen
  // colour, the interior white.
  void Rectangle(int left, int top, int right, int bottom);
  // The 5-pixel circle of the box (x - 2, y - 2) .. (x + 3, y + 3): pen
  // colour outline, white interior.
  void SmallCircle(int x, int y);

  // `text` with its top-left corner at (x, y), in `colour` on a white box of
  // TextWidth x TextHeight, grown by `margin` pixels on every side.
  void TextOut(int x, int y, const QString& text, QRgb colour = kBlack, int margin = 0);
  int TextWidth(const QString& text) const { return metrics_.horizontalAdvance(text); }
  // How far right of x the text's ink reaches: its width, or more where a
  // last glyph (an italic one, a diacritic) overhangs its advance.
  int TextInkWidth(const QString& text) const {
    return std::max(TextWidth(text), metrics_.boundingRect(text).right() + 1);
  }
  int TextHeight() const { return metrics_.height(); }
  const QFontMetrics& Metrics() const { return metrics_; }
  // Closes the text painter; the next text opens it again. Call before
  // events are processed, and Resume() after them: the image may have been
  // shared meanwhile, and writing needs its own pixels again. The vector
  // canvas draws what it holds back.
  void EndText();
  void Resume();
  // What is drawn from now on goes over the whole of the vector canvas's
  // open polyline (nothing to do for the image).
  void EndPath();

  // The image pixels changed since the last call (empty when none).
  QRect TakeDirty();

  // From now on the pixels that a white interior or a text box covers are
  // also set in `mask` (one byte per pixel, row by row, the image's size):
  // what is drawn later onto the white pixels only leaves them alone, as if
  // it had been drawn first. Null stops the marking.
  void KeepWhiteIn(std::vector<std::uint8_t>* mask) {
    keepWhite_ = mask;
    under_ = false;
  }
  // From now on lines and text go under what is there: onto the pixels that
  // are still white and not set in `mask` only, and a text's box is set in
  // it (so that lines drawn after a text stay out of its box, as a box
  // drawn after them would cover them). Null ends it.
  void DrawUnder(std::vector<std::uint8_t>* mask);
  bool DrawsUnder() const { return under_; }

 private:
  void Touch(int x0, int y0, int x1, int y1);
  void KeepWhite(int x, int y) { (*keepWhite_)[static_cast<std::size_t>(y) * width_ + x] = 1; }
  void TextUnder(const QRect& box, QPoint baseline, const QString& text, QRgb colour);
  class Vector;
  QRgb* Row(int y) { return reinterpret_cast<QRgb*>(bits_ + static_cast<qsizetype>(y) * stride_); }

  QImage* image_ = nullptr;  // null for the vector canvas
  std::unique_ptr<Vector> vector_;
  QFont font_;
  QFontMetrics metrics_;
  std::unique_ptr<QPainter> textPainter_;
  uchar* bits_ = nullptr;
  qsizetype stride_ = 0;
  int width_ = 0;
  int height_ = 0;
  QRgb pen_ = kBlack;
  int penX_ = 0;
  int penY_ = 0;
  std::vector<std::uint8_t>* keepWhite_ = nullptr;
  bool under_ = false;
  // Dirty box, inclusive; empty while dirtyLeft_ > dirtyRight_.
  int dirtyLeft_ = 1, dirtyTop_ = 1, dirtyRight_ = 0, dirtyBottom_ = 0;
};

}  // namespace veltrane::plot
