// Texts of the constants page and the sixteen module previews, and the
// splitting of a program text into editor lines.
#include <algorithm>
#include <string>

#include "common/text_lines.h"
#include "compiler/formats.h"
#include "compiler/output.h"

namespace compiler {
namespace {

// Turns a compiled CComp into display lines and splits program text for the editor. Both previews
// walk their table up to the smaller of its counter and its size, and read it without changing it.
// Commands are rebuilt from their parsed parameters, with PreviewParam choosing the text by type
// and source, and are then grouped by module.
std::string PreviewParam(const SCommadn& cmd, int p) {
    const char type = cmd.ParamType[p];
    const ParamSource source = cmd.ParamSource[p];
    if (type == 'f' && source == ParamSource::Literal) return FormatFixed(cmd.FloatValue[p], 7, 3);
    // A register number held as a float is printed without decimals, so that 50 reads $50 as it
    // does in the integer case.
    if (type == 'f' && source == ParamSource::Register) return "$" + FormatFixed(cmd.FloatValue[p], 7, 0);
    if (type == 'i' && source == ParamSource::Literal) return std::to_string(cmd.IntValue[p]);
    if (type == 'i' && source == ParamSource::Register) return "$" + std::to_string(cmd.IntValue[p]);
    if (type == 's') return cmd.TextValue[p];
    return {};  // the analog input shows as an empty place
}

}  // namespace

std::vector<std::string> ShowConstants(const CComp& comp) {
    const uint32_t count = std::min<uint32_t>(comp.ConstantCount, comp.ConstantTable.size());
    std::size_t width = 0;
    // The width covers the same entries as the loop below, so the unsigned subtraction there
    // cannot wrap.
    for (uint32_t i = 0; i < count; ++i) width = std::max(width, comp.ConstantTable[i].Name.size());

    std::vector<std::string> lines;
    lines.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        const SParam& c = comp.ConstantTable[i];
        // Pads names so the equals signs line up: with width 5, AX gets three extra spaces.
        std::string line = "# " + c.Name + std::string(width - c.Name.size(), ' ') + " = ";
        if (c.Type == 'f') {
            line += FormatFixed(c.FloatValue, 7, 3);
        } else if (c.Type == 'i') {
            line += std::to_string(c.IntValue);
        } else if (c.Type == 's') {
            line += c.TextValue;
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

std::vector<std::vector<std::string>> ShowModulePrograms(const CComp& comp) {
    // A module without commands keeps its empty list.
    std::vector<std::vector<std::string>> modules(kModuleCount);
    const uint32_t count = std::min<uint32_t>(comp.TotalCommands, comp.CommandTable.size());
    for (uint32_t i = 0; i < count; ++i) {
        const SCommadn& cmd = comp.CommandTable[i];
        // The first parameter is the module number and picks the list; table order is kept within
        // each module.
        const int32_t m = cmd.IntValue[0];
        if (m < 0 || m >= kModuleCount) continue;  // stored commands always name 0..15
        std::string line = cmd.Name + "(";
        for (int p = 0; p < cmd.ParamCount && p < kMaxCallParams; ++p) {
            if (p != 0) line += "; ";
            line += PreviewParam(cmd, p);
        }
        line += ")";
        modules[m].push_back(std::move(line));
    }
    return modules;
}

std::vector<std::string> SplitProgramText(std::string_view text) {
    // The editor always holds at least one line, an empty one for no text.
    std::vector<std::string> lines = textlines::SplitLines(text).Lines;
    if (lines.empty()) lines.emplace_back();
    return lines;
}

}  // namespace compiler
