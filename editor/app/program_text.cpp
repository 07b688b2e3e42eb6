/*
 * Counts lines by walking back from the end past empty strings.
 */
#include "program_text.h"

namespace progtext {

int UsedLineCount(const std::vector<std::string>& lines) {
    size_t n = lines.size();
    while (n > 0 && lines[n - 1].empty()) --n;
    return static_cast<int>(n);
}

}  // namespace progtext
