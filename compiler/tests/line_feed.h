// Test helper: runs program lines through the compiler the way the compile
// driver does (strip, parse, then dispatch a command or store a constant).
#pragma once

#include <charconv>
#include <string>

#include "compiler/comp.h"

namespace compiler::testing_support {

// Starts a new program on the same compiler, as a compile does: records
// zeroed, counters reset, table entries left for the counters to hide.
inline void NewProgram(CComp& comp) {
    comp.ZeroRecords();
    comp.TotalCommands = comp.ErrorCount = comp.ConstantCount = comp.LabelCount = 0;
    comp.RecordsPerModule.fill(0);
    comp.CommandsSeen.fill(0);
}

// Returns the parser's status for empty, comment and constant lines, the
// dispatcher's result for a command line, and 52/53 for a constant that the
// driver refuses.
inline uint8_t FeedLine(CComp& comp, SCommadn& cmd, const std::string& line) {
    const uint8_t status = comp.ParseLine(CComp::StripLine(line), cmd);
    if (status == code::Command) return comp.DispatchCommand(cmd);
    if (status == code::Constant || status == code::FormulaConstant) {
        if (CComp::IsDuplicateConstant(comp.ConstantTable, cmd, comp.ConstantCount)) return code::DuplicateConstant;
        if (comp.ConstantCount >= static_cast<uint32_t>(kMaxConstants)) return code::TooManyConstants;
        SParam& p = comp.ConstantTable[comp.ConstantCount++];
        p.Name = cmd.Name;
        p.Type = cmd.ParamType[1];
        p.IntValue = cmd.IntValue[0];
        p.FloatValue = cmd.FloatValue[0];
        p.TextValue = cmd.TextValue[0];
    }
    return status;
}

// The shortest text that reads back as the same float.
inline std::string FloatText(float v) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// One typed value as "i5", "f2.5" or "sabc".
inline std::string TypedValue(char type, int32_t i, float f, const std::string& s) {
    switch (type) {
    case 'i':
        return "i" + std::to_string(i);
    case 'f':
        return "f" + FloatText(f);
    case 's':
        return "s" + s;
    default:
        return std::string(1, type);
    }
}

}  // namespace compiler::testing_support
