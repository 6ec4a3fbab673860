// SPDX-License-Identifier: GPL-3.0-or-later
// Saving the result log as a text file, as both programs' "save result"
// command does.
#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace veltrane::store {

// The lines (UTF-8) as Windows-1251 text, each ended by CR LF; a character
// the code page lacks is written as "?".
std::string EncodeResultLog(std::span<const std::string_view> lines);

// Replaces the file with EncodeResultLog(lines), all or nothing
// (ReplaceFile); EFileWriteError when it fails, the old file then unchanged.
void SaveResultLog(const std::filesystem::path& path, std::span<const std::string_view> lines);
// The same for a text whose lines are separated by "\n" (a "\r" before it
// is dropped); an empty text is no line at all.
void SaveResultLogText(const std::filesystem::path& path, std::string_view text);

}  // namespace veltrane::store
