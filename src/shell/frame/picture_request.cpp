// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/frame/picture_request.h"

#include <QStringList>

namespace veltrane::frame {
namespace {

// Turns the values of the picture options into fields of a PictureRequest and writes the usage
// text for those options. Each reader checks its value first and changes the request only once the
// value is good; it returns nothing on success and otherwise the finished message for the caller
// to print. The readers do not depend on each other, so the options may come in any order. Usage
// text and messages use the same page names and size bounds that the readers check against.
QStringList PageNames(std::span<const PicturePageName> pages) {
  QStringList names;
  for (const PicturePageName& page : pages) names << QString::fromLatin1(page.name);
  return names;
}

// A whole number of at most five digits, nothing else around it.
std::optional<int> PixelCount(const QString& text) {
  if (text.isEmpty() || text.size() > 5) return std::nullopt;
  for (const QChar c : text)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
  // Cannot overflow, as five digits give at most 99999. The digit test has already refused the
  // signs and spaces that toInt would accept; leading zeros pass, so 00200 is 200.
  return text.toInt();
}

}  // namespace

std::optional<QString> ReadPictureFile(const QString& value, PictureRequest& request) {
  // Only the ending is looked at, so Plot.SVG counts as svg. An empty value has neither ending and
  // is refused.
  const bool svg = value.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive);
  if (!svg && !value.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive))
    return QStringLiteral("--picture: '%1' does not end in .png or .svg").arg(value);
  request.file = value;
  request.svg = svg;
  return std::nullopt;
}

std::optional<QString> ReadPicturePage(const QString& value, std::span<const PicturePageName> pages,
                                       PictureRequest& request) {
  const QStringList names = PageNames(pages);
  // The match is exact, case included, and the position found is the page's index in the program's
  // own list.
  const qsizetype page = names.indexOf(value);
  if (page < 0) return QStringLiteral("--page: '%1' is not one of %2").arg(value, names.join(QStringLiteral(", ")));
  request.page = static_cast<int>(page);
  return std::nullopt;
}

std::optional<QString> ReadPicturePageSize(const QString& value, PictureRequest& request) {
  // 800x600 gives two parts; 800, 800X600 and 800x600x2 do not, and both sides then stay without a
  // value.
  const QStringList parts = value.split(QLatin1Char('x'));
  const std::optional<int> width = parts.size() == 2 ? PixelCount(parts[0]) : std::nullopt;
  const std::optional<int> height = parts.size() == 2 ? PixelCount(parts[1]) : std::nullopt;
  // A side that could not be read becomes 0, which is below the smallest page, so the range test
  // refuses it too.
  const QSize size(width.value_or(0), height.value_or(0));
  // Both sides are tested at once: 800x100 bounded to 200x150 gives 200x100, not the smallest
  // page, so it is refused; 4097x600 expanded to the largest gives 4097x4096 and is refused as
  // well.
  if (size.boundedTo(kSmallestPicturePage) != kSmallestPicturePage ||
      size.expandedTo(kLargestPicturePage) != kLargestPicturePage) {
    return QStringLiteral("--size: '%1' is not WxH with W from %2 to %3 and H from %4 to %5 pixels")
        .arg(value)
        .arg(kSmallestPicturePage.width())
        .arg(kLargestPicturePage.width())
        .arg(kSmallestPicturePage.height())
        .arg(kLargestPicturePage.height());
  }
  request.pageSize = size;
  return std::nullopt;
}

std::optional<QString> ReadPictureIteration(const QString& value, PictureRequest& request) {
  bool ok = false;
  const int k = value.toInt(&ok);
  // Empty text and numbers too large for an int leave ok false. The upper end is unknown before
  // the run, so WritePictureOfRun compares K with the last iteration.
  if (!ok || k < 0) return QStringLiteral("--iteration: '%1' is not an iteration number from 0").arg(value);
  request.iteration = k;
  return std::nullopt;
}

QString PictureUsageLine(const QString& command, const QString& fileHint, std::span<const PicturePageName> pages) {
  const QString page =
      pages.size() > 1 ? QStringLiteral(" [--page %1]").arg(PageNames(pages).join(QLatin1Char('|'))) : QString();
  // All three texts go in with one arg call, so a percent sign in one of them is not taken for a
  // place to fill.
  return QStringLiteral("  %1 --picture OUT.png|OUT.svg%2 [--size WxH] [--compare] [--iteration K] %3\n")
      .arg(command, page, fileHint);
}

QString PictureOptionsUsage(std::span<const PicturePageName> pages, int column) {
  // `column` is the width the option names are padded to; a longer name is not cut but pushes its
  // explanation to the right.
  QString usage = QStringLiteral("  %1run the file's task without a window and write the plot page's picture to OUT\n")
                      .arg(QStringLiteral("--picture OUT").leftJustified(column));
  if (pages.size() > 1) {
    QStringList others = PageNames(pages);
    // The first page is the default because PictureRequest::page starts at 0. The size test above
    // ensures that there is one to take.
    const QString first = others.takeFirst();
    usage += QStringLiteral("  %1the page: %2 (the default) or %3\n")
                 .arg(QStringLiteral("--page PAGE").leftJustified(column), first, others.join(QStringLiteral(" or ")));
  }
  usage += QStringLiteral("  %1the plot page's size in pixels, W %2..%3, H %4..%5 (default: as the window opens)\n")
               .arg(QStringLiteral("--size WxH").leftJustified(column))
               .arg(kSmallestPicturePage.width())
               .arg(kLargestPicturePage.width())
               .arg(kSmallestPicturePage.height())
               .arg(kLargestPicturePage.height());
  usage += QStringLiteral(
               "  %1run every method one after another, as the comparison of methods does, and draw all their "
               "paths\n")
               .arg(QStringLiteral("--compare").leftJustified(column));
  usage += QStringLiteral("  %1the trajectory up to iteration K, as the replay under the plot shows it\n")
               .arg(QStringLiteral("--iteration K").leftJustified(column));
  return usage;
}

}  // namespace veltrane::frame
