// Program text files: the editor's lines as 8-bit text, no header.
//
// Loading splits at CR LF, LF or CR; a text that ends with a line break
// gives an empty last line. Saving joins the lines with one kind of break
// and writes none after the last line, so a file that uses one kind of
// break throughout comes back byte for byte.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace progtext {

enum class LineBreak { CrLf, Lf, Cr };

struct SplitText {
    std::vector<std::string> Lines;
    LineBreak Break = LineBreak::CrLf;  // the first break of the text; CR LF when there is none
};

// An empty text gives no lines.
SplitText SplitLines(std::string_view text);

std::string JoinLines(const std::vector<std::string>& lines, LineBreak brk);

// Lines up to and including the last one that is not the empty string; 0
// when every line is empty. A line of blanks counts.
int UsedLineCount(const std::vector<std::string>& lines);

}  // namespace progtext
