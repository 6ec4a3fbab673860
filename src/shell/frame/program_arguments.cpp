// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/frame/program_arguments.h"

#include <QByteArray>
#include <QFile>
#include <cstdio>

#include "shell/core/numtext.h"
#include "shell/core/version.h"
#include "shell/frame/session_end.h"

namespace veltrane::frame {
namespace {

// Reads a window program's command line into ProgramArguments, or into an exit status when the
// program is to end at once. ReadProgramArguments answers --help and --version itself, then goes
// through the arguments once, leaving the picture options' values to the readers of
// picture_request.h. Which options may stand together is checked only after that loop, when all of
// them are known. A mistake goes through WrongUsage, which prints the reason and the usage on
// standard error. ApplyProgramArguments then acts on the arguments that were read.
constexpr int kSuccess = 0;
constexpr int kFailure = 1;
constexpr int kBadUsage = 2;
// Long enough for any check, short of an int's milliseconds.
constexpr int kLongestQuitAfterMs = 24 * 60 * 60 * 1000;

// True only when every byte was taken and the flush succeeded; without the flush, an error on
// buffered output would come too late for the exit status.
bool Write(std::FILE* stream, const QString& text) {
  const QByteArray bytes = text.toUtf8();
  return std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream) ==
             static_cast<size_t>(bytes.size()) &&
         std::fflush(stream) == 0;
}

// The result of the write is ignored, as the status is kBadUsage either way.
int WrongUsage(const ProgramIdentity& identity, const QString& what) {
  Write(stderr, QString::fromLatin1(identity.command) + QStringLiteral(": ") + what + QLatin1Char('\n') +
                    ProgramUsage(identity));
  return kBadUsage;
}

}  // namespace

QString ProgramUsage(const ProgramIdentity& identity) {
  const QString command = QString::fromLatin1(identity.command);
  const QString file = QString::fromLatin1(identity.dataFileHint);
  constexpr int kColumn = 18;
  // The longest option name padded here, --quit-after MS, has 15 characters, so a column of 18
  // leaves three spaces. PictureOptionsUsage gets the same width, which keeps all explanations
  // aligned.
  return QStringLiteral("usage:\n  %1 [--quit-after MS] [%2]\n").arg(command, file) +
         PictureUsageLine(command, file, identity.picturePages) +
         QStringLiteral("  %1 --help | --version\n").arg(command) +
         QStringLiteral("  %1a data file with %2, opened as the load command opens it\n")
             .arg(file.leftJustified(kColumn), QString::fromLatin1(identity.dataFileWhat)) +
         QStringLiteral("  %1close the window by itself after MS milliseconds (for scripted checks)\n")
             .arg(QStringLiteral("--quit-after MS").leftJustified(kColumn)) +
         PictureOptionsUsage(identity.picturePages, kColumn);
}

std::variant<ProgramArguments, int> ReadProgramArguments(int argc, char** argv, const ProgramIdentity& identity) {
  // Taken only as the sole argument; next to others, --help and --version reach the loop, where
  // they are not known as options.
  if (argc == 2 && QByteArray(argv[1]) == "--help") {
    return Write(stdout, ProgramUsage(identity)) ? kSuccess : kFailure;
  }
  if (argc == 2 && QByteArray(argv[1]) == "--version") {
    const QString line = QString::fromLatin1(identity.command) + QLatin1Char(' ') +
                         QString::fromUtf8(ProgramVersion().data(), static_cast<qsizetype>(ProgramVersion().size())) +
                         QLatin1Char('\n');
    return Write(stdout, line) ? kSuccess : kFailure;
  }
  ProgramArguments arguments;
  std::optional<PictureRequest> picture;
  PictureRequest pictureOptions;      // --page and --size, wherever they stand
  const char* pictureOnly = nullptr;  // the last of them given
  const bool pageChoice = identity.picturePages.size() > 1;
  bool optionsEnd = false;
  for (int i = 1; i < argc; ++i) {
    // A file name is taken as the system gives it, whatever its bytes.
    const QString argument = QFile::decodeName(argv[i]);
    // A lone - counts as a file name, and so does everything after --: with `-- -a.dat` the file
    // -a.dat is opened.
    const bool option = !optionsEnd && argument.startsWith(QLatin1Char('-')) && argument.size() > 1;
    // Looked up before it is known whether the option takes a value. At the end of the line it is
    // empty, which the file, size and iteration readers refuse, so a missing value is reported as
    // a wrong one.
    const QString value =
        option && argument != QStringLiteral("--") && i + 1 < argc ? QFile::decodeName(argv[i + 1]) : QString();
    std::optional<QString> wrong;
    if (option && argument == QStringLiteral("--")) {
      optionsEnd = true;
      continue;
    } else if (option && argument == QStringLiteral("--picture")) {
      // A repeated --picture starts afresh, so the last one counts. The other picture options are
      // kept in pictureOptions and survive this, even when they came first.
      picture.emplace();
      wrong = ReadPictureFile(value, *picture);
    } else if (option && argument == QStringLiteral("--page") && pageChoice) {
      // With a single page this branch is not taken and --page ends as an unknown option, in line
      // with the usage, which does not list it.
      wrong = ReadPicturePage(value, identity.picturePages, pictureOptions);
      pictureOnly = "--page";
    } else if (option && argument == QStringLiteral("--compare")) {
      pictureOptions.compare = true;
      pictureOnly = "--compare";
      // Skips the step over a value at the loop's end, which would swallow the next argument.
      continue;  // no value
    } else if (option && argument == QStringLiteral("--size")) {
      wrong = ReadPicturePageSize(value, pictureOptions);
      pictureOnly = "--size";
    } else if (option && argument == QStringLiteral("--iteration")) {
      wrong = ReadPictureIteration(value, pictureOptions);
      pictureOnly = "--iteration";
    } else if (option && argument == QStringLiteral("--quit-after")) {
      const std::optional<std::int32_t> ms = TryParseInteger(value.toStdString());
      // Both ends are allowed: 0, and the limit of 24 * 60 * 60 * 1000 = 86400000.
      if (!ms || *ms < 0 || *ms > kLongestQuitAfterMs)
        wrong = QStringLiteral("--quit-after: '%1' is not a number of milliseconds from 0 to %2")
                    .arg(value)
                    .arg(kLongestQuitAfterMs);
      // Stored even when out of range, but the test of `wrong` below returns before it can be
      // used.
      arguments.quitAfterMs = ms;
    } else if (option) {
      return WrongUsage(identity, QStringLiteral("%1: unknown option").arg(argument));
    } else if (arguments.dataFile) {
      return WrongUsage(identity, QStringLiteral("'%1': only one data file can be opened").arg(argument));
    } else {
      arguments.dataFile = argument;
      continue;
    }
    if (wrong) return WrongUsage(identity, *wrong);
    // Only options with a value get this far. For `--size 800x600 run.dat` this moves i onto
    // 800x600, and the loop's own step onto run.dat.
    ++i;  // the option's value
  }
  // The picture's own options ask for a picture; a picture is of a task,
  // and no window shows that could be closed.
  if (!picture && pictureOnly != nullptr)
    return WrongUsage(identity, QStringLiteral("%1: only with --picture").arg(QString::fromLatin1(pictureOnly)));
  if (picture && !arguments.dataFile) return WrongUsage(identity, QStringLiteral("--picture: no data file to run"));
  if (picture && arguments.quitAfterMs)
    return WrongUsage(identity, QStringLiteral("--quit-after: not with --picture, which shows no window"));
  if (picture) {
    // Copied one by one, because `picture` holds the file and its format while pictureOptions
    // holds the rest; assigning the whole would wipe the file. A new option read into
    // pictureOptions needs its line here.
    picture->page = pictureOptions.page;
    picture->pageSize = pictureOptions.pageSize;
    picture->compare = pictureOptions.compare;
    picture->iteration = pictureOptions.iteration;
    arguments.picture = std::move(picture);
  }
  return arguments;
}

void ApplyProgramArguments(const ProgramArguments& arguments, SessionEnd& sessionEnd,
                           const std::function<void(const QString& path)>& open) {
  // Start is called before the file is opened, so it does not wait for `open` to return. A picture
  // request is not acted on here.
  if (arguments.quitAfterMs) sessionEnd.Start(*arguments.quitAfterMs);
  if (arguments.dataFile) open(*arguments.dataFile);
}

}  // namespace veltrane::frame
