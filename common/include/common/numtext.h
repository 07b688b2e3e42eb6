// Locale-free number texts.
//
// The motion language lets the user write numbers with a decimal point or a
// decimal comma. The original conversions turned every "." into "," and then
// used comma-decimal conversions; these functions reproduce that exactly
// without touching the C locale, strtod or iostreams.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace numtext {

// Replaces every "." of the text by ","; all other characters stay.
void DotToComma(std::string& text);

// Optional "+" or "-", then one or more decimal digits, within int32.
// Anything else (empty text, blanks, exponent, hexadecimal) fails.
std::optional<int32_t> ParseDecimalInt(std::string_view text);

// The class library's string-to-integer forms: the decimal form above, or
// hexadecimal written "$1F", "0x1F" or "0X1F" (optionally signed). Hex values
// take up to 32 bits and are read as a two's-complement int32.
std::optional<int32_t> ParseLibraryInt(std::string_view text);

// Comma-decimal number: optional sign, decimal digits with at most one ",",
// at least one digit. No exponent, no "inf"/"nan", no ".". A value whose
// magnitude exceeds the float32 range fails; a value too small for float32
// becomes the nearest float32 (possibly zero).
std::optional<float> ParseCommaFloat(std::string_view text);

// Decimal separators for ParseUserFloat.
inline constexpr std::string_view kCommaOrPoint = ",.";

// A number typed by the user: optional "+" or "-", decimal digits with at
// most one decimal separator (any one character of `decimalSeparators`, e.g.
// "," or kCommaOrPoint), at least one digit, then optionally "e" or "E", an
// optional sign and one or more digits. Nothing else: no blanks, grouping,
// "nan", "inf" or hexadecimal. A value beyond the double range fails; one
// too small for a double becomes zero. Callers clamp the result to their
// field's range before they narrow it to float32.
std::optional<double> ParseUserFloat(std::string_view text, std::string_view decimalSeparators);

}  // namespace numtext
