// Line parser, constants and formula evaluator (not written yet).
#include "compiler/comp.h"

std::string CComp::StripLine(const std::string& line) {
    std::string out;
    for (char c : line) {
        const auto b = static_cast<uint8_t>(c);
        if (b >= 0x21 && b <= 0x7F) out.push_back(c);
    }
    return out;
}

uint8_t CComp::ParseLine(const std::string&, SCommadn&) { return code::Empty; }
uint8_t CComp::ClassifyParam(const std::string&) { return 4; }
uint8_t CComp::EvaluateFormula(const std::string&, SCommadn&) { return code::FormulaConstant; }
uint8_t CComp::CheckName(const std::string&) { return 1; }
uint8_t CComp::CheckParamName(const std::string&) { return 1; }
bool CComp::IsDuplicateConstant(const std::vector<SParam>& table, const SCommadn& decl, uint32_t count) {
    for (uint32_t i = 0; i < count; ++i) {
        if (table[i].Name == decl.Name) return true;
    }
    return false;
}
