#include "builder/log_line.h"

#include <charconv>
#include <cmath>
#include <vector>

namespace fenwoll {
namespace {

// Splits UTF-8 text into characters: each starts at a byte that is not a
// continuation byte (10xxxxxx). Stray bytes count as one character each.
std::vector<std::string_view> Characters(std::string_view text) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < text.size()) {
        size_t j = i + 1;
        while (j < text.size() && (static_cast<uint8_t>(text[j]) & 0xC0) == 0x80) ++j;
        out.push_back(text.substr(i, j - i));
        i = j;
    }
    return out;
}

using Columns = std::vector<std::string_view>;

void Put(Columns& line, size_t from, std::string_view text, size_t maxChars) {
    const auto chars = Characters(text);
    for (size_t i = 0; i < chars.size() && i < maxChars && from + i < line.size(); ++i) {
        line[from + i] = chars[i];
    }
}

std::string Join(const Columns& line) {
    std::string out;
    for (auto c : line) out += c;
    return out;
}

// Inserts a blank between groups of three digits of an unsigned integer text.
std::string GroupThousands(std::string_view digits) {
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ' ';
        out += digits[i];
    }
    return out;
}

}  // namespace

std::string FormatLogHeader(std::string_view label) {
    Columns line(kLogLineWidth, "-");
    Put(line, 2, label, 38);
    return Join(line);
}

std::string FormatLogValue(std::string_view label, std::string_view value) {
    Columns line(kLogLineWidth, "-");
    for (size_t c = 2; c < 20; ++c) line[c] = " ";
    Put(line, 2, label, 18);
    Put(line, 20, value, 19);
    return Join(line);
}

std::string FormatLogLine(std::string_view label, std::string_view value) {
    return value == "0" ? FormatLogHeader(label) : FormatLogValue(label, value);
}

std::string FormatNumber(double value, int decimals) {
    if (!std::isfinite(value)) return std::isnan(value) ? "NAN" : (value > 0 ? "INF" : "-INF");
    char buf[400];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    std::string_view text(buf, static_cast<size_t>(res.ptr - buf));
    std::string sign;
    if (!text.empty() && text.front() == '-') {
        text.remove_prefix(1);
        // "-0,00" after rounding shows without the sign
        if (text.find_first_not_of("0.") != std::string_view::npos) sign = "-";
    }
    const size_t dot = text.find('.');
    std::string out = sign + GroupThousands(text.substr(0, dot));
    if (dot != std::string_view::npos) out += "," + std::string(text.substr(dot + 1));
    return out;
}

std::string FormatKb(uint64_t bytes) {
    const uint64_t tenths = (bytes * 10 + 512) / 1024;
    return GroupThousands(std::to_string(tenths / 10)) + "," + std::to_string(tenths % 10) + " kB";
}

}  // namespace fenwoll
