// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/store/result_log.h"

#include <vector>

#include "shell/store/cp1251.h"
#include "shell/store/file_io.h"

namespace veltrane::store {

// Turns UTF-8 lines into Windows-1251 bytes and replaces the result file with them. A whole text
// is first cut into lines, so both ways of saving share one encoder.
std::string EncodeResultLog(std::span<const std::string_view> lines) {
  std::string bytes;
  for (const std::string_view line : lines) {
    bytes += cp1251::FromUtf8(line);
    bytes += "\r\n";
  }
  return bytes;
}

void SaveResultLog(const std::filesystem::path& path, std::span<const std::string_view> lines) {
  ReplaceFile(path, EncodeResultLog(lines));
}

void SaveResultLogText(const std::filesystem::path& path, std::string_view text) {
  // The views point into the caller's text, so nothing is copied before encoding. "a\r\nb\n" gives
  // "a", "b" and "", written as three CR LF lines.
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t feed = text.find('\n');
    std::string_view line = text.substr(0, feed);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (feed == std::string_view::npos) break;
    text.remove_prefix(feed + 1);
    if (text.empty()) lines.push_back({});  // a text ending in "\n" ends with an empty line
  }
  SaveResultLog(path, lines);
}

}  // namespace veltrane::store
