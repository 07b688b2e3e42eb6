// Date and time texts (formats described in the header).
#include "compiler/formats.h"

#include <cstdio>
#include <string>

namespace compiler {

// Formats a broken-down time as fixed-width text; tm counts years from 1900 and months from 0, so
// tm_year 124 with tm_mon 0 prints as 2024-01.
std::string FormatDate(const std::tm& when) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", when.tm_year + 1900, when.tm_mon + 1, when.tm_mday);
    return buf;
}

std::string FormatTime(const std::tm& when) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", when.tm_hour, when.tm_min, when.tm_sec);
    return buf;
}

std::tm LocalNow() {
    const std::time_t now = std::time(nullptr);
    std::tm out{};
    // localtime_r fills the caller's struct, not shared static storage.
    localtime_r(&now, &out);
    return out;
}

}  // namespace compiler
