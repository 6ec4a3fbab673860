// SPDX-License-Identifier: GPL-3.0-or-later
// An SVG picture as the tests read it: its polylines and texts with their
// colours (parsed as XML), and its rendering by Qt's SVG renderer.
#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPointF>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QSvgRenderer>
#include <QXmlStreamReader>
#include <algorithm>
#include <vector>

namespace veltrane::testing {

struct SvgPolyline {
  QString stroke;
  std::vector<QPointF> vertices;
};

struct SvgText {
  QString fill;
  QString text;
};

// The SVG's polylines (polyline elements, and paths of straight segments)
// and texts with the colours of the groups around them (Qt's generator puts
// the pen and brush on a group).
struct SvgContent {
  std::vector<SvgPolyline> polylines;
  std::vector<SvgText> texts;
  bool wellFormed = false;

  std::vector<const SvgPolyline*> Stroked(QRgb colour) const {
    std::vector<const SvgPolyline*> found;
    const QString name = QColor::fromRgb(colour).name();
    for (const SvgPolyline& p : polylines)
      if (p.stroke == name) found.push_back(&p);
    return found;
  }
};

// The vertices of a path's data of moves and straight segments (M, L, m,
// l; pairs after a command repeat it, a move's as lines).
inline std::vector<QPointF> PathVertices(const QString& data) {
  std::vector<QPointF> vertices;
  QPointF at;
  QChar command;
  std::vector<double> numbers;
  auto takePairs = [&] {
    for (std::size_t k = 0; k + 1 < numbers.size(); k += 2) {
      const QPointF p(numbers[k], numbers[k + 1]);
      at = command.isLower() ? at + p : p;
      vertices.push_back(at);
    }
    numbers.clear();
  };
  QString number;
  auto takeNumber = [&] {
    if (!number.isEmpty()) numbers.push_back(number.toDouble());
    number.clear();
  };
  for (const QChar c : data) {
    if (c.isLetter()) {
      takeNumber();
      takePairs();
      command = c;
    } else if (c == ' ' || c == ',' || (c == '-' && !number.isEmpty())) {
      takeNumber();
      if (c == '-') number = c;
    } else {
      number += c;
    }
  }
  takeNumber();
  takePairs();
  return vertices;
}

inline SvgContent ParseSvg(const QByteArray& svg) {
  SvgContent content;
  QXmlStreamReader xml(svg);
  std::vector<QString> strokes{QString()}, fills{QString()};
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isStartElement()) {
      const QXmlStreamAttributes a = xml.attributes();
      strokes.push_back(a.hasAttribute("stroke") ? a.value("stroke").toString() : strokes.back());
      fills.push_back(a.hasAttribute("fill") ? a.value("fill").toString() : fills.back());
      if (xml.name() == QLatin1String("polyline")) {
        SvgPolyline polyline{strokes.back(), {}};
        const QStringList points = a.value("points").toString().split(' ', Qt::SkipEmptyParts);
        for (const QString& point : points) {
          const QStringList xy = point.split(',');
          if (xy.size() == 2) polyline.vertices.emplace_back(xy[0].toDouble(), xy[1].toDouble());
        }
        content.polylines.push_back(std::move(polyline));
      } else if (xml.name() == QLatin1String("path")) {
        content.polylines.push_back({strokes.back(), PathVertices(a.value("d").toString())});
      } else if (xml.name() == QLatin1String("text")) {
        content.texts.push_back({fills.back(), xml.readElementText().trimmed()});
        strokes.pop_back();
        fills.pop_back();
      }
    } else if (xml.isEndElement()) {
      strokes.pop_back();
      fills.pop_back();
    }
  }
  content.wellFormed = !xml.hasError();
  return content;
}

// The SVG drawn by Qt's renderer onto white, at the picture's size.
inline QImage Rendered(const QByteArray& svg, QSize size) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(Qt::white);
  QSvgRenderer renderer(svg);
  EXPECT_TRUE(renderer.isValid());
  QPainter painter(&image);
  renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
  return image;
}

// A pixel within one of (x, y), itself included, passes `test`.
inline bool AnyNear(const QImage& image, int x, int y, bool (*test)(QRgb)) {
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx)
      if (image.valid(x + dx, y + dy) && test(image.pixel(x + dx, y + dy))) return true;
  return false;
}

// A pixel of a line drawn smoothly in a colour of one full channel (0 red,
// 1 green, 2 blue): that channel high and well above the others, whatever
// white or other lines it is blended with.
inline bool Tinted(QRgb c, int channel) {
  const int channels[3] = {qRed(c), qGreen(c), qBlue(c)};
  const int others = std::max(channels[(channel + 1) % 3], channels[(channel + 2) % 3]);
  return channels[channel] >= 160 && channels[channel] - others >= 100;
}

}  // namespace veltrane::testing
