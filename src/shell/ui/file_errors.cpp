// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/ui/file_errors.h"

#include <QByteArray>
#include <QFile>
#include <cerrno>
#include <optional>
#include <utility>

namespace veltrane::ui {
namespace {

// An empty optional means no table is installed, and the message functions test for that before
// they use it. Being a local static, it is built on first use, whatever the order of static
// initialisation.
std::optional<FileErrorTexts>& Installed() {
  static std::optional<FileErrorTexts> texts;
  return texts;
}

// A path as the user typed or chose it (the file system's encoding).
QString FileName(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }

QString Reason(const FileErrorTexts& texts, const store::FileFault& fault) {
  using Own = store::FileFault::Own;
  // The store's own findings return at once; the error number is consulted only when there is
  // none.
  switch (fault.own) {
    case Own::kNotRegularFile:
      return texts.notRegularFile;
    case Own::kAboveReadLimit:
      return texts.aboveReadLimit.arg(QString::number(fault.fileBytes), QString::number(store::kMaxFileBytes));
    case Own::kNone:
      break;
  }
  // Must precede the table search, since ENOENT may have an entry there too: that one serves the
  // other steps, where a folder is missing.
  if (fault.error == ENOENT && fault.step == store::FileStep::kRead) return texts.missingFile;
  // The first matching entry wins; an unlisted number falls through to the fault's own text.
  for (const FileErrorTexts::Reason& reason : texts.reasons)
    if (reason.error == fault.error) return reason.text;
  return QString::fromStdString(fault.Text());
}

const QString& Headline(const FileErrorTexts& texts, store::FileStep step) {
  switch (step) {
    case store::FileStep::kRead:
      return texts.cannotReadBeforeWrite;
    case store::FileStep::kCreate:
      return texts.cannotCreate;
    case store::FileStep::kWrite:
      return texts.cannotWrite;
    case store::FileStep::kReplace:
      return texts.cannotReplace;
  }
  // Reached only by a value outside the four steps, which the cases above cover.
  return texts.cannotWrite;
}

}  // namespace

void SetFileErrorTexts(FileErrorTexts texts) { Installed() = std::move(texts); }

void ClearFileErrorTexts() { Installed().reset(); }

QString FileFaultReason(const store::FileFault& fault) {
  if (!Installed()) return QString::fromStdString(fault.Text());
  return Reason(*Installed(), fault);
}

QString FileWriteMessage(const store::EFileWriteError& error) {
  if (!Installed()) return QString::fromUtf8(error.what());
  const FileErrorTexts& texts = *Installed();
  // Both values go into one arg() call, which fills the places in a single pass. With chained
  // calls, a file named "a%2.txt" would have its "%2" replaced by the reason.
  return Headline(texts, error.Fault().step).arg(FileName(error.Path().string()), Reason(texts, error.Fault()));
}

QString SettingsWriteMessage(const store::ERegistryError& error) {
  if (!Installed()) return QString::fromUtf8(error.what());
  const FileErrorTexts& texts = *Installed();
  // A settings error may carry no fault; testing it first keeps the dereference valid and gives
  // the message a reason all the same.
  const QString reason = error.Fault() ? Reason(texts, *error.Fault()) : texts.unknownReason;
  return texts.cannotWriteSettings.arg(QString::fromStdString(error.Name()), FileName(error.File()), reason);
}

}  // namespace veltrane::ui
