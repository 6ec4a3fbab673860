// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/store/ini_file.h"

#include <system_error>

namespace veltrane::store {

// Starts each call from the disk: a read loads the file and asks the document, a write runs Edit,
// one change and Commit. For reading, a failed load becomes an empty document, which yields the
// defaults. For editing, an existing regular file that cannot be read raises an error instead,
// since saving over it would drop its content.
IniDocument TdIniFile::Load() const {
  FileRead file = ReadWholeFile(FileName);
  if (file.status != FileRead::Status::kRead) return IniDocument();
  return IniDocument(file.bytes);
}

SectionRead TdIniFile::ReadSection(std::string_view section) const {
  FileRead file = ReadWholeFile(FileName);
  SectionRead read;
  if (file.status != FileRead::Status::kRead) {
    // The status keeps its initial kUnreadable and the document stays empty.
    read.reason = std::move(file.reason);
    return read;
  }
  read.document = IniDocument(file.bytes);
  read.status = read.document.HasSection(section) ? SectionRead::Status::kRead : SectionRead::Status::kNoSection;
  return read;
}

IniDocument TdIniFile::Edit() const {
  FileRead file = ReadWholeFile(FileName);
  std::error_code error;
  // A missing file or a folder passes this test and gives an empty document; ReplaceFile then
  // creates the file or reports why it cannot. The error_code overload returns false on failure
  // instead of throwing.
  if (file.status == FileRead::Status::kFailed && std::filesystem::is_regular_file(FileName, error))
    throw EFileWriteError(FileName, file.reason);
  return IniDocument(file.bytes);
}

void TdIniFile::Commit(const IniDocument& document) const {
  // Without a change nothing is written, so erasing a section from a missing file does not create
  // one.
  if (document.Modified()) ReplaceFile(FileName, document.Bytes());
}

int TdIniFile::ReadInteger(std::string_view section, std::string_view key, int defaultValue) const {
  return Load().ReadInteger(section, key, defaultValue);
}

std::string TdIniFile::ReadString(std::string_view section, std::string_view key, std::string_view defaultValue) const {
  return Load().ReadString(section, key, defaultValue);
}

bool TdIniFile::ReadBinary(std::string_view section, std::string_view key, std::span<std::uint8_t> buffer) const {
  return Load().ReadBinary(section, key, buffer);
}

void TdIniFile::WriteInteger(std::string_view section, std::string_view key, int value) const {
  Change([&](IniDocument& document) { document.WriteInteger(section, key, value); });
}

void TdIniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) const {
  Change([&](IniDocument& document) { document.WriteString(section, key, value); });
}

void TdIniFile::WriteFloat(std::string_view section, std::string_view key, double value) const {
  Change([&](IniDocument& document) { document.WriteFloat(section, key, value); });
}

void TdIniFile::WriteBinary(std::string_view section, std::string_view key, std::span<const std::uint8_t> bytes) const {
  Change([&](IniDocument& document) { document.WriteBinary(section, key, bytes); });
}

void TdIniFile::EraseSection(std::string_view section) const {
  Change([&](IniDocument& document) { document.EraseSection(section); });
}

}  // namespace veltrane::store
