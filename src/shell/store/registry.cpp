#include "shell/store/registry.h"

#include <QSettings>
#include <QString>
#include <QVariant>
#include <limits>

#include "shell/core/numtext.h"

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

}  // namespace

TdRegistry::TdRegistry(std::string_view application)
    : settings_(std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, kOrganisation,
                                            Key(application))) {}

TdRegistry::TdRegistry(std::unique_ptr<QSettings> settings) : settings_(std::move(settings)) {}

TdRegistry TdRegistry::InFile(const std::filesystem::path& path) {
  return TdRegistry(std::make_unique<QSettings>(QString::fromStdString(path.string()), QSettings::IniFormat));
}

TdRegistry::TdRegistry(TdRegistry&&) noexcept = default;
TdRegistry& TdRegistry::operator=(TdRegistry&&) noexcept = default;
TdRegistry::~TdRegistry() = default;

std::string TdRegistry::Location() const { return settings_->fileName().toStdString(); }

bool TdRegistry::ValueExists(std::string_view name) const { return settings_->contains(Key(name)); }

std::string TdRegistry::ReadStringDef(std::string_view name, std::string_view defaultValue) const {
  const QVariant value = settings_->value(Key(name));
  if (value.typeId() == QMetaType::QString) return value.toString().toStdString();
#ifndef Q_OS_WIN
  // A file keeps numbers as text, so a number written in this session must
  // read as it will after the next start.
  if (IsIntegerType(value)) return value.toString().toStdString();
#endif
  return std::string(defaultValue);
}

int TdRegistry::ReadIntegerDef(std::string_view name, int defaultValue) const {
  const QVariant value = settings_->value(Key(name));
  if (value.typeId() == QMetaType::QString) {
    return TryParseInteger(value.toString().toStdString()).value_or(defaultValue);
  }
  if (IsIntegerType(value)) {
    bool ok = false;
    const qlonglong number = value.toLongLong(&ok);
    if (ok && number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max()) {
      return static_cast<int>(number);
    }
  }
  return defaultValue;
}

bool TdRegistry::ReadBoolDef(std::string_view name, bool defaultValue) const {
  // The default passes through as 0 or 1, so a missing or unreadable value
  // gives it back unchanged.
  return ReadIntegerDef(name, defaultValue ? 1 : 0) != 0;
}

void TdRegistry::Sync(std::string_view name) {
  settings_->sync();
  if (settings_->status() != QSettings::NoError) {
    throw ERegistryError("Failed to set data for '" + std::string(name) + "'");
  }
}

void TdRegistry::WriteString(std::string_view name, std::string_view value) {
  settings_->setValue(Key(name), QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size())));
  Sync(name);
}

void TdRegistry::WriteInteger(std::string_view name, int value) {
  settings_->setValue(Key(name), value);
  Sync(name);
}

void TdRegistry::WriteBool(std::string_view name, bool value) { WriteInteger(name, value ? 1 : 0); }

ShellOptions ReadShellOptions(const TdRegistry& registry) {
  const ShellOptions defaults;
  ShellOptions options;
  options.autoScale = registry.ReadBoolDef(shell_settings::kAutoScale, defaults.autoScale);
  options.autoSave = registry.ReadBoolDef(shell_settings::kAutoSave, defaults.autoSave);
  options.priority = registry.ReadIntegerDef(shell_settings::kPriority, defaults.priority);
  return options;
}

}  // namespace veltrane::store
