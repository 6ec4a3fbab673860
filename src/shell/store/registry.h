// SPDX-License-Identifier: GPL-3.0-or-later
// TdRegistry: the per-user settings of one program.
//
// Kept by QSettings in its native format under the organisation "Veltrane":
// on Windows the registry key HKEY_CURRENT_USER\SOFTWARE\Veltrane\<program>,
// on Linux ~/.config/Veltrane/<program>.conf, and nowhere else (no system-wide
// defaults are read). Reads never fail: a value that is missing or cannot be
// read as the kind asked for gives the default, and a file that cannot be
// parsed reads as what could be read from it. Every write goes to the disk
// before it returns, so a program killed later loses nothing already
// written; a write that cannot be made raises ERegistryError, each write for
// its own outcome. A value the store holds already is not written again, and
// writes made together (WriteTogether) reach the disk in one replace of the
// file.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "shell/core/errors.h"
#include "shell/store/file_io.h"

class QSettings;
class QVariant;

namespace veltrane::store {

// A value could not be written to the settings file.
// what(): Failed to set data for '<name>'
class ERegistryError : public EAppError {
 public:
  // `fault`: why, when it could be found.
  ERegistryError(std::string name, std::string file, std::optional<FileFault> fault);
  const std::string& Name() const { return name_; }
  const std::string& File() const { return file_; }
  const std::optional<FileFault>& Fault() const { return fault_; }

 private:
  std::string name_;
  std::string file_;
  std::optional<FileFault> fault_;
};

// A value a program keeps, and the kind a valid value of it has: a text
// (any), an integer (a 32-bit one) or a boolean (an integer, true when not 0).
enum class SettingsKind { kText, kInteger, kBool };
struct SettingsKey {
  std::string_view name;
  SettingsKind kind;
};

inline constexpr char kOrganisation[] = "Veltrane";

// A settings file that could not be parsed, seen by the first write: the
// file was moved aside, and a sound one written in its place with the
// known keys' values that could be read from it (valid for their kind) and
// the value of that write.
struct BrokenSettingsMoved {
  std::string file;    // the settings file
  std::string keptAs;  // the broken file, next to it: "<file>.broken-YYMMDD-HHMMSS"
};

class TdRegistry {
 public:
  // The current user's settings of `application`, the program's name in
  // the store (each program hands its own).
  explicit TdRegistry(std::string_view application);
  // The same settings kept in the file `path` instead (the layout QSettings
  // uses for files on Linux): for tests, which must never touch the user's.
  static TdRegistry InFile(const std::filesystem::path& path);

  TdRegistry(TdRegistry&&) noexcept;
  TdRegistry& operator=(TdRegistry&&) noexcept;
  ~TdRegistry();

  // Where the settings live: a file path, or the registry key on Windows.
  std::string Location() const;
  bool ValueExists(std::string_view name) const;

  // The stored text; the default when the value is missing or not text.
  std::string ReadStringDef(std::string_view name, std::string_view defaultValue) const;
  // The stored 32-bit integer; the default when the value is missing or not
  // an integer (a text that is not one, or a number beyond 32 bits).
  int ReadIntegerDef(std::string_view name, int defaultValue) const;
  // As ReadIntegerDef; a number other than 0 is true. A value stored as the
  // text "true" is not an integer and gives the default.
  bool ReadBoolDef(std::string_view name, bool defaultValue) const;

  void WriteString(std::string_view name, std::string_view value);
  void WriteInteger(std::string_view name, int value);
  // Stored as the integer 0 or 1.
  void WriteBool(std::string_view name, bool value);

  // The writes `writes` makes (of this store) as one: each value is what
  // the store reads as soon as it is written, and the file is replaced once,
  // after the last of them, or not at all when none changed what the store
  // holds. A failure raises ERegistryError naming the first value that
  // changed; one inside another is part of the outer.
  void WriteTogether(const std::function<void()>& writes);

  // Told once, after the write that moved a broken settings file aside (and
  // before that write's own error, if it failed), for the window to show.
  using BrokenSettingsHandler = std::function<void(const BrokenSettingsMoved&)>;
  void SetBrokenSettingsHandler(BrokenSettingsHandler handler);

  // The program's own keys, beside the shell's (shell_settings::kShellKeys):
  // all that a broken settings file hands on to the one written anew.
  void SetProgramKeys(std::span<const SettingsKey> keys);

  // From now on every write changes nothing, on the disk or in what reads
  // give, and never fails: a session that only reads the user's settings
  // (a picture made from the command line).
  void SetReadOnly() { readOnly_ = true; }

 private:
  // The settings kept in `path`, in the native format or in Qt's INI layout.
  TdRegistry(std::string path, bool nativeFormat);
  void Open();
  // Sets the value and flushes it to the disk; ERegistryError naming `name`
  // when that fails.
  void Write(std::string_view name, const QVariant& value);
  // The value set for the flush that ends the batch under way.
  void Set(std::string_view name, const QVariant& value);
  // The batch's values to the disk, when any changed.
  void Flush();
  // The store reads `value` for `name` and will after a restart.
  bool Holds(std::string_view name, const QVariant& value) const;
  // Before a write: a file that could not be parsed is moved aside, and the
  // known keys' valid values read from it are set again on a fresh store.
  BrokenSettingsMoved MoveBrokenFileAside(std::string_view name);
  // Why the last write did not reach the disk, as far as can be found.
  std::optional<FileFault> WriteFault() const;

  std::string path_;
  bool nativeFormat_;
  std::unique_ptr<QSettings> settings_;
  bool lastWriteFailed_ = false;
  // The writes under way, made as one.
  struct Batch {
    std::optional<std::string> firstChanged;
    std::optional<BrokenSettingsMoved> moved;
  };
  std::optional<Batch> batch_;
  BrokenSettingsHandler brokenSettingsHandler_;
  std::vector<SettingsKey> programKeys_;
  bool readOnly_ = false;
};

// The options both programs keep under the same names, read when the
// window is created.
namespace shell_settings {
inline constexpr char kAutoScale[] = "AutoScale";  // bool, default true
inline constexpr char kAutoSave[] = "AutoSave";    // bool, default false
inline constexpr char kPriority[] = "Priority";    // int, default 0; -2 idle
// An option of our own beyond the programs' values: the plot's level lines.
inline constexpr char kLevelLines[] = "LevelLines";  // bool, default true
// Options of our own: the folder each kind of file dialog opens in, as
// UTF-8 text (ui::FileFolders); none until a file of the kind is chosen.
inline constexpr char kDataFolder[] = "DataFolder";
inline constexpr char kResultFolder[] = "ResultFolder";
inline constexpr char kExportFolder[] = "ExportFolder";
inline constexpr char kPictureFolder[] = "PictureFolder";

// Every key above with its kind: a key the shell adds is listed here too.
inline constexpr SettingsKey kShellKeys[] = {
    {kAutoScale, SettingsKind::kBool},    {kAutoSave, SettingsKind::kBool},      {kPriority, SettingsKind::kInteger},
    {kLevelLines, SettingsKind::kBool},   {kDataFolder, SettingsKind::kText},    {kResultFolder, SettingsKind::kText},
    {kExportFolder, SettingsKind::kText}, {kPictureFolder, SettingsKind::kText},
};
}  // namespace shell_settings

struct ShellOptions {
  bool autoScale = true;
  bool autoSave = false;
  int priority = 0;  // -2 selects the idle priority, anything else the normal one
  bool levelLines = true;
};
ShellOptions ReadShellOptions(const TdRegistry& registry);

}  // namespace veltrane::store
