/*
 * Builds log lines as 40 one-character columns and formats the numbers shown in them. Each column
 * is a view of one UTF-8 character, so cutting and padding never split one. Put overwrites columns
 * of a prepared line, and Join turns them into bytes, which may exceed 40.
 */
#include "builder/log_line.h"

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

// Columns past the end of the text keep their hyphen or blank. The line then holds views into the
// text, which must live until Join.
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

}  // namespace

std::string GroupThousands(std::string_view digits, const NumberStyle& style) {
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // With "1234567", separators go in where 6 and 3 digits remain: "1 234 567".
        if (i > 0 && (digits.size() - i) % 3 == 0) out += style.groupSeparator;
        out += digits[i];
    }
    return out;
}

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

std::string FormatKb(uint64_t bytes, const NumberStyle& style) {
    // Adding half of 1,024 rounds halves up: 100,000 bytes give 1,000,512 / 1,024 = 977 tenths,
    // shown as 97,7.
    const uint64_t tenths = (bytes * 10 + 512) / 1024;
    return GroupThousands(std::to_string(tenths / 10), style) + style.decimalPoint + std::to_string(tenths % 10) +
           " kB";
}

}  // namespace fenwoll
