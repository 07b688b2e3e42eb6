// The builder's 40-column log lines and the number texts shown in them.
//
// Texts are UTF-8 (the window shows them as they are); columns count
// characters, not bytes, so a Polish label such as "Pamięć:" takes seven
// columns. A line starts as 40 hyphens:
// - header form: the label (at most 38 characters) from column 3 on;
// - label-value form: columns 3 to 20 hold the label (at most 18 characters)
//   padded with blanks, columns 21 to 39 the first 19 characters of the value
//   (hyphens after a shorter value), column 40 stays a hyphen.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace fenwoll {

inline constexpr int kLogLineWidth = 40;

std::string FormatLogHeader(std::string_view label);
std::string FormatLogValue(std::string_view label, std::string_view value);

// The window's single entry: the value "0" selects the header form.
std::string FormatLogLine(std::string_view label, std::string_view value);

// The separators of number texts, as the user's locale gives them (UTF-8).
// The default is the Polish form: decimal comma, blank between thousands.
struct NumberStyle {
    std::string decimalPoint = ",";
    std::string groupSeparator = " ";
};

// Separates every group of three digits of an unsigned integer text.
std::string GroupThousands(std::string_view digits, const NumberStyle& style);

// A byte count in kB with one decimal and " kB", e.g. 100000 -> "97,7 kB".
// Exact (integer) rounding, halves up.
std::string FormatKb(uint64_t bytes, const NumberStyle& style = {});

}  // namespace fenwoll
