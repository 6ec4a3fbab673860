// SPDX-License-Identifier: GPL-3.0-or-later
// Number text: the two written forms of numbers and their parsing.
//
// Every number the programs print or read uses "." as decimal separator,
// whatever the user's locale.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace veltrane {

// Fixed form: at least one integer digit, exactly `decimals` decimals,
// "-" for negatives, no grouping. Ties are rounded half away from zero on
// the value's 18-digit decimal text, as a person rounds (0.125 -> "0.13").
// A value that rounds to zero has no minus sign. Magnitudes of 1E18 and
// above use the general form; non-finite values are INF, -INF and NAN.
std::string FormatFixed(long double value, int decimals);

// The fixed form appended to `text`: the cheap way to build a log line.
void AppendFixed(std::string& text, long double value, int decimals);

// Decimals of a pattern such as "0.000" (3).
int PatternDecimals(std::string_view pattern);

// Fixed form with the decimals given as a pattern such as "0.000".
std::string FormatPattern(long double value, std::string_view pattern);

// General form: at most 15 significant digits, no trailing zeros, exponent
// form ("1.5E-7", "2.5E15") when the decimal exponent is below -4 or at
// least 15.
std::string FormatGeneral(long double value);

// The general form with `significant` (1..21) significant digits instead of
// 15: exponent form when the decimal exponent is below -4 or at least
// `significant`. 17 digits tell every double apart.
std::string FormatSignificant(long double value, int significant);
// The same appended to `text`.
void AppendSignificant(std::string& text, long double value, int significant);

// Text to number: optional blanks around, optional sign, digits with an
// optional fraction, optional exponent. Anything else, or a value beyond the
// extended range, raises EConvertError
// "'<text>' is not a valid floating point value".
long double ParseFloat(std::string_view text);
std::optional<long double> TryParseFloat(std::string_view text);

// Text to a 32-bit integer: optional blanks around, optional sign, digits.
// Anything else raises EConvertError "'<text>' is not a valid integer value".
std::int32_t ParseInteger(std::string_view text);
std::optional<std::int32_t> TryParseInteger(std::string_view text);

// The conversion error's message for a text, as the parsers raise it. The
// text appears whole, its control characters made visible.
std::string NotAFloatMessage(std::string_view text);
std::string NotAnIntegerMessage(std::string_view text);

// The UTF-8 text with each control character (U+0000..U+001F, U+007F,
// U+0080..U+009F) written as "\xHH", its code in hex: a message quoting
// outside text then shows it whole (a NUL would end the C string of what())
// and shows what no glyph shows. Everything else is kept as it is.
std::string VisibleControls(std::string_view text);

namespace detail {
// The reference rounding of FormatFixed, without its fast path.
std::string FormatFixedExact(long double value, int decimals);
// FormatSignificant with the C library's digits, without its fast path.
std::string FormatSignificantExact(long double value, int significant);
// TryParseFloat with the C library's strtold alone, without its fast path.
std::optional<long double> TryParseFloatPlainly(std::string_view text);
}  // namespace detail

}  // namespace veltrane
