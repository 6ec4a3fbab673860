// SPDX-License-Identifier: GPL-3.0-or-later
// What --picture asks of a window program: the plot page to write, at what
// size, into which file. Each program names its plot pages; the options'
// values are read here, their order and company in program_arguments.h.
#pragma once

#include <QSize>
#include <QString>
#include <optional>
#include <span>

namespace veltrane::frame {

// A plot page as the command line names it.
struct PicturePageName {
  const char* name;     // "trajectory": the value of --page
  const char* absence;  // why a task may lack the page, for the message that says so; null: every task has it
};

struct PictureRequest {
  QString file;                   // OUT, as given
  bool svg = false;               // OUT ends in .svg (else in .png; either case)
  int page = 0;                   // the index of the page among the program's PicturePageNames
  std::optional<QSize> pageSize;  // the plot page's size; none: as the window opens
  bool compare = false;           // --compare: every method as a series, the picture with all their paths
  std::optional<int> iteration;   // --iteration K: the replay at K, the path up to it; none: the whole path
};

// The bounds of --size: the smallest page whose plot still has room for
// its grid and labels, and the largest that a picture's memory allows.
inline constexpr QSize kSmallestPicturePage{200, 150};
inline constexpr QSize kLargestPicturePage{4096, 4096};

// Each reads an option's value into `request`; what is wrong with it, if
// anything, is returned for the usage message.
std::optional<QString> ReadPictureFile(const QString& value, PictureRequest& request);
std::optional<QString> ReadPicturePage(const QString& value, std::span<const PicturePageName> pages,
                                       PictureRequest& request);
std::optional<QString> ReadPicturePageSize(const QString& value, PictureRequest& request);
std::optional<QString> ReadPictureIteration(const QString& value, PictureRequest& request);

// The usage's line of the picture and the explanations of its options, for
// `command`, its data file `fileHint` and its `pages`; --page only when
// there is a choice.
QString PictureUsageLine(const QString& command, const QString& fileHint, std::span<const PicturePageName> pages);
QString PictureOptionsUsage(std::span<const PicturePageName> pages, int column);

}  // namespace veltrane::frame
