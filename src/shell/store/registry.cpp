// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/store/registry.h"

#include <QSettings>
#include <QString>
#include <QVariant>
#include <limits>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include "shell/core/numtext.h"
#include "shell/store/file_names.h"

namespace veltrane::store {
namespace {

QString Key(std::string_view name) { return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())); }

bool IsIntegerType(const QVariant& value) {
  switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
      return true;
    default:
      return false;
  }
}

// The stored text; nothing when the value is missing or not text.
std::optional<std::string> StoredText(const QSettings& settings, std::string_view name) {
  const QVariant value = settings.value(Key(name));
  if (value.typeId() == QMetaType::QString) return value.toString().toStdString();
#ifndef Q_OS_WIN
  // A file keeps numbers as text, so a number written in this session must
  // read as it will after the next start.
  if (IsIntegerType(value)) return value.toString().toStdString();
#endif
  return std::nullopt;
}

// The stored 32-bit integer; nothing when the value is missing or not an
// integer (a text that is not one, or a number beyond 32 bits).
std::optional<int> StoredInteger(const QSettings& settings, std::string_view name) {
  const QVariant value = settings.value(Key(name));
  if (value.typeId() == QMetaType::QString) return TryParseInteger(value.toString().toStdString());
  if (IsIntegerType(value)) {
    bool ok = false;
    const qlonglong number = value.toLongLong(&ok);
    if (ok && number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max()) {
      return static_cast<int>(number);
    }
  }
  return std::nullopt;
}

// The key's value as a program would write it, when the store holds a valid
// one: any text, an integer, a boolean as 0 or 1.
std::optional<QVariant> ValidValue(const QSettings& settings, const SettingsKey& key) {
  if (key.kind == SettingsKind::kText) {
    const std::optional<std::string> text = StoredText(settings, key.name);
    if (text) return QVariant(QString::fromStdString(*text));
    return std::nullopt;
  }
  const std::optional<int> number = StoredInteger(settings, key.name);
  if (!number) return std::nullopt;
  return QVariant(key.kind == SettingsKind::kBool ? (*number != 0 ? 1 : 0) : *number);
}

}  // namespace

ERegistryError::ERegistryError(std::string name, std::string file, std::optional<FileFault> fault)
    : EAppError("Failed to set data for '" + name + "'"),
      name_(std::move(name)),
      file_(std::move(file)),
      fault_(std::move(fault)) {}

TdRegistry::TdRegistry(std::string_view application)
    : TdRegistry(QSettings(QSettings::NativeFormat, QSettings::UserScope, kOrganisation, Key(application))
                     .fileName()
                     .toStdString(),
                 true) {}

TdRegistry::TdRegistry(std::string path, bool nativeFormat) : path_(std::move(path)), nativeFormat_(nativeFormat) {
  Open();
}

TdRegistry TdRegistry::InFile(const std::filesystem::path& path) { return TdRegistry(path.string(), false); }

void TdRegistry::Open() {
  // The user's own file alone: the objects QSettings makes for an
  // organisation and program also read system-wide defaults, whose faults
  // would then count against every write.
  settings_ = std::make_unique<QSettings>(QString::fromStdString(path_),
                                          nativeFormat_ ? QSettings::NativeFormat : QSettings::IniFormat);
}

TdRegistry::TdRegistry(TdRegistry&&) noexcept = default;
TdRegistry& TdRegistry::operator=(TdRegistry&&) noexcept = default;
TdRegistry::~TdRegistry() = default;

std::string TdRegistry::Location() const { return settings_->fileName().toStdString(); }

bool TdRegistry::ValueExists(std::string_view name) const { return settings_->contains(Key(name)); }

std::string TdRegistry::ReadStringDef(std::string_view name, std::string_view defaultValue) const {
  return StoredText(*settings_, name).value_or(std::string(defaultValue));
}

int TdRegistry::ReadIntegerDef(std::string_view name, int defaultValue) const {
  return StoredInteger(*settings_, name).value_or(defaultValue);
}

bool TdRegistry::ReadBoolDef(std::string_view name, bool defaultValue) const {
  // The default passes through as 0 or 1, so a missing or unreadable value
  // gives it back unchanged.
  return ReadIntegerDef(name, defaultValue ? 1 : 0) != 0;
}

void TdRegistry::SetBrokenSettingsHandler(BrokenSettingsHandler handler) {
  brokenSettingsHandler_ = std::move(handler);
}

void TdRegistry::SetProgramKeys(std::span<const SettingsKey> keys) { programKeys_.assign(keys.begin(), keys.end()); }

void TdRegistry::Write(std::string_view name, const QVariant& value) {
  WriteTogether([&] { Set(name, value); });
}

void TdRegistry::WriteTogether(const std::function<void()>& writes) {
  if (readOnly_) return;
  if (batch_) {
    writes();
    return;
  }
  batch_.emplace();
  try {
    writes();
  } catch (...) {
    // What was set before the fault still goes to the disk; the fault is
    // the one to tell.
    try {
      Flush();
    } catch (const ERegistryError&) {
    }
    throw;
  }
  Flush();
}

bool TdRegistry::Holds(std::string_view name, const QVariant& value) const {
  const QVariant stored = settings_->value(Key(name));
  if (stored.typeId() == value.typeId()) return stored == value;
#ifndef Q_OS_WIN
  // A file keeps numbers as text: the same text is the same file.
  const auto textOrInteger = [](const QVariant& v) { return v.typeId() == QMetaType::QString || IsIntegerType(v); };
  if (textOrInteger(stored) && textOrInteger(value)) return stored.toString() == value.toString();
#endif
  return false;
}

void TdRegistry::Set(std::string_view name, const QVariant& value) {
  // A value the file holds is not written again; after a failed write the
  // store holds what the file may lack, and a broken file is replaced by
  // the first write whatever its value.
  if (!lastWriteFailed_ && settings_->status() == QSettings::NoError && Holds(name, value)) return;
  // QSettings keeps its first error for the rest of its life, so a write
  // after a failed one starts on a fresh object. (The new one shares the
  // file's cache, so a value that did not reach the disk goes with it.)
  if (lastWriteFailed_ && !batch_->firstChanged) Open();
  if (settings_->status() == QSettings::FormatError) batch_->moved = MoveBrokenFileAside(name);
  if (!batch_->firstChanged) batch_->firstChanged = std::string(name);
  settings_->setValue(Key(name), value);
}

void TdRegistry::Flush() {
  const Batch batch = std::move(*batch_);
  batch_.reset();
  if (!batch.firstChanged) return;
  settings_->sync();
  lastWriteFailed_ = settings_->status() != QSettings::NoError;
  if (batch.moved && brokenSettingsHandler_) brokenSettingsHandler_(*batch.moved);
  if (lastWriteFailed_) throw ERegistryError(*batch.firstChanged, path_, WriteFault());
}

std::optional<FileFault> TdRegistry::WriteFault() const {
#ifdef Q_OS_WIN
  return std::nullopt;  // the registry, no file
#else
  // QSettings tells only that its write failed; the reason is found by
  // trying what the write does, with about as many bytes as the file takes.
  std::size_t bytes = std::string_view("[General]\n").size();
  for (const QString& key : settings_->allKeys())
    bytes += static_cast<std::size_t>(key.toUtf8().size() + settings_->value(key).toString().toUtf8().size()) + 2;
  return FindWriteFault(path_, bytes);
#endif
}

BrokenSettingsMoved TdRegistry::MoveBrokenFileAside(std::string_view name) {
  // 1. What the session has been reading of the known keys, where it is
  // valid, to be kept; whatever else the file held is left in it.
  std::vector<std::pair<QString, QVariant>> values;
  auto keep = [&](const SettingsKey& key) {
    if (std::optional<QVariant> value = ValidValue(*settings_, key)) values.emplace_back(Key(key.name), *value);
  };
  for (const SettingsKey& key : shell_settings::kShellKeys) keep(key);
  for (const SettingsKey& key : programKeys_) keep(key);
  // 2. A name next to the file that nothing else has.
  const std::filesystem::path file = path_;
  const std::string stamped = file.string() + TimeStampedName(".broken-", CurrentLocalTime());
  std::filesystem::path keptAs = stamped;
  std::error_code error;
  for (int n = 2; std::filesystem::exists(keptAs, error); ++n) keptAs = stamped + "-" + std::to_string(n);
  // 3. Moved before the store lets go of it, so nothing is written over it.
  std::filesystem::rename(file, keptAs, error);
  if (error) throw ERegistryError(std::string(name), path_, FileFault::System(FileStep::kReplace, error.value()));
  // 4. A fresh store on no file, with the values the broken one gave.
  Open();
  for (const auto& [key, value] : values) settings_->setValue(key, value);
  return {file.string(), keptAs.string()};
}

void TdRegistry::WriteString(std::string_view name, std::string_view value) {
  Write(name, QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size())));
}

void TdRegistry::WriteInteger(std::string_view name, int value) { Write(name, value); }

void TdRegistry::WriteBool(std::string_view name, bool value) { WriteInteger(name, value ? 1 : 0); }

ShellOptions ReadShellOptions(const TdRegistry& registry) {
  const ShellOptions defaults;
  ShellOptions options;
  options.autoScale = registry.ReadBoolDef(shell_settings::kAutoScale, defaults.autoScale);
  options.autoSave = registry.ReadBoolDef(shell_settings::kAutoSave, defaults.autoSave);
  options.priority = registry.ReadIntegerDef(shell_settings::kPriority, defaults.priority);
  options.levelLines = registry.ReadBoolDef(shell_settings::kLevelLines, defaults.levelLines);
  return options;
}

}  // namespace veltrane::store
