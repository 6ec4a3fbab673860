// SPDX-License-Identifier: GPL-3.0-or-later
// The trajectory's picture saved and copied: the SVG holds the same lines
// as the PNG (the path one polyline), the files are written all or nothing,
// and there is nothing to save before a picture exists.
#include "shell/plot/plot_picture.h"

#include <QBuffer>
#include <QCheckBox>
#include <QClipboard>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHash>
#include <QMenu>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <cmath>
#include <cstdlib>

#include "plot_fixture.h"
#include "shell/plot/plot_levels.h"
#include "shell/plot/svg_document.h"
#include "shell/plot_math/level_fixture.h"
#include "shell/ui/guarded.h"
#include "support/level_lines_wait.h"
#include "support/svg_picture.h"

namespace veltrane::plot::testing {
namespace {

using veltrane::testing::AnyNear;
using veltrane::testing::ParseSvg;
using veltrane::testing::Rendered;
using veltrane::testing::SvgContent;
using veltrane::testing::SvgPolyline;
using veltrane::testing::SvgText;

// A pixel of the red path drawn smoothly.
bool Reddish(QRgb c) { return veltrane::testing::Tinted(c, 0); }

bool Red(QRgb c) { return c == kRed; }
bool StronglyRed(QRgb c) { return qRed(c) >= 230 && qGreen(c) <= 110 && qBlue(c) <= 110; }

class PlotPictureTest : public PlotTest {
 protected:
  void SetUp() override {
    Make(OptimorGraphConfig());
    // A zigzag whose points all fall on pixels of their own.
    for (int i = 0; i < 41; ++i) source.points.push_back({i * 0.25L, (i % 2 == 0 ? 0.0L : 1.0L) + 0.03L * i});
  }

  QByteArray Svg() const { return PictureToSvg(*plot, QStringLiteral("Optimor")); }

  // The picture's pixel of every trajectory point that the pass drew.
  std::vector<QPoint> PointPixels() const {
    std::vector<QPoint> pixels;
    for (const auto& [x, y] : source.points)
      pixels.emplace_back(static_cast<int>(*GraphX(plot->View(), x)), static_cast<int>(*GraphY(plot->View(), y)));
    return pixels;
  }

  QTemporaryDir folder;
};

struct PathCase {
  const char* name;
  bool showPoints;
  bool showNumbers;
  bool bigPoints;
};

class PathPictureTest : public PlotPictureTest, public ::testing::WithParamInterface<PathCase> {};

TEST_P(PathPictureTest, TheSvgHoldsThePathAsOnePolylineOnThePngsPixels) {
  const PathCase& c = GetParam();
  bigPoints = c.bigPoints;
  Find<QCheckBox>("cbShowPoints")->setChecked(c.showPoints);
  Find<QCheckBox>("cbShowNumbers")->setChecked(c.showNumbers);
  plot->DrawGraph(true);
  ASSERT_TRUE(plot->HasPicture());
  const QByteArray svg = Svg();
  ASSERT_TRUE(QSvgRenderer(svg).isValid());
  const SvgContent content = ParseSvg(svg);
  ASSERT_TRUE(content.wellFormed);

  // One polyline of the path's colour, a vertex at every point's pixel centre.
  const std::vector<const SvgPolyline*> path = content.Stroked(kRed);
  ASSERT_EQ(path.size(), 1u);
  const std::vector<QPoint> points = PointPixels();
  ASSERT_EQ(path.front()->vertices.size(), points.size());
  for (std::size_t i = 0; i < points.size(); ++i) {
    EXPECT_DOUBLE_EQ(path.front()->vertices[i].x(), points[i].x() + 0.5) << i;
    EXPECT_DOUBLE_EQ(path.front()->vertices[i].y(), points[i].y() + 0.5) << i;
  }
  int numbers = 0;
  for (const SvgText& text : content.texts)
    numbers += text.fill == QColor(Qt::black).name() && text.text.contains(QRegularExpression("^\\d+$")) ? 1 : 0;
  // Some point numbers lie under the label row; the labels are numbers too.
  EXPECT_EQ(numbers >= static_cast<int>(points.size()), c.showNumbers) << numbers;

  // The path's pixels where the PNG has them, within a pixel, away from
  // the markers (which cover the path's ends in the SVG).
  const QImage png = plot->Picture();
  const QImage drawn = Rendered(svg, png.size());
  const int reach = !c.showPoints ? -1 : (c.bigPoints ? 2 : 1);
  auto nearMarker = [&](int x, int y) {
    for (const QPoint& p : points)
      if (std::abs(p.x() - x) <= reach && std::abs(p.y() - y) <= reach) return true;
    return false;
  };
  int compared = 0;
  for (int y = 0; y < png.height(); ++y) {
    for (int x = 0; x < png.width(); ++x) {
      if (nearMarker(x, y)) continue;
      if (png.pixel(x, y) == kRed) {
        ++compared;
        ASSERT_TRUE(AnyNear(drawn, x, y, Reddish)) << "PNG's red at " << x << "," << y << " missing in the SVG";
      }
      if (StronglyRed(drawn.pixel(x, y)) && !c.showNumbers) {
        ASSERT_TRUE(AnyNear(png, x, y, Red)) << "SVG's red at " << x << "," << y << " missing in the PNG";
      }
    }
  }
  EXPECT_GT(compared, 1000);
}

INSTANTIATE_TEST_SUITE_P(Styles, PathPictureTest,
                         ::testing::Values(PathCase{"PathOnly", false, false, false},
                                           PathCase{"Squares", true, false, false},
                                           PathCase{"Circles", true, false, true},
                                           PathCase{"Numbers", true, true, false}),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST_F(PlotPictureTest, TheSvgHoldsTheLevelLinesAndTheirLabels) {
  plot->SetLevelObjective(FunctionObjective([](long double x, long double y) { return (x - 5) * (x - 5) + y * y; }),
                          "bowl");
  plot->DrawGraph(true);
  veltrane::testing::WaitForLevelLines(*plot);
  const LevelLines* lines = plot->PictureLevelLines();
  ASSERT_NE(lines, nullptr);
  ASSERT_FALSE(lines->labels.empty());
  const SvgContent content = ParseSvg(Svg());
  EXPECT_FALSE(content.Stroked(kLevelLine).empty());
  std::vector<QString> labels;
  for (const SvgText& text : content.texts)
    if (text.fill == QColor::fromRgb(kLevelLabel).name()) labels.push_back(text.text);
  ASSERT_EQ(labels.size(), lines->labels.size());
  for (std::size_t i = 0; i < labels.size(); ++i) EXPECT_EQ(labels[i], QString::fromStdString(lines->labels[i].text));
  // The option off: no lines in either picture.
  plot->LevelLinesItem()->setChecked(false);
  plot->sbDrawGraphClick();
  EXPECT_TRUE(ParseSvg(Svg()).Stroked(kLevelLine).empty());
}

// WCAG's contrast of a colour with white.
double ContrastOnWhite(QRgb c) {
  auto linear = [](int channel) {
    const double v = channel / 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  const double luminance = 0.2126 * linear(qRed(c)) + 0.7152 * linear(qGreen(c)) + 0.0722 * linear(qBlue(c));
  return 1.05 / (luminance + 0.05);
}

struct LabelCase {
  const char* name;
  long double (*f)(long double, long double);
  const char* minX;
  const char* maxX;
  const char* minY;
  const char* maxY;
  std::vector<std::pair<long double, long double>> path;
  friend void PrintTo(const LabelCase& c, std::ostream* out) { *out << c.name; }
};

class LevelLabelTest : public PlotPictureTest, public ::testing::WithParamInterface<LabelCase> {};

// Each label in a white box wholly inside the plot area, with a clear gap
// around its text: no line of its own or any other, no grid line, no axis
// and no part of the path in it; the text dark enough to read, and the SVG
// the same as the PNG.
TEST_P(LevelLabelTest, LabelsReadClearlyInThePngAndTheSvgAlike) {
  const LabelCase& c = GetParam();
  SetImageSize(720, 480);
  source.points = c.path;
  Find<QCheckBox>("cbShowPoints")->setChecked(true);
  plot->SetLevelObjective(FunctionObjective(c.f), c.name);
  plot->DrawGraph(true);
  TypeBounds(c.minX, c.maxX, c.minY, c.maxY);
  plot->sbDrawGraphClick();
  ASSERT_TRUE(veltrane::testing::WaitForLevelLines(*plot));
  const LevelLines* lines = plot->PictureLevelLines();
  ASSERT_NE(lines, nullptr);
  EXPECT_GE(lines->labels.size(), 2u);
  const QImage png = plot->Picture();
  const QByteArray svg = Svg();
  const QImage drawn = Rendered(svg, png.size());
  const PlotAxes& axes = plot->View();
  const QRect area = QRect(QPoint(GraphXClamped(axes, axes.minX), GraphYClamped(axes, axes.maxY)),
                           QPoint(GraphXClamped(axes, axes.maxX), GraphYClamped(axes, axes.minY)))
                         .adjusted(1, 1, -1, -1);
  const QFontMetrics metrics(Find<GraphImage>("imgGraph")->font(), &png);
  for (const LevelLabel& label : lines->labels) {
    SCOPED_TRACE(label.text);
    // The text's box centred on the label's place, and a gap of 2 pixels.
    const QString text = QString::fromStdString(label.text);
    const QRect textBox(GraphXClamped(axes, label.at.x) - metrics.horizontalAdvance(text) / 2,
                        GraphYClamped(axes, label.at.y) - metrics.height() / 2, metrics.horizontalAdvance(text),
                        metrics.height());
    const QRect box = textBox.adjusted(-2, -2, 2, 2);
    EXPECT_TRUE(area.contains(box)) << "box " << box.x() << "," << box.y() << " " << box.width() << "x" << box.height();
    int ink = 0;
    for (int y = box.top(); y <= box.bottom(); ++y) {
      for (int x = box.left(); x <= box.right(); ++x) {
        const QRgb p = png.pixel(x, y);
        const bool gap = !textBox.contains(x, y);
        ASSERT_TRUE(gap ? p == kWhite : p != kLevelLine && p != kLime && p != kRed && p != kBlue && p != kBlack)
            << "PNG at " << x << "," << y;
        // The SVG: no colour of the plot's own, and its gap white too (the
        // renderer smooths the box's edge).
        const QRgb q = drawn.pixel(x, y);
        ASSERT_FALSE(Reddish(q) || veltrane::testing::Tinted(q, 1) || veltrane::testing::Tinted(q, 2))
            << "SVG at " << x << "," << y;
        if (gap && x > box.left() && x < box.right() && y > box.top() && y < box.bottom()) {
          ASSERT_GE(qGray(q), 250) << "SVG gap at " << x << "," << y;
        }
        // The text's pixels are where the SVG has its text.
        if (qGray(p) < 200) {
          ++ink;
          ASSERT_TRUE(AnyNear(drawn, x, y, [](QRgb v) { return qGray(v) < 230; })) << "SVG at " << x << "," << y;
        }
      }
    }
    EXPECT_GT(ink, 10);
  }
  // The SVG's labels: the same texts, in a colour of at least 4.5:1.
  std::vector<QString> texts;
  for (const SvgText& t : ParseSvg(svg).texts) {
    if (t.fill != QColor(Qt::black).name()) {
      texts.push_back(t.text);
      EXPECT_GE(ContrastOnWhite(QColor(t.fill).rgb()), 4.5) << t.fill.toStdString();
    }
  }
  ASSERT_EQ(texts.size(), lines->labels.size());
  for (std::size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(texts[i], QString::fromStdString(lines->labels[i].text));
}

std::vector<std::pair<long double, long double>> Zigzag(std::pair<long double, long double> from,
                                                        std::pair<long double, long double> to, int points) {
  std::vector<std::pair<long double, long double>> path;
  for (int i = 0; i <= points; ++i) {
    const long double t = static_cast<long double>(i) / points, swing = (i % 2 == 0 ? 0.15L : -0.15L) * (1 - t);
    path.push_back({from.first + (to.first - from.first) * t + swing, from.second + (to.second - from.second) * t});
  }
  return path;
}

INSTANTIATE_TEST_SUITE_P(
    Objectives, LevelLabelTest,
    ::testing::Values(
        LabelCase{"Ellipse", [](long double x, long double y) { return (x - 1) * (x - 1) + 4 * (y - 1) * (y - 1); },
                  "-3", "5", "-3", "5", Zigzag({-2.5L, 4}, {1, 1}, 30)},
        LabelCase{"Valley",
                  [](long double x, long double y) { return 100 * (y - x * x) * (y - x * x) + (1 - x) * (1 - x); },
                  "-2", "2", "-1", "3", Zigzag({-1.2L, 1}, {1, 1}, 60)},
        LabelCase{"Exponential", [](long double x, long double y) { return std::exp(x * x + y * y); }, "-11", "11",
                  "-11", "11", Zigzag({1, 1}, {0, 0}, 10)}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

// A path part's vertices are the pixels' centres, also left of and above
// the picture, where a centre is negative.
TEST(SvgPathPartTest, HoldsEveryVertexAtItsPixelsCentre) {
  const std::vector<int> xs{-3, 0, 5, -1, -1, 700}, ys{-1, 0, -2, 7, 8, 8};
  const SvgContent content = ParseSvg("<svg>" + detail::SvgPathPart(kRed, xs, ys) + "</svg>");
  ASSERT_TRUE(content.wellFormed);
  const std::vector<const SvgPolyline*> paths = content.Stroked(kRed);
  ASSERT_EQ(paths.size(), 1u);
  ASSERT_EQ(paths.front()->vertices.size(), xs.size());
  for (std::size_t v = 0; v < xs.size(); ++v) {
    EXPECT_EQ(paths.front()->vertices[v], QPointF(xs[v] + 0.5, ys[v] + 0.5)) << v;
  }
}

// Which markers leave no trace: those a later rectangle's inside or edges
// paint over whole; a round corner, a circle or a partly covered one
// leaves its blend. The part without them renders as every marker drawn.
struct HiddenMarkersCase {
  const char* name;
  std::vector<SvgMarker> markers;
  std::vector<bool> hidden;
};

// The markers as the part draws them and as each drawn alone, rendered.
std::pair<QImage, QImage> MarkersAsPartAndAlone(const std::vector<SvgMarker>& markers, QByteArray* part = nullptr,
                                                int wordMarkers = 6) {
  SvgDocument document;
  QByteArray each;
  for (const SvgMarker& m : markers) each += detail::SvgMarkerPart({m}, document);
  const QByteArray whole = detail::SvgMarkerPart(markers, document, wordMarkers);
  if (part) *part = whole;
  const QByteArray head =
      "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
      "width=\"40\" height=\"30\" viewBox=\"0 0 40 30\">";
  const QSize size(40, 30);
  return {Rendered(head + whole + "</svg>", size), Rendered(head + each + "</svg>", size)};
}

class HiddenMarkersTest : public ::testing::TestWithParam<HiddenMarkersCase> {};

TEST_P(HiddenMarkersTest, LeavesOutOnlyWhatLaterOnesPaintOverWhole) {
  const HiddenMarkersCase& c = GetParam();
  EXPECT_EQ(detail::HiddenMarkers(c.markers), c.hidden);
  const auto [drawn, reference] = MarkersAsPartAndAlone(c.markers);
  EXPECT_EQ(drawn, reference);
}

constexpr QRgb kBlue = 0xff0000ff;
SvgMarker Square(int x, int y, QRgb colour = kRed) { return {false, colour, x - 2, y - 2, x + 3, y + 3}; }

INSTANTIATE_TEST_SUITE_P(
    Cases, HiddenMarkersTest,
    ::testing::Values(
        HiddenMarkersCase{"UnderALaterBoxsInside", {Square(10, 10), {false, kBlue, 4, 4, 20, 18}}, {true, false}},
        HiddenMarkersCase{"UnderALaterBoxsEdgeAndInside", {Square(10, 6), {false, kBlue, 4, 4, 20, 18}}, {true, false}},
        HiddenMarkersCase{"PartlyOutsideALaterBox", {Square(5, 10), {false, kBlue, 4, 4, 20, 18}}, {false, false}},
        HiddenMarkersCase{"OverALaterBoxsCorner", {Square(6, 6), {false, kBlue, 4, 4, 20, 18}}, {false, false}},
        HiddenMarkersCase{"BesideALaterSquare", {Square(10, 10), Square(11, 10, kBlue)}, {false, false}},
        HiddenMarkersCase{"UnderSquaresOnEveryCorner",
                          {Square(10, 10), Square(9, 9), Square(11, 11, kBlue), Square(9, 11), Square(11, 9)},
                          {true, false, false, false, false}},
        HiddenMarkersCase{
            "ACircleUnderABox", {{true, kRed, 12, 12, 13, 13}, {false, kBlue, 4, 4, 22, 20}}, {true, false}},
        HiddenMarkersCase{
            "ACircleNearABoxsEdge", {{true, kRed, 12, 6, 13, 7}, {false, kBlue, 4, 4, 22, 20}}, {false, false}},
        HiddenMarkersCase{"ASquareUnderACircle", {Square(10, 10), {true, kBlue, 10, 10, 11, 11}}, {false, false}}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

// Runs of markers with the same steps and shapes are one word, defined
// once; a run that does not recur, here the last and shorter one, is drawn
// marker by marker.
TEST(SvgMarkerPartTest, DrawsRecurringRunsAsOneWordLikeEachMarkerAlone) {
  std::vector<SvgMarker> markers;
  for (int i = 0; i < 14; ++i) markers.push_back(Square(3 + 2 * i, 10 + i % 2, i % 4 == 3 ? kBlue : kRed));
  QByteArray part;
  const auto [drawn, reference] = MarkersAsPartAndAlone(markers, &part, 4);
  EXPECT_EQ(drawn, reference);
  EXPECT_EQ(part.count("<g id"), 1);
  EXPECT_EQ(part.count("<use"), 4 + 3 + 2);
  EXPECT_EQ(part.count("<rect id"), 2);
}

// The SVG's own paths and markers against the plain form, in which Qt's
// generator writes every segment and marker itself: both render to the same
// pixels, also for a dense spiral whose markers overlap one another and for
// the level lines.
struct SvgFormCase {
  const char* name;
  bool showPoints;
  bool bigPoints;
  bool dense;
  bool levelLines;
};

// The markers a document draws: each <use> outside the definitions counts
// the shapes its definition draws, a word's through its own uses.
qsizetype DrawnMarkers(const QByteArray& svg) {
  QHash<QString, qsizetype> drawnBy;
  QXmlStreamReader xml(svg);
  int defs = 0;
  QString word;
  qsizetype drawn = 0;
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isEndElement() && xml.name() == u"defs") --defs;
    if (xml.isEndElement() && xml.name() == u"g" && defs > 0) word.clear();
    if (!xml.isStartElement()) continue;
    const QString id = xml.attributes().value("id").toString();
    if (xml.name() == u"defs") {
      ++defs;
    } else if ((xml.name() == u"rect" || xml.name() == u"circle") && defs > 0) {
      drawnBy[id] = 1;
    } else if (xml.name() == u"g" && defs > 0) {
      word = id;
    } else if (xml.name() == u"use") {
      const qsizetype n = drawnBy.value(xml.attributes().value("xlink:href").toString().mid(1));
      (defs > 0 ? drawnBy[word] : drawn) += n;
    }
  }
  return drawn;
}

class SvgFormTest : public PlotPictureTest, public ::testing::WithParamInterface<SvgFormCase> {};

TEST_P(SvgFormTest, RendersToThePixelsOfThePlainForm) {
  const SvgFormCase& c = GetParam();
  bigPoints = c.bigPoints;
  if (c.dense) {
    // 20 000 points about 1.5 pixels apart on a spiral whose rings lie a
    // pixel apart, closer than a marker's size.
    source.points.clear();
    constexpr long double kRingPixels = 95.0L / (2 * 3.14159265358979L * 100);
    for (int i = 0; i < 20000; ++i) {
      const long double t = std::sqrt(2 * 1.5L * i / kRingPixels);
      source.points.push_back({2.5L * kRingPixels * t * std::cos(t), kRingPixels * t * std::sin(t)});
    }
  }
  if (c.levelLines)
    plot->SetLevelObjective(FunctionObjective([](long double x, long double y) { return (x - 5) * (x - 5) + y * y; }),
                            "bowl");
  Find<QCheckBox>("cbShowPoints")->setChecked(c.showPoints);
  plot->DrawGraph(true);
  if (c.levelLines) {
    veltrane::testing::WaitForLevelLines(*plot);
    ASSERT_NE(plot->PictureLevelLines(), nullptr);
  }
  const QByteArray svg = Svg(), plain = PictureToPlainSvg(*plot, QStringLiteral("Optimor"));
  ASSERT_TRUE(ParseSvg(svg).wellFormed);
  const QSize size = plot->Picture().size();
  const QImage drawn = Rendered(svg, size), reference = Rendered(plain, size);
  int differing = 0;
  for (int y = 0; y < size.height(); ++y)
    for (int x = 0; x < size.width(); ++x)
      if (drawn.pixel(x, y) != reference.pixel(x, y) && differing++ < 5)
        ADD_FAILURE() << "at " << x << "," << y << ": " << std::hex << drawn.pixel(x, y) << " against "
                      << reference.pixel(x, y);
  EXPECT_EQ(differing, 0);
  EXPECT_LT(svg.size(), plain.size());
  // Every marker drawn (a point on the pixel of the one before gets none)
  // as a use of its shape; on the dense spiral the squares that later ones
  // paint over whole are left out, the circles, which blend, never.
  const std::vector<QPoint> pixels = PointPixels();
  qsizetype markers = 0;
  for (std::size_t i = 0; i < pixels.size(); ++i) markers += i == 0 || pixels[i] != pixels[i - 1] ? 1 : 0;
  if (c.dense && !c.bigPoints) {
    EXPECT_LE(DrawnMarkers(svg), markers);
  } else {
    EXPECT_EQ(DrawnMarkers(svg), c.showPoints ? markers : 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Styles, SvgFormTest,
                         ::testing::Values(SvgFormCase{"PathOnly", false, false, false, false},
                                           SvgFormCase{"Squares", true, false, false, false},
                                           SvgFormCase{"Circles", true, true, false, false},
                                           SvgFormCase{"DenseSquares", true, false, true, false},
                                           SvgFormCase{"DenseCircles", true, true, true, false},
                                           SvgFormCase{"LevelLines", true, false, false, true}),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST_F(PlotPictureTest, SavesThePngAsShownAndTheSvgUnderTheirNames) {
  plot->DrawGraph(true);
  const QString png = folder.filePath("a.png"), svg = folder.filePath("b.SVG");
  dialogs.saveAnswers = {png, svg};
  SavePicture(window.get(), *plot, plot->Config().picture);
  SavePicture(window.get(), *plot, plot->Config().picture);
  ASSERT_EQ(dialogs.saveRequests.size(), 2u);
  const ui::FileDialogRequest& request = dialogs.saveRequests.front();
  EXPECT_TRUE(request.initialName.contains(QRegularExpression("^graph_\\d{6}-\\d{6}$")))
      << request.initialName.toStdString();
  EXPECT_TRUE(request.filter.startsWith(QStringLiteral("Рисунок PNG (*.png)|*.png|"))) << request.filter.toStdString();
  EXPECT_EQ(request.defaultSuffix, QStringLiteral("png"));
  EXPECT_TRUE(request.suffixFollowsFilter);
  EXPECT_EQ(QImage(png).convertToFormat(QImage::Format_RGB32), plot->Picture());
  QFile saved(svg);
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  EXPECT_EQ(saved.readAll(), Svg());
  EXPECT_TRUE(dialogs.messages.empty());
  // Cancelled: nothing more.
  SavePicture(window.get(), *plot, plot->Config().picture);
  EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), 2);
}

// Names as long as the file system allows, in either form.
TEST_F(PlotPictureTest, ANameOfTheFileSystemsLongestIsSaved) {
  plot->DrawGraph(true);
  const QString png = folder.filePath(QString(251, 'n') + ".png"), svg = folder.filePath(QString(251, 'n') + ".svg");
  dialogs.saveAnswers = {png, svg};
  SavePicture(window.get(), *plot, plot->Config().picture);
  SavePicture(window.get(), *plot, plot->Config().picture);
  EXPECT_TRUE(dialogs.messages.empty());
  EXPECT_EQ(QImage(png).convertToFormat(QImage::Format_RGB32), plot->Picture());
  EXPECT_TRUE(QSvgRenderer(svg).isValid());
  EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 2) << "no temporary file is left";
}

struct FailedSave {
  const char* name;
  const char* target;  // under the test's folder
  const char* reason;  // in the report
};

class FailedSaveTest : public PlotPictureTest, public ::testing::WithParamInterface<FailedSave> {};

TEST_P(FailedSaveTest, IsReportedAndLeavesNoFile) {
  ASSERT_TRUE(QDir(folder.path()).mkdir("folder.png"));
  ASSERT_TRUE(QFile(folder.filePath("old.png")).open(QIODevice::WriteOnly));
  plot->DrawGraph(true);
  const QStringList before = QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
  const QString target = folder.filePath(QString::fromLatin1(GetParam().target));
  dialogs.saveAnswers = {target};
  QWidget* owner = window.get();
  // As the menus run it: guarded, the failure to the error report.
  ui::Guarded(owner, [&] { SavePicture(owner, *plot, plot->Config().picture); });
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].icon, ui::MessageIcon::Error);
  EXPECT_TRUE(dialogs.messages[0].text.contains(QString::fromLatin1(GetParam().reason)))
      << dialogs.messages[0].text.toStdString();
  EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), before);
  EXPECT_EQ(QFileInfo(target).isFile(), false);
  // The plot goes on as before.
  EXPECT_TRUE(plot->HasPicture());
}

INSTANTIATE_TEST_SUITE_P(Targets, FailedSaveTest,
                         ::testing::Values(FailedSave{"MissingFolder", "missing/graph.png", "graph.png"},
                                           FailedSave{"TargetIsAFolder", "folder.png", "folder.png"},
                                           FailedSave{"SvgIntoMissingFolder", "missing/graph.svg", "graph.svg"}),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST_F(PlotPictureTest, CopiesThePictureAsShown) {
  plot->DrawGraph(true);
  CopyPicture(*plot);
  EXPECT_EQ(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32), plot->Picture());
}

TEST_F(PlotPictureTest, WithoutAPictureThereIsNothingToSaveOrCopy) {
  EXPECT_FALSE(plot->HasPicture());
  QMenu* menu = ShowPictureMenu(window.get(), *plot, plot->Config().picture, QPoint(10, 10));
  for (const char* name : {"pmSaveGraph", "pmCopyGraph"}) {
    auto* item = menu->findChild<QAction*>(QString::fromLatin1(name));
    ASSERT_NE(item, nullptr) << name;
    EXPECT_FALSE(item->isEnabled()) << name;
  }
  menu->close();
  dialogs.saveAnswers = {folder.filePath("a.png")};
  SavePicture(window.get(), *plot, plot->Config().picture);
  EXPECT_TRUE(dialogs.saveRequests.empty());
  // A run in progress: its picture is not the data.
  plot->DrawGraph(true);
  running = true;
  EXPECT_FALSE(plot->HasPicture());
  SavePicture(window.get(), *plot, plot->Config().picture);
  EXPECT_TRUE(dialogs.saveRequests.empty());
}

// The right button zooms into a band; a right click that zooms nothing
// opens the picture's menu.
TEST_F(PlotPictureTest, ARightClickOpensThePicturesMenuAndABandStillZooms) {
  plot->DrawGraph(true);
  auto openMenus = [this] {
    int shown = 0;
    for (QMenu* menu : plot->findChildren<QMenu*>(QStringLiteral("pmGraph"))) {
      shown += menu->isVisible() ? 1 : 0;
      menu->close();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return shown;
  };
  plot->imgGraphMouseDown(Qt::RightButton, 200, 100);
  plot->imgGraphMouseUp(Qt::RightButton, 200, 100);
  EXPECT_EQ(openMenus(), 1);
  const QStringList bounds = Bounds();
  plot->imgGraphMouseDown(Qt::RightButton, 200, 100);
  plot->imgGraphMouseMove(Qt::RightButton, 300, 180);
  plot->imgGraphMouseUp(Qt::RightButton, 300, 180);
  EXPECT_EQ(openMenus(), 0);
  EXPECT_NE(Bounds(), bounds) << "zoomed";
  // A left click opens nothing.
  plot->imgGraphMouseDown(Qt::LeftButton, 200, 100);
  plot->imgGraphMouseUp(Qt::LeftButton, 200, 100);
  EXPECT_EQ(openMenus(), 0);
}

TEST_F(PlotPictureTest, AStalePictureIsDrawnAgainOrNotSaved) {
  plot->DrawGraph(true);
  // Bounds typed but not drawn yet: drawn before the save, as a press does.
  TypeBounds("0", "5", "0", "1");
  ASSERT_TRUE(plotStale);
  dialogs.saveAnswers = {folder.filePath("typed.png")};
  SavePicture(window.get(), *plot, plot->Config().picture);
  EXPECT_FALSE(plotStale);
  EXPECT_EQ(Bounds(), QStringList({"0", "5", "0", "1"}));
  EXPECT_EQ(QImage(folder.filePath("typed.png")).convertToFormat(QImage::Format_RGB32), plot->Picture());
  // A picture that cannot be drawn again (the draw button off, as after a
  // failed run) is not saved, and the user is told why.
  plotStale = true;
  Find<QToolButton>("sbDrawGraph")->setEnabled(false);
  dialogs.saveAnswers = {folder.filePath("stale.png")};
  SavePicture(window.get(), *plot, plot->Config().picture);
  EXPECT_EQ(dialogs.saveRequests.size(), 1u);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, plot->Config().picture.staleMessage);
  EXPECT_FALSE(QFileInfo::exists(folder.filePath("stale.png")));
}

}  // namespace
}  // namespace veltrane::plot::testing
