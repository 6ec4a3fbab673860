// SPDX-License-Identifier: GPL-3.0-or-later
// The transient picture saved as SVG: each response one polyline through
// its samples, drawn where the PNG has it; nothing to save without one.
#include <cstdlib>

#include "looptuner/window/tunivar_kit.h"
#include "process_plot_fixture.h"
#include "shell/plot/plot_picture.h"
#include "support/svg_picture.h"

namespace veltrane::looptuner::testing {
namespace {

using veltrane::testing::AnyNear;
using veltrane::testing::ParseSvg;
using veltrane::testing::Rendered;
using veltrane::testing::SvgContent;
using veltrane::testing::SvgPolyline;

// Used on the rendered SVG only; curve pixels of the PNG are picked by their exact colour.
bool Reddish(QRgb c) { return veltrane::testing::Tinted(c, 0); }
bool Bluish(QRgb c) { return veltrane::testing::Tinted(c, 2); }

class ProcessSvgTest : public ProcessPlotTest {};

TEST_F(ProcessSvgTest, EachResponseIsOnePolylineOnThePngsPixels) {
  Make();
  ASSERT_TRUE(plot->DrawProcess());
  ASSERT_TRUE(plot->HasPicture());
  const QByteArray svg = plot::PictureToSvg(*plot, QStringLiteral("Tunivar"));
  const SvgContent content = ParseSvg(svg);
  ASSERT_TRUE(content.wellFormed);
  // A reference into the plot's last drawing, so nothing may redraw until the comparisons are
  // done.
  const std::vector<ProcessSample>& samples = plot->LastDrawing().samples;
  struct Curve {
    QRgb colour;
    double ProcessSample::*value;
  };
  // The member pointer lets one loop check both responses: blue is paired with the value before
  // tuning, red with the one after.
  for (const Curve curve : {Curve{plot::kBlue, &ProcessSample::before}, Curve{plot::kRed, &ProcessSample::after}}) {
    const std::vector<const SvgPolyline*> lines = content.Stroked(curve.colour);
    ASSERT_EQ(lines.size(), 1u) << QColor::fromRgb(curve.colour).name().toStdString();
    // The first sample lies on the origin, where the curve starts.
    ASSERT_EQ(lines.front()->vertices.size(), samples.size());
    for (std::size_t k = 0; k < samples.size(); ++k) {
      // Samples hold whole pixel columns, while an SVG coordinate names a point, so half a pixel
      // moves the vertex to the pixel's centre: column 60, where t = 0 lies, becomes x = 60.5.
      // Rows work the same way, after Y() has cut the value to a whole row.
      EXPECT_DOUBLE_EQ(lines.front()->vertices[k].x(), samples[k].column + 0.5) << k;
      EXPECT_DOUBLE_EQ(lines.front()->vertices[k].y(), Y(samples[k].*curve.value) + 0.5) << k;
    }
  }
  // Both legends, in their colours.
  int legends = 0;
  // A text counts only if its colour and wording belong together, so swapped legend colours would
  // add nothing.
  for (const auto& text : content.texts)
    legends += (text.fill == QColor::fromRgb(plot::kBlue).name() && text.text.contains("до оптимізації")) ||
               (text.fill == QColor::fromRgb(plot::kRed).name() && text.text.contains("після оптимізації"));
  EXPECT_EQ(legends, 2);

  const QImage png = plot->Picture();
  // Rendered at the PNG's size so that the same x and y mean the same place in both images.
  const QImage drawn = Rendered(svg, png.size());
  int compared = 0;
  for (int y = 20; y < png.height(); ++y) {  // below the legend
    for (int x = 0; x < png.width(); ++x) {
      const QRgb c = png.pixel(x, y);
      // A match near the pixel is enough, as the two renderings needn't agree on every edge pixel.
      if (c == plot::kRed) {
        ASSERT_TRUE(AnyNear(drawn, x, y, Reddish)) << x << "," << y;
      }
      if (c == plot::kBlue) {
        ASSERT_TRUE(AnyNear(drawn, x, y, Bluish)) << x << "," << y;
      }
      compared += c == plot::kRed || c == plot::kBlue ? 1 : 0;
    }
  }
  // Without this, a PNG with no curve pixels would pass the loops above with nothing compared.
  EXPECT_GT(compared, 500);
}

TEST_F(ProcessSvgTest, NoPictureBeforeTheFirstDrawingAfterAFailureOrDuringARun) {
  Make();
  EXPECT_FALSE(plot->HasPicture());
  ASSERT_TRUE(plot->DrawProcess());
  EXPECT_TRUE(plot->HasPicture());
  // The plot asks for this flag through its hook, so the answer changes without a redraw and
  // changes back once the flag is cleared.
  running = true;
  EXPECT_FALSE(plot->HasPicture());
  running = false;
  // Makes the readTask hook throw. The run flag is already false again, so the failure alone must
  // account for the missing picture.
  badField = "x";
  EXPECT_FALSE(plot->DrawProcess());
  EXPECT_TRUE(plot->ShowsFailure());
  EXPECT_FALSE(plot->HasPicture());
  // Saving it asks nothing.
  plot::SavePicture(window.get(), *plot, TunivarKit().graph.picture);
  // SavePicture has to return before it asks for a file name; the recorded dialogs would show a
  // request.
  EXPECT_TRUE(dialogs.saveRequests.empty());
}

}  // namespace
}  // namespace veltrane::looptuner::testing
