// The class library's float formats, without locale or Qt: the caller passes
// the decimal and thousands separators (UTF-8 text, e.g. "," and "\u00A0"
// for Polish, "." and "," for English).
//
// - FormatFixed(x, P, D): x is rounded once to at most P significant digits
//   and at most D decimals (round half away from zero on the exact value),
//   then shown with exactly D decimals: 1.5 -> "1,500" (P 7, D 3),
//   -0.0004 -> "0,000" (a value that rounds to zero carries no sign). When x
//   has more than P digits before the separator the fixed form would invent
//   digits, so the general form with precision P is used instead:
//   12345678 -> "1,234568E7".
// - FormatNumber(x, P, D): the fixed form with the digits before the decimal
//   separator grouped by three: 1234567.5 -> "1 234 567,50" (P 15, D 2).
// - FormatGeneral(x, P, D): x rounded to P significant digits, trailing zeros
//   and a trailing separator dropped: 2.5 -> "2,5", 100 -> "100". Scientific
//   form when x has more than P digits before the separator or |x| < 0.00001:
//   mantissa as above, "E", "-" for a negative exponent only, and at least D
//   exponent digits (D 0..4): 1e20 -> "1E20", 1.5e-7 -> "1,5E-7".
// - Not-a-number and infinities read "NAN", "INF" and "-INF".
#pragma once

#include <string>
#include <string_view>

namespace numformat {

// The texts are read during the call only.
struct Separators {
    std::string_view Decimal;
    std::string_view Thousands;
};

std::string FormatFixed(double value, int precision, int digits, const Separators& separators);
std::string FormatNumber(double value, int precision, int digits, const Separators& separators);
std::string FormatGeneral(double value, int precision, int digits, const Separators& separators);

}  // namespace numformat
