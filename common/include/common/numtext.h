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

}  // namespace numtext
