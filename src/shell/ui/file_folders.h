// SPDX-License-Identifier: GPL-3.0-or-later
// The folders a window's file dialogs open in: one per kind of file, the
// folder of the file last chosen for that kind, kept in the window's
// settings store so that the next start opens there too.
//
// A window makes its FileFolders once its store is open; every dialog it
// owns, its plots' and menus' included, then finds them through the window
// (FileFolders::Of), so the commands of the shell need no more than the
// owner they already have.
#pragma once

#include <QObject>
#include <QString>
#include <memory>
#include <optional>

#include "shell/store/registry.h"
#include "shell/ui/dialogs.h"

class QWidget;

namespace veltrane::ui {

enum class FileKind { Data, Result, Export, Picture };

struct FileKindFolder {
  FileKind kind;
  const char* settingsKey;  // the text value keeping the kind's folder
};
inline constexpr FileKindFolder kFileKindFolders[] = {
    {FileKind::Data, store::shell_settings::kDataFolder},         // data files, opened and saved alike
    {FileKind::Result, store::shell_settings::kResultFolder},     // the result log
    {FileKind::Export, store::shell_settings::kExportFolder},     // the exported iteration table
    {FileKind::Picture, store::shell_settings::kPictureFolder}};  // the plots' pictures

class FileFolders : public QObject {
  Q_OBJECT
 public:
  // The folders of `window`'s dialogs, kept in `settings`: the window's
  // store, read and written while it is open (none once the window has
  // reset it at its close).
  FileFolders(QWidget* window, const std::unique_ptr<store::TdRegistry>& settings);

  // The folders of the window `widget` is in; null when it keeps none.
  static FileFolders* Of(const QWidget* widget);

  // Where a dialog of `kind` opens: the kind's folder; for a kind not used
  // yet, or whose folder is gone (or is no folder), the data files' folder;
  // and without that either "", where the dialogs opened before any was
  // kept.
  QString FolderFor(FileKind kind) const;
  // The folder of `chosenFile` (absolute, and a folder that exists) becomes
  // the kind's, written to the store at once as the other options are. A
  // store that cannot be written shows nothing here and the caller goes on:
  // the file the user chose is still written or read, with one outcome.
  void Remember(FileKind kind, const QString& chosenFile);

 private:
  QWidget* window_;
  const std::unique_ptr<store::TdRegistry>& settings_;
};

// The save or open dialog through Dialogs(), opened in the folder that
// `owner`'s window keeps for `kind` (FolderFor); an accepted file's folder
// becomes the kind's (Remember) before the caller writes or reads it, so a
// write that fails still leaves the folder the user went to. A cancel
// changes nothing. Without folders in the window the request goes as it is.
std::optional<QString> ChooseSaveFile(QWidget* owner, FileKind kind, FileDialogRequest request);
std::optional<QString> ChooseOpenFile(QWidget* owner, FileKind kind, FileDialogRequest request);

}  // namespace veltrane::ui
