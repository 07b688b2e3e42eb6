/*
 * Splits text into lines at CR, LF or CRLF, noting the kind of the first break only, and joins
 * lines with one given break.
 */
#include "common/text_lines.h"

namespace textlines {

SplitText SplitLines(std::string_view text) {
    SplitText out;
    bool breakSeen = false;
    std::string line;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c != '\r' && c != '\n') {
            line += c;
            continue;
        }
        LineBreak brk = c == '\n' ? LineBreak::Lf : LineBreak::Cr;
        // Taken as one break: left unskipped, the LF would add an empty line.
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            brk = LineBreak::CrLf;
            ++i;
        }
        if (!breakSeen) {
            out.Break = brk;
            breakSeen = true;
        }
        out.Lines.push_back(std::move(line));
        line.clear();
    }
    // What follows the last break is a line even when empty, so "a\n" gives "a" and "" and joins
    // back unchanged.
    if (!text.empty()) out.Lines.push_back(std::move(line));
    return out;
}

const char* BreakText(LineBreak brk) { return brk == LineBreak::CrLf ? "\r\n" : brk == LineBreak::Lf ? "\n" : "\r"; }

std::string JoinLines(const std::vector<std::string>& lines, LineBreak brk) {
    const char* sep = BreakText(brk);
    std::string out;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) out += sep;
        out += lines[i];
    }
    return out;
}

}  // namespace textlines
