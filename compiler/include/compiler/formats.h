// Number, date and time texts of the compiler's reports, list files and
// previews.
//
// Numbers follow the float formats of the original class library, with the
// decimal comma of the Polish system the program was made for:
//
// - FormatFixed(x, P, D): x is rounded once to at most P significant digits
//   and at most D decimals (round half away from zero on the exact value),
//   then shown with exactly D decimals: 1.5 -> "1,500" (P 7, D 3),
//   -0.0004 -> "0,000" (a value that rounds to zero carries no sign). When x
//   has more than P digits before the separator the fixed form would invent
//   digits, so the general form with precision P is used instead:
//   12345678 -> "1,234568E7".
// - FormatGeneral(x, P, D): x rounded to P significant digits, trailing zeros
//   and a trailing separator dropped: 2.5 -> "2,5", 100 -> "100". Scientific
//   form when x has more than P digits before the separator or |x| < 0.00001:
//   mantissa as above, "E", "-" for a negative exponent only, and at least D
//   exponent digits (D 0..4): 1e20 -> "1E20", 1.5e-7 -> "1,5E-7".
// - Not-a-number and infinities read "NAN", "INF" and "-INF".
//
// The date is the short date "YYYY-MM-DD" and the time the long time
// "HH:MM:SS" (24 hours), the Polish system formats.
#pragma once

#include <ctime>
#include <string>

std::string FormatFixed(double value, int precision, int digits);
std::string FormatGeneral(double value, int precision, int digits);

std::string FormatDate(const std::tm& when);
std::string FormatTime(const std::tm& when);

// The local date and time of now, for hosts that stamp real reports.
std::tm LocalNow();
