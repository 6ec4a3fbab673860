// The level lines of an objective behind a plot's path, in one muted colour
// that no other element of a picture uses: under the grid and the path, so
// that every other colour keeps its pixels.
#pragma once

#include <QFont>
#include <QImage>
#include <QRect>
#include <cstdint>
#include <vector>

#include "shell/plot/level_lines.h"
#include "shell/plot/plot_canvas.h"
#include "shell/plot/plot_math.h"

namespace veltrane::plot {

inline constexpr QRgb kLevelLine = 0xFF96AAC8u;  // (150, 170, 200)

// The lines, each vertex mapped once with the plot's pixel mapping, and the
// labels: each text centred on its place, on a white box, in the lines'
// colour. Onto a canvas the labels come last (their boxes cover the lines);
// under a picture (PlotCanvas::DrawUnder) first, to the same effect.
void DrawLevelLines(PlotCanvas& canvas, const PlotAxes& axes, const LevelLines& lines);

// The lines drawn into `picture` as if they had been drawn first, under
// everything that is already there: they take only the pixels that are
// still white and not set in `keepWhite` (white interiors and text boxes,
// as PlotCanvas::KeepWhiteIn sets them; an empty mask is all clear, and the
// labels' boxes are set in it too). Returns the pixels that may have
// changed. `font` is the picture's text font.
QRect MergeLevelLines(QImage& picture, const PlotAxes& axes, const LevelLines& lines, const QFont& font,
                      std::vector<std::uint8_t>& keepWhite);

}  // namespace veltrane::plot
