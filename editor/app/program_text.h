// Program text files: the editor's lines as 8-bit text (code page 1250), no
// header. Loading splits at CR LF, LF or CR; saving joins the lines with the
// break the last loaded file used (CR LF by default) and writes none after
// the last line, so a file that uses one kind of break throughout comes
// back byte for byte.
#pragma once

#include <string>
#include <vector>

#include "common/text_lines.h"

namespace progtext {

using textlines::JoinLines;
using textlines::LineBreak;
using textlines::SplitLines;
using textlines::SplitText;

// Lines up to and including the last one that is not the empty string; 0
// when every line is empty. A line of blanks counts.
int UsedLineCount(const std::vector<std::string>& lines);

}  // namespace progtext
