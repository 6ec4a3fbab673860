// SPDX-License-Identifier: GPL-3.0-or-later
// Windows-1251, the 8-bit code page of the data files and the result log.
//
// Our own table instead of Qt's codec: that one exists only in builds with
// ICU. Every byte decodes (the one unassigned byte 0x98 to U+0098), so bytes
// read from a file survive a round trip through UTF-8 unchanged.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace veltrane::store::cp1251 {

// UTF-8 to Windows-1251. A character the code page cannot hold, and each
// byte of malformed UTF-8, becomes "?".
std::string FromUtf8(std::string_view utf8);

// Windows-1251 to UTF-8.
std::string ToUtf8(std::string_view bytes);

// The byte with its letter case folded to lower case: A-Z, and the Cyrillic
// capitals of the code page (А-Я, Ё, Ђ, Ѓ, Є, Ѕ, І, Ї, Ј, Љ, Њ, Ћ, Ќ, Ў, Џ, Ґ).
std::uint8_t FoldCase(std::uint8_t byte);

// Equal without regard to letter case, by FoldCase.
bool EqualNoCase(std::string_view a, std::string_view b);

}  // namespace veltrane::store::cp1251
