// SPDX-License-Identifier: GPL-3.0-or-later
// TdIniFile: one data file, read and written a value at a time.
//
// Holds no cache: every read reads the file, every write replaces it, so
// several instances may share a file. A file that is missing or cannot be
// read reads as all defaults. A write replaces the whole file through a
// temporary file and a rename (ReplaceFile), so a failed write leaves the
// old file as it was; the failure is raised as EFileWriteError, never
// swallowed: a save that did not happen must not look like one that did.
//
// Several writes in one go: Edit() the document, apply them in order, and
// Commit() it once; the bytes are exactly those of the same writes made one
// at a time, but the file is replaced once and all of them land or none.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "shell/store/file_io.h"
#include "shell/store/ini_document.h"

namespace veltrane::store {

// What a load command finds in a data file.
struct SectionRead {
  enum class Status {
    kRead,        // the file was read and has the section
    kNoSection,   // the file was read but lacks the section (another program's file, a text)
    kUnreadable,  // missing, not a regular file, or not readable: `reason` says which
  };
  Status status = Status::kUnreadable;
  FileFault reason;
  IniDocument document;  // the whole file as read; empty when unreadable
};

class TdIniFile {
 public:
  explicit TdIniFile(std::filesystem::path fileName) : FileName(std::move(fileName)) {}

  // The file's content for reading: empty when missing or unreadable.
  IniDocument Load() const;
  // The file's content for a load command of `section`, with whether it
  // could be read and whether it has the section.
  SectionRead ReadSection(std::string_view section) const;
  // The file's content for editing: empty when there is no regular file to
  // keep (the write then tells why it cannot be made, if it cannot);
  // EFileWriteError when a file exists but cannot be read (writing would
  // lose what it holds).
  IniDocument Edit() const;
  // Writes `document` if an edit changed it (EFileWriteError on failure).
  void Commit(const IniDocument& document) const;

  int ReadInteger(std::string_view section, std::string_view key, int defaultValue) const;
  std::string ReadString(std::string_view section, std::string_view key, std::string_view defaultValue) const;
  bool ReadBinary(std::string_view section, std::string_view key, std::span<std::uint8_t> buffer) const;

  void WriteInteger(std::string_view section, std::string_view key, int value) const;
  void WriteString(std::string_view section, std::string_view key, std::string_view value) const;
  void WriteFloat(std::string_view section, std::string_view key, double value) const;
  void WriteBinary(std::string_view section, std::string_view key, std::span<const std::uint8_t> bytes) const;
  void EraseSection(std::string_view section) const;

  const std::filesystem::path FileName;

 private:
  // One write: read, edit, replace.
  template <class Operation>
  void Change(Operation edit) const {
    IniDocument document = Edit();
    edit(document);
    Commit(document);
  }
};

}  // namespace veltrane::store
