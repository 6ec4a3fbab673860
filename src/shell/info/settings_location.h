// Where a window keeps its settings, chosen by whoever makes the window:
// the user's store of the program, as the programs run, or a file of its
// own (tests, the screenshot tool), so that nothing but the program itself
// ever reads or writes the user's configuration. Nothing global.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "shell/store/registry.h"

namespace veltrane::info {

class SettingsLocation {
 public:
  // The current user's settings of the program (store::TdRegistry).
  static SettingsLocation UserStore(std::string_view application);
  // The file `path`, kept as the user's store would keep it.
  static SettingsLocation File(std::filesystem::path path);

  // The store, opened for the window's life.
  std::unique_ptr<store::TdRegistry> Open() const;

  // The file of File(); none for the user's store.
  const std::optional<std::filesystem::path>& FilePath() const { return file_; }

 private:
  SettingsLocation(std::string application, std::optional<std::filesystem::path> file)
      : application_(std::move(application)), file_(std::move(file)) {}

  std::string application_;
  std::optional<std::filesystem::path> file_;
};

}  // namespace veltrane::info
