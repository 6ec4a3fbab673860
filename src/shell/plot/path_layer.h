// SPDX-License-Identifier: GPL-3.0-or-later
// PathLayer: the path of a search in a plot's picture, red segments from
// point to point with a blue marker and the number of each point as its
// style says; points on the pixel of the one before are drawn once. A long
// path lets events run before it starts and then every kPointsPerEventPass
// drawn points, reads its style again after each such pass, and ends early
// on a stop request; the vector picture gets the same points in the same
// styles.
#pragma once

#include <QRgb>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "shell/plot/plot_layers.h"
#include "shell/plot_math/plot_math.h"

namespace veltrane::plot {

// Points drawn between two event passes of a path: a pass runs at a drawn
// point whose number exceeds the last pass's by more than this.
inline constexpr int kPointsPerEventPass = 200;

// How a path is drawn.
struct PathStyle {
  bool showPoints = false;   // markers (cbShowPoints)
  bool showNumbers = false;  // point numbers (cbShowPoints and cbShowNumbers)
  bool bigPoints = false;    // circles instead of squares (miBigPoints)
  friend bool operator==(const PathStyle&, const PathStyle&) = default;
};

// The colours a path is drawn in: the current run's red with blue markers,
// a kept earlier run's its own colour for both.
struct PathColours {
  QRgb line = kRed;
  QRgb marker = kBlue;
};

// A point's pixel as GraphX and GraphY give it.
struct PathPixel {
  std::int64_t x = 0, y = 0;
};

// The pixels of entries 0 .. count - 1 of `source`, into `pixels`, up to
// the first entry that maps to none (a value beyond the 64-bit range).
void MapPath(const PlotAxes& axes, const TrajectorySource& source, int count, std::vector<PathPixel>& pixels);

namespace detail {
// Entry i's pixel into (x, y); false where it maps to none.
inline bool EntryPixel(const PlotAxes& axes, const TrajectorySource& source, int i, std::int64_t& x, std::int64_t& y) {
  const std::optional<std::int64_t> gx = GraphX(axes, source.Horizontal(i));
  const std::optional<std::int64_t> gy = GraphY(axes, source.Vertical(i));
  if (!gx || !gy) return false;
  x = *gx;
  y = *gy;
  return true;
}

// The trajectory pass with entry i's pixel from `pixelOf(i, x, y)`, which
// says false where the entry maps to none.
template <class PixelOf, class AfterPoint>
int TrajectoryPassOver(PlotCanvas& canvas, int count, PixelOf&& pixelOf, const PathStyle& style, PathColours colours,
                       AfterPoint&& afterPoint) {
  bool anyDrawn = false;  // the last drawn pixel starts where no point maps
  std::int64_t lastX = 0, lastY = 0;
  for (int i = 0; i < count; ++i) {
    // A value beyond the 64-bit pixel range ends the pass.
    std::int64_t gx = 0, gy = 0;
    if (!pixelOf(i, gx, gy)) return i;
    // Same pixel as the last drawn point: nothing at all.
    if (anyDrawn && gx == lastX && gy == lastY) continue;
    const int px = ClampPixel(gx), py = ClampPixel(gy);
    // The number.
    if (style.showNumbers) canvas.TextOut(ShiftPixel(px, 4), ShiftPixel(py, -14), QString::number(i));
    // The segment from the previous point (none for the first).
    canvas.MoveTo(anyDrawn ? ClampPixel(lastX) : px, anyDrawn ? ClampPixel(lastY) : py);
    canvas.SetPen(colours.line);
    canvas.LineTo(px, py);
    // The marker.
    if (style.showPoints) {
      canvas.SetPen(colours.marker);
      if (style.bigPoints) {
        canvas.SmallCircle(px, py);
      } else {
        canvas.Rectangle(ShiftPixel(px, -1), ShiftPixel(py, -1), ShiftPixel(px, 2), ShiftPixel(py, 2));
      }
    }
    if (!afterPoint(i)) return i + 1;
    // The next segment starts here.
    lastX = gx;
    lastY = gy;
    anyDrawn = true;
  }
  return count;
}
}  // namespace detail

// The trajectory pass over entries 0 .. count - 1, drawn in `style` and
// `colours`: each point's number, the segment to it and its marker. After
// each drawn point `afterPoint(i)` runs: false ends the pass; it may change
// the style. Returns how many entries the pass went through.
template <class AfterPoint>
int TrajectoryPass(PlotCanvas& canvas, const PlotAxes& axes, const TrajectorySource& source, int count,
                   const PathStyle& style, PathColours colours, AfterPoint&& afterPoint) {
  return detail::TrajectoryPassOver(
      canvas, count, [&](int i, std::int64_t& x, std::int64_t& y) { return detail::EntryPixel(axes, source, i, x, y); },
      style, colours, afterPoint);
}
// The same pass over pixels mapped before (MapPath), entries 0 ..
// pixels.size() - 1: the same pixels as the pass over their source.
template <class AfterPoint>
int TrajectoryPass(PlotCanvas& canvas, const std::vector<PathPixel>& pixels, const PathStyle& style,
                   PathColours colours, AfterPoint&& afterPoint) {
  return detail::TrajectoryPassOver(
      canvas, static_cast<int>(pixels.size()),
      [&](int i, std::int64_t& x, std::int64_t& y) {
        x = pixels[i].x;
        y = pixels[i].y;
        return true;
      },
      style, colours, afterPoint);
}

// What a whole path puts over the layers under it in `style`: its
// segments, and the boxes of its markers and numbers as outlines (a label
// that overlaps a box reaches its outline, being the larger). The same
// pixels as the trajectory pass, and all of them: a drawing may not have
// reached them yet.
void CoverPath(PlotCanvas& canvas, const PlotAxes& axes, const TrajectorySource& source, const PathStyle& style,
               PathColours colours);
// The same over the path's pixels mapped before (MapPath), all of them.
void CoverPath(PlotCanvas& canvas, const std::vector<PathPixel>& pixels, const PathStyle& style, PathColours colours);

class PathLayer final : public PlotLayer {
 public:
  // `source` stays the caller's and outlives the layer; `style` is read at
  // the start of a drawing and after each of its event passes.
  PathLayer(const TrajectorySource& source, std::function<PathStyle()> style)
      : source_(source), style_(std::move(style)) {}

  void Draw(PlotCanvas& canvas, const PictureFrame& frame, DrawingPass& pass) override;
  void Redraw(PlotCanvas& canvas, const PictureFrame& frame) const override;
  // The whole path in the style of now, its markers and numbers as the
  // outlines of their boxes (the larger marker's); from the pixels the
  // drawing mapped when they are of this frame's drawing and as many
  // entries.
  void Cover(PlotCanvas& canvas, const PictureFrame& frame) const override;

  // How far the last drawing went: entries 0 .. DrawnPoints() - 1.
  int DrawnPoints() const { return points_; }

 private:
  const TrajectorySource& source_;
  std::function<PathStyle()> style_;
  int points_ = 0;
  std::vector<std::pair<int, PathStyle>> styles_;  // the style from each entry on, the first from 0
  // The whole path's pixels, mapped once at the start of a drawing for the
  // drawing and the level labels' cover alike (storage kept between
  // drawings); of drawing pixelsDrawing_ and pixelsOf_ entries, -1 before
  // any.
  std::vector<PathPixel> pixels_;
  std::uint64_t pixelsDrawing_ = 0;
  int pixelsOf_ = -1;
};

}  // namespace veltrane::plot
