// SPDX-License-Identifier: GPL-3.0-or-later
// Column arithmetic on UTF-8 lines: the log counts positions in code points
// (a column is a code point, whatever its width on screen).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace veltrane::ui::utf8 {

inline constexpr std::size_t kMalformed = static_cast<std::size_t>(-1);

// Number of code points in `text`, or kMalformed when `text` is not
// well-formed UTF-8 (stray continuation bytes, overlong forms, surrogates,
// code points above U+10FFFF, sequences cut short).
std::size_t CountColumns(std::string_view text);

// Byte offset at which column `column` of well-formed `text` begins; the
// size of `text` when the line is shorter.
std::size_t ByteOffset(std::string_view text, std::size_t column);

// `text` with every malformed sequence replaced by U+FFFD, so that the bytes
// kept and the characters drawn always agree.
std::string Sanitized(std::string_view text);

namespace detail {
// CountColumns without its eight ASCII bytes at a time, for the differential
// test: one sequence after another.
std::size_t CountColumnsPlainly(std::string_view text);
}  // namespace detail

}  // namespace veltrane::ui::utf8
