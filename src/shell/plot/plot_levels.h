// SPDX-License-Identifier: GPL-3.0-or-later
// The level lines of an objective behind a plot's path, in one muted colour
// that no other element of a picture uses: under the grid and the path, so
// that every other colour keeps its pixels.
#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QRect>
#include <cstdint>
#include <vector>

#include "shell/plot/plot_canvas.h"
#include "shell/plot_math/level_lines.h"
#include "shell/plot_math/plot_math.h"

namespace veltrane::plot {

inline constexpr QRgb kLevelLine = 0xFF96AAC8u;  // (150, 170, 200)
// The labels' text: the lines' colour at 60 %, 5.8:1 on white (the lines'
// own is 2.4:1, too pale for small digits).
inline constexpr QRgb kLevelLabel = 0xFF5A6678u;  // (90, 102, 120)
// The white margin around a label's text: the line breaks this far from
// the digits, so that it never reads as a minus sign.
inline constexpr int kLevelLabelGap = 3;

// The white box of a label in text of those measures: its text centred on
// its place, grown by the gap.
QRect LevelLabelBox(const QFontMetrics& metrics, const PlotAxes& axes, const LevelLabel& label);

// The lines, each vertex mapped once with the plot's pixel mapping, and the
// labels: each text centred on its place, on a white box, in the labels'
// colour. Onto a canvas the labels come last (their boxes cover the lines);
// under a picture (PlotCanvas::DrawUnder) first, to the same effect.
void DrawLevelLines(PlotCanvas& canvas, const PlotAxes& axes, const LevelLines& lines);

// Labels for `lines` in a picture whose parts drawn over the lines (grid,
// frame, axes, the path and its markers) are drawn in `cover`, white
// elsewhere, of the picture's size: each box wholly inside the plot area
// and over none of those parts. `font` is the picture's text font.
std::vector<LevelLabel> LabelsClearOf(const QImage& cover, const PlotAxes& axes, const LevelLines& lines,
                                      const LevelLineSettings& settings, const QFont& font);

// The lines drawn into `picture` as if they had been drawn first, under
// everything that is already there: they take only the pixels that are
// still white and not set in `keepWhite` (white interiors and text boxes,
// as PlotCanvas::KeepWhiteIn sets them; an empty mask is all clear, and the
// labels' boxes are set in it too). Returns the pixels that may have
// changed. `font` is the picture's text font.
QRect MergeLevelLines(QImage& picture, const PlotAxes& axes, const LevelLines& lines, const QFont& font,
                      std::vector<std::uint8_t>& keepWhite);

}  // namespace veltrane::plot
