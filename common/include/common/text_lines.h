// Lines of 8-bit text files with any of the three line breaks.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace textlines {

enum class LineBreak { CrLf, Lf, Cr };

struct SplitText {
    std::vector<std::string> Lines;
    LineBreak Break = LineBreak::CrLf;  // the first break of the text; CR LF when there is none
};

// Splits at CR LF, LF or CR. A text that ends with a break gives an empty
// last line; an empty text gives no lines.
SplitText SplitLines(std::string_view text);

// The lines joined by the break, with none after the last line.
std::string JoinLines(const std::vector<std::string>& lines, LineBreak brk);

const char* BreakText(LineBreak brk);

}  // namespace textlines
