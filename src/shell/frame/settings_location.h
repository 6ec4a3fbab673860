// SPDX-License-Identifier: GPL-3.0-or-later
// Where a window keeps its settings, chosen by whoever makes the window:
// the user's store of the program, as the programs run, or a file of its
// own (tests, the screenshot tool), so that nothing but the program itself
// ever reads or writes the user's configuration. Nothing global.
#pragma once

#include <QString>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "shell/store/registry.h"

class QWidget;

namespace veltrane::frame {

// What a window tells its user when a settings file that could not be read
// was moved aside by the first write and written anew (store::TdRegistry's
// BrokenSettingsMoved). An information box: the program carried on, and
// the old file is kept for whoever wants to see what was in it.
struct BrokenSettingsReport {
  QString caption;
  QString text;  // %1: the settings file, %2: where the old one is kept
};

class SettingsLocation {
 public:
  // The current user's settings of the program (store::TdRegistry).
  static SettingsLocation UserStore(std::string_view application);
  // The file `path`, kept as the user's store would keep it.
  static SettingsLocation File(std::filesystem::path path);
  // The same settings, read as a window reads them and never written
  // (store::TdRegistry::SetReadOnly).
  SettingsLocation ReadOnly() const;

  // The store, opened for the window's life.
  std::unique_ptr<store::TdRegistry> Open() const;
  // The same for a window of the program whose own keys are `programKeys`
  // (what a broken settings file hands on besides the shell's); such a file,
  // moved aside by one of the store's writes, is told to the user by
  // `report`, in a box owned by `window`.
  std::unique_ptr<store::TdRegistry> Open(QWidget* window, BrokenSettingsReport report,
                                          std::span<const store::SettingsKey> programKeys) const;

  // The file of File(); none for the user's store.
  const std::optional<std::filesystem::path>& FilePath() const { return file_; }

 private:
  SettingsLocation(std::string application, std::optional<std::filesystem::path> file)
      : application_(std::move(application)), file_(std::move(file)) {}

  std::string application_;
  std::optional<std::filesystem::path> file_;
  bool readOnly_ = false;
};

}  // namespace veltrane::frame
