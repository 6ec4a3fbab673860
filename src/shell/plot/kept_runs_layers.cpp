// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/plot/kept_runs_layers.h"

#include <QFontMetrics>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include "shell/core/numtext.h"

namespace veltrane::plot {
namespace {

// The legend's measures in pixels: its distance from the plot area's frame,
// its padding, a colour's sample line, the gap between columns.
constexpr int kLegendInset = 4;
constexpr int kLegendPadding = 3;
constexpr int kSampleWidth = 16;
constexpr int kColumnGap = 6;
// At most this many points of each path are counted to choose the corner.
constexpr int kCornerSamples = 4096;

// The plot area inside the frame, as DrawFrame draws it.
QRect PlotArea(const PlotAxes& axes) {
  const int left = GraphXClamped(axes, axes.minX), right = GraphXClamped(axes, axes.maxX);
  const int top = GraphYClamped(axes, axes.maxY), bottom = GraphYClamped(axes, axes.minY);
  return QRect(QPoint(left, top), QPoint(right, bottom));
}

// How many of the source's points (sampled) fall into `box`.
int PointsIn(const QRect& box, const PlotAxes& axes, const TrajectorySource& source) {
  const int count = source.PointCount();
  const int stride = std::max(1, count / kCornerSamples);
  int inside = 0;
  for (int i = 0; i < count; i += stride) {
    const std::optional<std::int64_t> x = GraphX(axes, source.Horizontal(i));
    const std::optional<std::int64_t> y = GraphY(axes, source.Vertical(i));
    if (x && y && box.contains(ClampPixel(*x), ClampPixel(*y))) ++inside;
  }
  return inside;
}

// Each pixel row of the box, so that a label's box anywhere over it meets
// a pixel that is not white.
void FillRows(PlotCanvas& canvas, const QRect& box) {
  canvas.SetPen(kBlack);
  for (int y = box.top(); y <= box.bottom(); ++y) {
    canvas.MoveTo(box.left(), y);
    canvas.LineTo(box.right() + 1, y);
  }
}

QRect NoticeBox(const PlotCanvas& canvas, const KeptRunsTexts& texts) {
  return QRect(texts.noticeAt, QSize(canvas.TextWidth(texts.newTask), canvas.TextHeight()));
}

}  // namespace

std::vector<compare::PathPoint> KeepPath(const TrajectorySource& source) {
  std::vector<compare::PathPoint> path;
  path.reserve(static_cast<std::size_t>(std::max(0, source.PointCount())));
  for (int i = 0; i < source.PointCount(); ++i) {
    const compare::PathPoint point{compare::PathCoordinate(source.Horizontal(i)),
                                   compare::PathCoordinate(source.Vertical(i))};
    if (!std::isfinite(point.x) || !std::isfinite(point.y)) break;
    path.push_back(point);
  }
  return path;
}

ShownPoints::ShownPoints(const TrajectorySource& current, const compare::KeptRuns* runs)
    : current_(current), runs_(runs) {}

int ShownPoints::PointCount() const {
  int count = current_.PointCount();
  if (runs_ == nullptr) return count;
  for (std::size_t i = 0; i + 1 < runs_->Count(); ++i) count += static_cast<int>(runs_->Path(i).size());
  return count;
}

const compare::PathPoint& ShownPoints::Kept(int index) const {
  std::size_t at = static_cast<std::size_t>(index - current_.PointCount());
  std::size_t run = 0;
  while (at >= runs_->Path(run).size()) at -= runs_->Path(run++).size();
  return runs_->Path(run)[at];
}

long double ShownPoints::Horizontal(int index) const {
  return index < current_.PointCount() ? current_.Horizontal(index) : Kept(index).x;
}

long double ShownPoints::Vertical(int index) const {
  return index < current_.PointCount() ? current_.Vertical(index) : Kept(index).y;
}

QRgb KeptRunColour(const compare::KeptRuns& runs, std::size_t index) {
  if (index + 1 == runs.Count()) return kRed;
  return kKeptRunColours[runs.Serial(index) % kKeptRunColours.size()];
}

// The earlier paths.

std::size_t EarlierPathsLayer::EarlierCount() const {
  return runs_ == nullptr || runs_->Empty() ? 0 : runs_->Count() - 1;
}

void EarlierPathsLayer::Draw(PlotCanvas& canvas, const PictureFrame& frame, DrawingPass& pass) {
  drawnPoints_.clear();
  drawnStyle_ = style_();
  drawnStyle_.showNumbers = false;
  int sinceEvents = 0;
  for (std::size_t run = 0; run < EarlierCount(); ++run) {
    const KeptPathSource path(runs_->Path(run));
    const QRgb colour = KeptRunColour(*runs_, run);
    drawnPoints_.push_back(
        TrajectoryPass(canvas, frame.axes, path, path.PointCount(), drawnStyle_, {colour, colour}, [&](int) {
          if (pass.StopRequested()) return false;
          if (++sinceEvents > kPointsPerEventPass) {
            pass.LetEventsRun();
            sinceEvents = 0;
          }
          return true;
        }));
    if (pass.StopRequested()) return;
  }
}

void EarlierPathsLayer::Redraw(PlotCanvas& canvas, const PictureFrame& frame) const {
  // The runs as far as the last drawing went (none that have gone since).
  for (std::size_t run = 0; run < std::min(drawnPoints_.size(), EarlierCount()); ++run) {
    const KeptPathSource path(runs_->Path(run));
    const QRgb colour = KeptRunColour(*runs_, run);
    TrajectoryPass(canvas, frame.axes, path, std::min(drawnPoints_[run], path.PointCount()), drawnStyle_,
                   {colour, colour}, [](int) { return true; });
  }
}

void EarlierPathsLayer::Cover(PlotCanvas& canvas, const PictureFrame& frame) const {
  PathStyle style = style_();
  style.showNumbers = false;
  for (std::size_t run = 0; run < EarlierCount(); ++run) {
    const QRgb colour = KeptRunColour(*runs_, run);
    CoverPath(canvas, frame.axes, KeptPathSource(runs_->Path(run)), style, {colour, colour});
  }
}

// The legend.

struct LegendLayer::Layout {
  QRect box;  // the outline; empty: no legend
  int rowHeight = 0;
  std::size_t firstRun = 0;  // the oldest run shown: the newest ones that fit
  int captionLeft = 0;
  // The right edges of the number columns: iterations, evaluations, value.
  std::array<int, 3> columnRight{};
  std::vector<QString> captions;                // elided to the room there is
  std::vector<std::array<QString, 3>> numbers;  // each shown run's
};

LegendLayer::Layout LegendLayer::Arrange(const PlotCanvas& canvas, const PictureFrame& frame) const {
  Layout layout;
  if (runs_ == nullptr || runs_->Empty()) return layout;
  const compare::ComparisonTable& table = runs_->Table();
  const QRect area = PlotArea(frame.axes).adjusted(kLegendInset, kLegendInset, -kLegendInset, -kLegendInset);
  layout.rowHeight = canvas.TextHeight();
  // 1. The rows that fit under the heads, the newest kept.
  const int rowsRoom = (area.height() - 2 * kLegendPadding) / std::max(1, layout.rowHeight) - 1;
  if (rowsRoom < 1) return layout;
  const std::size_t shown = std::min(runs_->Count(), static_cast<std::size_t>(rowsRoom));
  layout.firstRun = runs_->Count() - shown;
  // 2. The columns' texts and widths.
  const std::array<QString, 3> heads = {texts_.iterations, texts_.evaluations, texts_.value};
  std::array<int, 3> widths{};
  for (std::size_t c = 0; c < heads.size(); ++c) widths[c] = canvas.TextWidth(heads[c]);
  int captionWidth = 0;
  for (std::size_t run = layout.firstRun; run < runs_->Count(); ++run) {
    const compare::ComparisonRow& row = table.rows[run];
    const std::array<QString, 3> numbers = {
        QString::number(row.work.iterations), QString::number(row.work.evaluations),
        row.value ? QString::fromStdString(FormatPattern(*row.value, table.numberFormat)) : QString()};
    for (std::size_t c = 0; c < numbers.size(); ++c) widths[c] = std::max(widths[c], canvas.TextWidth(numbers[c]));
    layout.numbers.push_back(numbers);
    layout.captions.push_back(QString::fromStdString(row.caption));
    captionWidth = std::max(captionWidth, canvas.TextWidth(layout.captions.back()));
  }
  // 3. The captions shortened where the area is narrower than the legend;
  // no legend where not even a shortened caption fits.
  int fixed = 2 * kLegendPadding + kSampleWidth + kColumnGap;
  for (const int width : widths) fixed += kColumnGap + width;
  const int ellipsis = canvas.TextWidth(QStringLiteral("…"));
  if (fixed + captionWidth > area.width()) {
    captionWidth = area.width() - fixed;
    if (captionWidth < ellipsis) return layout;
    for (QString& caption : layout.captions)
      caption = canvas.Metrics().elidedText(caption, Qt::ElideRight, captionWidth);
  }
  const QSize size(fixed + captionWidth, 2 * kLegendPadding + layout.rowHeight * static_cast<int>(shown + 1));
  // 4. The corner that hides the fewest points: top right, top left, bottom
  // right, bottom left, the first of equals.
  const std::array<QPoint, 4> corners = {QPoint(area.right() + 1 - size.width(), area.top()), area.topLeft(),
                                         QPoint(area.right() + 1 - size.width(), area.bottom() + 1 - size.height()),
                                         QPoint(area.left(), area.bottom() + 1 - size.height())};
  int fewest = -1;
  for (const QPoint& corner : corners) {
    const QRect box(corner, size);
    int hidden = PointsIn(box, frame.axes, current_);
    for (std::size_t run = 0; run + 1 < runs_->Count(); ++run)
      hidden += PointsIn(box, frame.axes, KeptPathSource(runs_->Path(run)));
    if (fewest < 0 || hidden < fewest) {
      fewest = hidden;
      layout.box = box;
    }
  }
  // 5. The columns from the left.
  layout.captionLeft = layout.box.left() + kLegendPadding + kSampleWidth + kColumnGap;
  int right = layout.captionLeft + captionWidth;
  for (std::size_t c = 0; c < widths.size(); ++c) layout.columnRight[c] = right += kColumnGap + widths[c];
  return layout;
}

QRect LegendLayer::LegendBox(const PlotCanvas& canvas, const PictureFrame& frame) const {
  return Arrange(canvas, frame).box;
}

void LegendLayer::Redraw(PlotCanvas& canvas, const PictureFrame& frame) const {
  if (runs_ == nullptr || runs_->Empty()) return;
  // Over every path of the vector picture too.
  canvas.EndPath();
  if (runs_->Restarted()) canvas.TextOut(texts_.noticeAt.x(), texts_.noticeAt.y(), texts_.newTask, kMaroon);
  const Layout layout = Arrange(canvas, frame);
  if (layout.box.isEmpty()) return;
  const QRect& box = layout.box;
  canvas.SetPen(kTeal);
  canvas.Rectangle(box.left(), box.top(), box.right() + 1, box.bottom() + 1);
  const std::array<QString, 3> heads = {texts_.iterations, texts_.evaluations, texts_.value};
  auto numbersAt = [&](int y, const std::array<QString, 3>& texts) {
    for (std::size_t c = 0; c < texts.size(); ++c)
      canvas.TextOut(layout.columnRight[c] - canvas.TextWidth(texts[c]), y, texts[c]);
  };
  int y = box.top() + kLegendPadding;
  numbersAt(y, heads);
  for (std::size_t shown = 0; shown < layout.captions.size(); ++shown) {
    y += layout.rowHeight;
    const std::size_t run = layout.firstRun + shown;
    // The colour's sample, two pixels thick; none for an earlier run that
    // keeps no path (an error ended it), which the picture does not show.
    const int sampleLeft = box.left() + kLegendPadding, middle = y + layout.rowHeight / 2;
    canvas.SetPen(KeptRunColour(*runs_, run));
    const bool drawn = run + 1 == runs_->Count() || !runs_->Path(run).empty();
    for (const int row : {middle - 1, middle}) {
      if (!drawn) break;
      canvas.MoveTo(sampleLeft, row);
      canvas.LineTo(sampleLeft + kSampleWidth, row);
    }
    canvas.EndPath();
    canvas.TextOut(layout.captionLeft, y, layout.captions[shown]);
    numbersAt(y, layout.numbers[shown]);
  }
}

void LegendLayer::Cover(PlotCanvas& canvas, const PictureFrame& frame) const {
  if (runs_ == nullptr || runs_->Empty()) return;
  if (runs_->Restarted()) FillRows(canvas, NoticeBox(canvas, texts_));
  const QRect box = LegendBox(canvas, frame);
  if (!box.isEmpty()) FillRows(canvas, box);
}

}  // namespace veltrane::plot
