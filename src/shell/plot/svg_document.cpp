// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/plot/svg_document.h"

#include <QColor>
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

QByteArray SvgMarkerPart(const std::vector<SvgMarker>& markers, SvgDocument& document) {
  // Each shape is defined at its first use.
  QByteArray out;
  out.reserve(static_cast<qsizetype>(markers.size()) * 36 + 256);
  std::map<std::tuple<bool, QRgb, int, int>, int> ids;
  for (const SvgMarker& m : markers) {
    const int w = m.right - m.left - 1, h = m.bottom - m.top - 1;
    const auto key = std::make_tuple(m.circle, m.colour, m.circle ? 0 : w, m.circle ? 0 : h);
    auto [it, added] = ids.try_emplace(key, 0);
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
    out.append("<use xlink:href=\"#m");
    Append(out, it->second);
    out.append("\" x=\"");
    Append(out, m.left);
    out.append("\" y=\"");
    Append(out, m.top);
    out.append("\"/>");
  }
  out.append('\n');
  return out;
}

}  // namespace detail
}  // namespace veltrane::plot
