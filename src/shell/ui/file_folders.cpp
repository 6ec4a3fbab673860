// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/ui/file_folders.h"

#include <QDir>
#include <QFileInfo>
#include <QWidget>
#include <string>
#include <utility>

namespace veltrane::ui {
namespace {

const char* SettingsKey(FileKind kind) {
  for (const FileKindFolder& row : kFileKindFolders)
    if (row.kind == kind) return row.settingsKey;
  return kFileKindFolders[0].settingsKey;
}

// A stored folder that can be opened: absolute (a relative one would depend
// on where the program was started) and there, as a folder.
bool IsUsableFolder(const QString& folder) {
  return !folder.isEmpty() && QDir::isAbsolutePath(folder) && QFileInfo(folder).isDir();
}

using DialogCall = std::optional<QString> (UserDialogs::*)(QWidget*, const FileDialogRequest&);

std::optional<QString> ChooseFile(QWidget* owner, FileKind kind, FileDialogRequest request, DialogCall call) {
  FileFolders* folders = FileFolders::Of(owner);
  if (folders != nullptr) request.folder = folders->FolderFor(kind);
  std::optional<QString> chosen = (Dialogs().*call)(owner, request);
  if (chosen && folders != nullptr) folders->Remember(kind, *chosen);
  return chosen;
}

}  // namespace

FileFolders::FileFolders(QWidget* window, const std::unique_ptr<store::TdRegistry>& settings)
    : QObject(window), window_(window), settings_(settings) {}

FileFolders* FileFolders::Of(const QWidget* widget) {
  if (widget == nullptr) return nullptr;
  return widget->window()->findChild<FileFolders*>(QString(), Qt::FindDirectChildrenOnly);
}

QString FileFolders::FolderFor(FileKind kind) const {
  if (!settings_) return {};
  for (const FileKind tried : {kind, FileKind::Data}) {
    // The store keeps UTF-8, so a Cyrillic folder reads back as it was.
    const QString folder = QString::fromStdString(settings_->ReadStringDef(SettingsKey(tried), ""));
    if (IsUsableFolder(folder)) return folder;
  }
  return {};
}

void FileFolders::Remember(FileKind kind, const QString& chosenFile) {
  const QString folder = QFileInfo(chosenFile).absolutePath();
  if (!settings_ || !IsUsableFolder(folder)) return;
  const std::string text = folder.toStdString();
  const char* key = SettingsKey(kind);
  // The same folder again is not written again: no disk write per save.
  if (settings_->ReadStringDef(key, "") == text) return;
  // A convenience beside what the user asked for: a store that cannot be
  // written adds no box of its own to the save's or load's outcome (the
  // window's close, which writes the settings, reports it).
  try {
    settings_->WriteString(key, text);
  } catch (const store::ERegistryError&) {
  }
}

std::optional<QString> ChooseSaveFile(QWidget* owner, FileKind kind, FileDialogRequest request) {
  return ChooseFile(owner, kind, std::move(request), &UserDialogs::SaveFileName);
}

std::optional<QString> ChooseOpenFile(QWidget* owner, FileKind kind, FileDialogRequest request) {
  return ChooseFile(owner, kind, std::move(request), &UserDialogs::OpenFileName);
}

}  // namespace veltrane::ui
