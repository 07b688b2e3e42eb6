// Number, date and time texts of the compiler's reports, list files and
// previews.
//
// Numbers follow the class library's fixed and general float formats
// (common/numformat.h) with the decimal comma of the Polish system the
// program was made for: FormatFixed(1.5, 7, 3) -> "1,500".
//
// The date is the short date "YYYY-MM-DD" and the time the long time
// "HH:MM:SS" (24 hours), the Polish system formats.
#pragma once

#include <ctime>
#include <string>

#include "common/numformat.h"

namespace compiler {

inline constexpr numformat::Separators kDecimalComma{",", ""};

inline std::string FormatFixed(double value, int precision, int digits) {
    return numformat::FormatFixed(value, precision, digits, kDecimalComma);
}

inline std::string FormatGeneral(double value, int precision, int digits) {
    return numformat::FormatGeneral(value, precision, digits, kDecimalComma);
}

std::string FormatDate(const std::tm& when);
std::string FormatTime(const std::tm& when);

// The local date and time of now, for hosts that stamp real reports.
std::tm LocalNow();

}  // namespace compiler
