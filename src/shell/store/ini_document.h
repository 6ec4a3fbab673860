// SPDX-License-Identifier: GPL-3.0-or-later
// The text of a sectioned data file, read and edited as the Windows
// profile-string service reads and edits it, so that files made here and
// there stay interchangeable byte for byte.
//
// Layout: Windows-1251 text, lines ended by CR LF (LF alone is read too); a
// line "[name]" starts a section, "key=value" lines hold its values, lines
// beginning with ";" are comments. Section and key names match without
// regard to letter case, Cyrillic letters included. Reading removes the
// blanks around a value and one pair of enclosing quotation marks (" or ').
//
// Editing changes only the lines it must: a written key replaces its line's
// value in place, a new key follows the last line of its section, a new
// section goes at the end; every other byte, comments and line ends
// included, stays as it was. Names and values cross this interface as
// UTF-8; a character Windows-1251 cannot hold is written as "?". An empty
// section or key name reads as the default and writes nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace veltrane::store {

class IniDocument {
 public:
  // Most characters each read takes, as the service's buffer sizes allow.
  static constexpr std::size_t kIntegerChars = 10;
  static constexpr std::size_t kStringChars = 1023;
  static constexpr std::size_t kBinaryChars = 4096;

  IniDocument() = default;
  // `bytes` as they stand in the file.
  explicit IniDocument(std::string_view bytes);

  // The file's bytes after the edits.
  std::string Bytes() const;
  // Whether any edit changed a byte.
  bool Modified() const { return modified_; }

  // Whether a section of that name is there (letter case aside).
  bool HasSection(std::string_view section) const;

  // The first at most kIntegerChars characters as a decimal integer; the
  // default when the key is missing or empty or they are not an integer.
  int ReadInteger(std::string_view section, std::string_view key, int defaultValue) const;
  // At most kStringChars characters; the default when the key is missing or
  // its value is empty.
  std::string ReadString(std::string_view section, std::string_view key, std::string_view defaultValue) const;
  // Letter pairs into `buffer` (at most kBinaryChars letters read). Fails,
  // leaving the buffer as it was, when the key is missing or empty, the
  // value begins with "#", has an odd number of letters or more bytes than
  // the buffer holds. Bytes beyond the decoded ones are left as they were.
  bool ReadBinary(std::string_view section, std::string_view key, std::span<std::uint8_t> buffer) const;

  void WriteString(std::string_view section, std::string_view key, std::string_view value);
  void WriteInteger(std::string_view section, std::string_view key, int value);
  // The general number form (15 significant digits, "1E-5").
  void WriteFloat(std::string_view section, std::string_view key, double value);
  // Each byte as two letters "A".."P", the low half first: "x1" is "IHBD".
  void WriteBinary(std::string_view section, std::string_view key, std::span<const std::uint8_t> bytes);
  // Removes the section, from its header to the next header, with all its
  // lines; where the name heads several sections, each of them.
  void EraseSection(std::string_view section);

  // The value as the service reads it, in Windows-1251 bytes: blanks and one
  // pair of quotation marks removed, then cut to `maxChars`. nullopt when
  // the section or key is missing.
  std::optional<std::string> RawValue(std::string_view section, std::string_view key, std::size_t maxChars) const;

 private:
  struct Line {
    std::string content;  // without the line end
    std::string end;      // "\r\n", "\n", a lone final "\r", or "" for a last line without one
  };
  struct Block {
    std::size_t header;  // index of the "[name]" line
    std::size_t end;     // index past its last line
  };

  std::optional<Block> FindSection(std::string_view name1251) const;
  std::optional<std::size_t> FindKey(const Block& block, std::string_view key1251) const;
  // Writes `value1251`, already encoded, as the service does.
  void WriteRaw(std::string_view section, std::string_view key, std::string_view value1251);
  // Gives line `index` a CR LF if it has no line end, so a line can follow.
  void EndLine(std::size_t index);

  std::vector<Line> lines_;
  bool modified_ = false;
};

// The letter-pair text of `bytes`, and the bytes of a letter-pair text
// (nullopt when the number of letters is odd).
std::string EncodeLetterPairs(std::span<const std::uint8_t> bytes);
std::optional<std::vector<std::uint8_t>> DecodeLetterPairs(std::string_view letters);

}  // namespace veltrane::store
