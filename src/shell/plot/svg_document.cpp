// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/plot/svg_document.h"

#include <QColor>
#include <QHash>
#include <QRect>
#include <algorithm>
#include <charconv>
#include <map>
#include <tuple>

namespace veltrane::plot {
namespace {

// What no text of a picture holds: a picture's texts are numbers, names
// and captions.
constexpr char kPlaceholder[] = "svg-part-";

void Append(QByteArray& out, int value) {
  char digits[16];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  out.append(digits, end - digits);
}

// value + 0.5, the centre of pixel `value`.
void AppendCentre(QByteArray& out, int value) {
  if (value < 0) {
    out.append('-');
    Append(out, -(value + 1));
  } else {
    Append(out, value);
  }
  out.append(".5");
}

// The pen of the vector canvas: one pixel, round caps and joins.
void AppendStroke(QByteArray& out, QRgb colour) {
  out.append(" stroke=\"").append(QColor::fromRgb(colour).name().toLatin1()).append("\" stroke-width=\"1\"");
  out.append(" stroke-linecap=\"round\" stroke-linejoin=\"round\"");
}

// A use of definition `id` at (x, y), the offsets left out where zero.
void AppendUse(QByteArray& out, int id, int x, int y) {
  out.append("<use xlink:href=\"#m");
  Append(out, id);
  out.append('"');
  if (x != 0) {
    out.append(" x=\"");
    Append(out, x);
    out.append('"');
  }
  if (y != 0) {
    out.append(" y=\"");
    Append(out, y);
    out.append('"');
  }
  out.append("/>");
}

}  // namespace

QString SvgDocument::Hold(QByteArray part) {
  parts_.push_back(std::move(part));
  return QString::fromLatin1(kPlaceholder) + QString::number(parts_.size() - 1);
}

QByteArray SvgDocument::Splice(const QByteArray& generated) const {
  if (parts_.empty()) return generated;
  QByteArray out;
  qsizetype size = generated.size();
  for (const QByteArray& part : parts_) size += part.size();
  out.reserve(size);
  qsizetype from = 0;
  for (std::size_t n = 0; n < parts_.size(); ++n) {
    const QByteArray text = QByteArray(">") + kPlaceholder + QByteArray::number(static_cast<qulonglong>(n)) + "</text>";
    const qsizetype at = generated.indexOf(text, from);
    const qsizetype start = at < 0 ? -1 : generated.lastIndexOf("<text", at);
    if (start < from) continue;  // the generator left it out: so is its part
    out.append(generated.constData() + from, start - from);
    out.append(parts_[n]);
    from = at + text.size();
  }
  out.append(generated.constData() + from, generated.size() - from);
  return out;
}

namespace detail {

QByteArray SvgPathPart(QRgb colour, const std::vector<int>& xs, const std::vector<int>& ys) {
  QByteArray out;
  if (xs.size() < 2) return out;
  // A step is a few characters; the whole path at most 24 a vertex.
  out.reserve(static_cast<qsizetype>(xs.size()) * 6 + 160);
  out.append("<path fill=\"none\"");
  AppendStroke(out, colour);
  out.append(" d=\"M");
  AppendCentre(out, xs[0]);
  out.append(' ');
  AppendCentre(out, ys[0]);
  out.append('l');
  bool first = true;
  for (std::size_t v = 1; v < xs.size(); ++v) {
    // A minus sign parts two numbers already.
    for (const int step : {xs[v] - xs[v - 1], ys[v] - ys[v - 1]}) {
      if (!first && step >= 0) out.append(' ');
      Append(out, step);
      first = false;
    }
  }
  out.append("\"/>\n");
  return out;
}

std::vector<bool> HiddenMarkers(const std::vector<SvgMarker>& markers) {
  std::vector<bool> hidden(markers.size(), false);
  if (markers.empty()) return hidden;
  // The pixels a marker may change at all. A circle's outline is made of
  // curves whose approximation may reach a hair beyond its 5 pixels: one
  // pixel more on each side.
  const auto reach = [](const SvgMarker& m) {
    return m.circle ? QRect(QPoint(m.left - 3, m.top - 3), QPoint(m.left + 3, m.top + 3))
                    : QRect(QPoint(m.left, m.top), QPoint(m.right - 1, m.bottom - 1));
  };
  QRect area;
  for (const SvgMarker& m : markers) area |= reach(m);
  // A picture's markers lie about its pixels; far beyond them every one is
  // kept rather than a huge map made.
  constexpr long long kMostPixels = 1LL << 26;
  if (static_cast<long long>(area.width()) * area.height() > kMostPixels) return hidden;
  // 1. From the last marker back, `painted` holds the pixels a later marker
  //    paints whole and opaque, whatever was there before.
  // 2. A marker all of whose pixels are painted so is hidden.
  // 3. Else its own whole pixels join them: a rectangle's inside (white) and
  //    edges (its colour) but not its four round corners, which blend. A
  //    circle blends nearly everywhere and adds none.
  std::vector<unsigned char> painted(static_cast<std::size_t>(area.width()) * area.height(), 0);
  const auto at = [&](int x, int y) {
    return static_cast<std::size_t>(y - area.top()) * area.width() + static_cast<std::size_t>(x - area.left());
  };
  for (std::size_t n = markers.size(); n-- > 0;) {
    const SvgMarker& m = markers[n];
    const QRect r = reach(m);
    bool covered = true;
    for (int y = r.top(); covered && y <= r.bottom(); ++y)
      for (int x = r.left(); covered && x <= r.right(); ++x) covered = painted[at(x, y)] != 0;
    if (covered) {
      hidden[n] = true;
      continue;
    }
    if (m.circle || r.width() < 3 || r.height() < 3) continue;
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x) {
        const bool corner = (x == r.left() || x == r.right()) && (y == r.top() || y == r.bottom());
        if (!corner) painted[at(x, y)] = 1;
      }
  }
  return hidden;
}

QByteArray SvgMarkerPart(const std::vector<SvgMarker>& markers, SvgDocument& document, int wordMarkers) {
  QByteArray out;
  out.reserve(static_cast<qsizetype>(markers.size()) * 16 + 256);
  // Each shape is defined before its first use, each word at its first use.
  std::map<std::tuple<bool, QRgb, int, int>, int> shapes;
  const auto shapeOf = [&](const SvgMarker& m) {
    const int w = m.right - m.left - 1, h = m.bottom - m.top - 1;
    auto [it, added] = shapes.try_emplace(std::make_tuple(m.circle, m.colour, m.circle ? 0 : w, m.circle ? 0 : h), 0);
    if (added) {
      it->second = document.NextShapeId();
      out.append("<defs>");
      if (m.circle) {
        out.append("<circle id=\"m");
        Append(out, it->second);
        out.append("\" cx=\".5\" cy=\".5\" r=\"2\"");
      } else {
        // The outline through the centres of its edge pixels.
        out.append("<rect id=\"m");
        Append(out, it->second);
        out.append("\" x=\".5\" y=\".5\" width=\"");
        Append(out, w);
        out.append("\" height=\"");
        Append(out, h);
        out.append('"');
      }
      out.append(" fill=\"#ffffff\"");
      AppendStroke(out, m.colour);
      out.append("/></defs>\n");
    }
    return it->second;
  };
  const std::vector<bool> hidden = HiddenMarkers(markers);
  std::vector<std::size_t> kept;
  kept.reserve(markers.size());
  for (std::size_t n = 0; n < markers.size(); ++n)
    if (!hidden[n]) kept.push_back(n);
  // A word is a run of markers placed about its first one: each next marker
  // a use inside it, whose offset adds to the word's own in whole pixels, so
  // that every marker is drawn under the very transform it would have alone.
  // 1. Each run's word, and how often each word comes.
  // 2. A word that comes more than once is defined at its first use and
  //    each of its runs drawn as one use of it; the markers of a run whose
  //    word comes once are each their own use, no longer than without words.
  const std::size_t length = static_cast<std::size_t>(std::max(wordMarkers, 1));
  const auto runMarkers = [&](std::size_t run) {
    return std::pair(run * length, std::min(run * length + length, kept.size()));
  };
  std::vector<QByteArray> runs((kept.size() + length - 1) / length);
  QHash<QByteArray, int> comes;
  QByteArray word;  // written here, then copied at its size
  for (std::size_t run = 0; run < runs.size(); ++run) {
    const auto [from, to] = runMarkers(run);
    const SvgMarker& first = markers[kept[from]];
    word.resize(0);
    for (std::size_t k = from; k < to; ++k) {
      const SvgMarker& m = markers[kept[k]];
      AppendUse(word, shapeOf(m), m.left - first.left, m.top - first.top);
    }
    runs[run] = QByteArray(word.constData(), word.size());
    ++comes[runs[run]];
  }
  QHash<QByteArray, int> words;
  for (std::size_t run = 0; run < runs.size(); ++run) {
    const auto [from, to] = runMarkers(run);
    const SvgMarker& first = markers[kept[from]];
    if (to - from < 2 || comes.value(runs[run]) < 2) {
      for (std::size_t k = from; k < to; ++k) {
        const SvgMarker& m = markers[kept[k]];
        AppendUse(out, shapeOf(m), m.left, m.top);
      }
      continue;
    }
    auto it = words.find(runs[run]);
    if (it == words.end()) {
      it = words.insert(runs[run], document.NextShapeId());
      out.append("<defs><g id=\"m");
      Append(out, *it);
      out.append("\">").append(runs[run]).append("</g></defs>\n");
    }
    AppendUse(out, *it, first.left, first.top);
  }
  out.append('\n');
  return out;
}

}  // namespace detail
}  // namespace veltrane::plot
