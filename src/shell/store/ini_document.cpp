// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/store/ini_document.h"

#include <algorithm>

#include "shell/core/numtext.h"
#include "shell/store/cp1251.h"

namespace veltrane::store {
namespace {

// Holds the file as a list of lines, each split into content and line end, and parses a line's
// content anew at each lookup, so untouched lines go back out byte for byte. Names arrive in
// UTF-8, are converted to Windows-1251 and looked up in two steps: the first section of that name,
// then the first such key inside it. The typed reads share RawValue and the typed writes share
// WriteRaw. An edit that changes the lines sets modified_, which tells a caller whether there is
// anything to save.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// What a line is, seen through the service's eyes.
struct Parsed {
  enum class Kind { kBlank, kComment, kSection, kKey } kind = Kind::kBlank;
  std::string_view name;   // the section or key name, trimmed
  std::string_view value;  // a key's value, trimmed
};

// The result's name and value are views into `content`, so they hold only while that string is
// neither changed nor destroyed.
Parsed Parse(std::string_view content) {
  Parsed line;
  const std::string_view text = Trim(content);
  if (text.empty()) return line;
  if (text.front() == ';') {
    line.kind = Parsed::Kind::kComment;
    return line;
  }
  // Text after the first "]" is ignored, so "[a] b" is section "a". Without a "]" the line falls
  // through and counts as a key: "[a=1" is key "[a" with value "1".
  if (text.front() == '[') {
    const std::size_t close = text.find(']');
    if (close != std::string_view::npos) {
      line.kind = Parsed::Kind::kSection;
      line.name = Trim(text.substr(1, close - 1));
      return line;
    }
  }
  // A line without "=" is a key without a value.
  line.kind = Parsed::Kind::kKey;
  // Only the first "=" splits: "a=b=c" is key "a" with value "b=c".
  const std::size_t equals = text.find('=');
  line.name = Trim(text.substr(0, equals));
  if (equals != std::string_view::npos) line.value = Trim(text.substr(equals + 1));
  return line;
}

// Text as the file holds it. A name or value must stay on its line: line
// breaks inside it become blanks.
std::string EncodeValue(std::string_view utf8) {
  std::string bytes = cp1251::FromUtf8(utf8);
  std::replace_if(
      bytes.begin(), bytes.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
  return bytes;
}

// Blanks around a name do not count.
std::string EncodeName(std::string_view utf8) { return std::string(Trim(EncodeValue(utf8))); }

}  // namespace

IniDocument::IniDocument(std::string_view bytes) {
  while (!bytes.empty()) {
    const std::size_t feed = bytes.find('\n');
    std::string_view content = bytes.substr(0, feed);
    // A last line without a feed takes all that remains, and a feed at the very end adds no empty
    // line: "a\n" is one line.
    bytes.remove_prefix(feed == std::string_view::npos ? bytes.size() : feed + 1);
    std::string end = feed == std::string_view::npos ? "" : "\n";
    if (!content.empty() && content.back() == '\r') {
      content.remove_suffix(1);
      end.insert(0, "\r");
    }
    lines_.push_back({std::string(content), std::move(end)});
  }
}

std::string IniDocument::Bytes() const {
  std::string bytes;
  for (const Line& line : lines_) bytes += line.content + line.end;
  return bytes;
}

// Later sections of the same name are not searched. The block stops before the next header,
// whatever its name, or at the end of the document.
std::optional<IniDocument::Block> IniDocument::FindSection(std::string_view name1251) const {
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const Parsed line = Parse(lines_[i].content);
    if (line.kind != Parsed::Kind::kSection || !cp1251::EqualNoCase(line.name, name1251)) continue;
    std::size_t end = i + 1;
    while (end < lines_.size() && Parse(lines_[end].content).kind != Parsed::Kind::kSection) ++end;
    return Block{i, end};
  }
  return std::nullopt;
}

std::optional<std::size_t> IniDocument::FindKey(const Block& block, std::string_view key1251) const {
  for (std::size_t i = block.header + 1; i < block.end; ++i) {
    const Parsed line = Parse(lines_[i].content);
    if (line.kind == Parsed::Kind::kKey && cp1251::EqualNoCase(line.name, key1251)) return i;
  }
  return std::nullopt;
}

bool IniDocument::HasSection(std::string_view section) const {
  const std::string section1251 = EncodeName(section);
  return !section1251.empty() && FindSection(section1251).has_value();
}

std::optional<std::string> IniDocument::RawValue(std::string_view section, std::string_view key,
                                                 std::size_t maxChars) const {
  const std::string section1251 = EncodeName(section);
  const std::string key1251 = EncodeName(key);
  if (section1251.empty() || key1251.empty()) return std::nullopt;
  const auto block = FindSection(section1251);
  if (!block) return std::nullopt;
  const auto index = FindKey(*block, key1251);
  if (!index) return std::nullopt;
  std::string_view value = Parse(lines_[*index].content).value;
  // The size check keeps a lone quotation mark from counting as both ends of a pair. The pair goes
  // before the cut, so with a limit of 10 a quoted ten-digit number is kept whole.
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
    value = value.substr(1, value.size() - 2);
  }
  return std::string(value.substr(0, maxChars));
}

int IniDocument::ReadInteger(std::string_view section, std::string_view key, int defaultValue) const {
  const auto text = RawValue(section, key, kIntegerChars);
  // Blanks around the value are already gone, so one at the end comes from inside quotation marks
  // or from the cut: "123456789 0" is cut to "123456789 " and reads as the default.
  if (!text || text->empty() || IsBlank(text->back())) return defaultValue;
  return TryParseInteger(*text).value_or(defaultValue);
}

std::string IniDocument::ReadString(std::string_view section, std::string_view key,
                                    std::string_view defaultValue) const {
  const auto text = RawValue(section, key, kStringChars);
  if (!text || text->empty()) return std::string(defaultValue);
  return cp1251::ToUtf8(*text);
}

bool IniDocument::ReadBinary(std::string_view section, std::string_view key, std::span<std::uint8_t> buffer) const {
  const auto text = RawValue(section, key, kBinaryChars);
  if (!text || text->empty() || text->front() == '#') return false;
  if (text->size() % 2 != 0 || buffer.size() < text->size() / 2) return false;
  // The even length was checked above, so the result holds a value. The buffer is first touched by
  // the copy below, after the last refusal.
  const auto bytes = DecodeLetterPairs(*text);
  std::copy(bytes->begin(), bytes->end(), buffer.begin());
  return true;
}

void IniDocument::EndLine(std::size_t index) {
  // A lone "\r" has no feed, so a line added after it would be read back as part of this one. A
  // line that ends in "\n" keeps that end.
  if (lines_[index].end.empty() || lines_[index].end == "\r") lines_[index].end = "\r\n";
}

void IniDocument::WriteRaw(std::string_view section, std::string_view key, std::string_view value1251) {
  const std::string section1251 = EncodeName(section);
  const std::string key1251 = EncodeName(key);
  if (section1251.empty() || key1251.empty()) return;
  const auto block = FindSection(section1251);
  if (!block) {
    if (!lines_.empty()) EndLine(lines_.size() - 1);
    lines_.push_back({"[" + section1251 + "]", "\r\n"});
    lines_.push_back({key1251 + "=" + std::string(value1251), "\r\n"});
    modified_ = true;
    return;
  }
  if (const auto index = FindKey(*block, key1251)) {
    // The key keeps the spelling the file gave it.
    Line& line = lines_[*index];
    // Built as a separate string because the name is a view into line.content. The whole line is
    // compared, so writing 5 over "Key = 5" gives "Key=5" and counts as a change, while writing it
    // over "Key=5" does not.
    const std::string replaced = std::string(Parse(line.content).name) + "=" + std::string(value1251);
    if (replaced != line.content) line.content = replaced, modified_ = true;
    return;
  }
  // Finds the last line that is not blank, comments included, so the new key lands ahead of the
  // blank lines before the next header. With the header at 0, a key at 1 and a blank at 2, it goes
  // in at 2.
  std::size_t last = block->header;
  for (std::size_t i = block->header + 1; i < block->end; ++i) {
    if (Parse(lines_[i].content).kind != Parsed::Kind::kBlank) last = i;
  }
  EndLine(last);
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(last + 1),
                Line{key1251 + "=" + std::string(value1251), "\r\n"});
  modified_ = true;
}

void IniDocument::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  WriteRaw(section, key, EncodeValue(value));
}

void IniDocument::WriteInteger(std::string_view section, std::string_view key, int value) {
  WriteRaw(section, key, std::to_string(value));
}

void IniDocument::WriteFloat(std::string_view section, std::string_view key, double value) {
  WriteRaw(section, key, FormatGeneral(static_cast<long double>(value)));
}

void IniDocument::WriteBinary(std::string_view section, std::string_view key, std::span<const std::uint8_t> bytes) {
  WriteRaw(section, key, EncodeLetterPairs(bytes));
}

void IniDocument::EraseSection(std::string_view section) {
  const std::string section1251 = EncodeName(section);
  if (section1251.empty()) return;
  // Erasing shifts the indices, so each pass searches afresh, until no header has the name.
  while (const auto block = FindSection(section1251)) {
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(block->header),
                 lines_.begin() + static_cast<std::ptrdiff_t>(block->end));
    modified_ = true;
  }
}

std::string EncodeLetterPairs(std::span<const std::uint8_t> bytes) {
  std::string letters;
  letters.reserve(bytes.size() * 2);
  for (const std::uint8_t byte : bytes) {
    // The byte 0x2F gives "PC": 15 for the low half, then 2 for the high half.
    letters += static_cast<char>('A' + byte % 16);
    letters += static_cast<char>('A' + byte / 16);
  }
  return letters;
}

std::optional<std::vector<std::uint8_t>> DecodeLetterPairs(std::string_view letters) {
  if (letters.size() % 2 != 0) return std::nullopt;
  std::vector<std::uint8_t> bytes(letters.size() / 2);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // Any character decodes: the low half from the first letter (its
    // remainder keeps the sign of the difference), the high half from the
    // second, kept to 8 bits.
    const int low = (static_cast<std::uint8_t>(letters[2 * i]) - 'A') % 16;
    const int high = static_cast<std::uint8_t>(letters[2 * i + 1]) - 'A';
    // The mask wraps a sum outside 0..255: "0A" gives low -1 and high 0, and -1 becomes 255.
    bytes[i] = static_cast<std::uint8_t>((low + 16 * high) & 0xFF);
  }
  return bytes;
}

}  // namespace veltrane::store
