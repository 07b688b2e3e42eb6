// Compile driver: the pass over the lines, label resolution and the report.
#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <unordered_map>

#include "common/byte_order.h"
#include "common/cp1250.h"
#include "compiler/comp.h"
#include "compiler/output.h"

namespace compiler {
namespace {

// Texts of the report, converted once to code page 1250.
struct ReportTexts {
    std::string Started = cp1250::FromUtf8("Kompilacja rozpoczęta: ");
    std::string ErrorLine = cp1250::FromUtf8("[Błąd - linia: ");
    std::string Module = cp1250::FromUtf8("Moduł ");
    std::string Modules = cp1250::FromUtf8("    Modułów programowanych: ");
    std::string Errors = cp1250::FromUtf8("    Blędów kompilacji:      ");
    std::string Failure = cp1250::FromUtf8("Kompilacja zakończona - PORAŻKA");
    std::string Success = cp1250::FromUtf8("Kompilacja zakończona -  SUKCES");
    std::string Lines = "    Linii programu:         ";
    std::string Commands = cp1250::FromUtf8("    Komend ogólnie:         ");
};

const ReportTexts& Texts() {
    static const ReportTexts texts;
    return texts;
}

constexpr int kReportDashes = 69;
constexpr int kReportLabelWidth = 28;

constexpr uint8_t kJumpOpcodes[] = {OpJump, OpJumpInput, OpJumpVal, OpJumpNotVal, OpInterrupt, OpJumpMsg};
constexpr int kTargetByte = 7;  // bytes 7..10 hold the label name, then the target
constexpr int kTargetSize = 4;

}  // namespace

std::string CompileErrorText(uint8_t errorCode) { return cp1250::FromUtf8(code::Utf8Text(errorCode)); }

void CComp::FileError(int32_t line, uint8_t errorCode) {
    if (ErrorCount >= static_cast<uint32_t>(kMaxErrors)) return;
    CompileErrors[ErrorCount] = {line, errorCode};
    ++ErrorCount;
}

void CComp::Compile(const std::vector<std::string>& lines, CompileHost& host) {
    const int32_t n = LineCount(lines);
    ErrorCount = TotalCommands = ConstantCount = LabelCount = 0;
    RecordsPerModule.fill(0);
    CommandsSeen.fill(0);
    ConstantIndex.clear();
    ConstantIndexLive = true;
    for (auto& names : LabelNames) names.clear();
    LabelNamesLive = true;
    host.SetProgress(0);
    host.SetProgressMax(n);

    // One working command for the whole compile: the parser fills it line by
    // line and value slots are not cleared between lines.
    SCommadn work;
    for (int32_t i = 0; i < n; ++i) {
        host.SetProgress(i);
        const uint8_t result = ParseLine(StripLine(lines[i]), work);
        switch (result) {
        case code::Comment:
        case code::Empty:
            break;
        case code::Command: {
            const uint8_t r = DispatchCommand(work);
            if (r != code::Encoded) {
                FileError(i + 1, r);
                break;
            }
            const int32_t m = work.IntValue[0];
            if (m < 0 || m >= kModuleCount) {  // an encoder accepts only modules 0..15
                FileError(i + 1, code::BadModule);
                break;
            }
            ++CommandsSeen[m];
            if (TotalCommands >= static_cast<uint32_t>(kMaxCommands) ||
                CommandsSeen[m] > static_cast<uint32_t>(kMaxCommandsPerModule)) {
                FileError(i + 1, code::TooManyCommands);
                break;
            }
            CommandTable[TotalCommands] = work;
            CommandTable[TotalCommands].Line = i + 1;
            ++TotalCommands;
            break;
        }
        case code::Constant:
        case code::FormulaConstant:
            if (IsDuplicateConstant(ConstantTable, work, ConstantCount)) {
                FileError(i + 1, code::DuplicateConstant);
            } else if (ConstantCount >= static_cast<uint32_t>(kMaxConstants)) {
                FileError(i + 1, code::TooManyConstants);
            } else {
                SParam& c = ConstantTable[ConstantCount];
                c.Name = work.Name;
                c.Type = work.ParamType[1];
                c.IntValue = work.IntValue[0];
                c.FloatValue = work.FloatValue[0];
                c.TextValue = work.TextValue[0];
                ConstantIndex.emplace(c.Name, ConstantCount);
                ++ConstantCount;
            }
            break;
        default:
            FileError(i + 1, result);
        }
    }

    ConstantIndexLive = false;
    LabelNamesLive = false;
    ResolveLabels();
    Report(n, host);
}

void CComp::ResolveLabels() {
    // Each module's label names to the last table entry of that name, so
    // that a jump finds its target without a walk through the table. Names
    // compare exactly (same length, same bytes); a name longer than four
    // characters is in the map but no jump can name it.
    std::array<std::unordered_map<std::string_view, const SLabels*>, kModuleCount> targets;
    const uint32_t labels = std::min<uint32_t>(LabelCount, LabelTable.size());
    for (uint32_t k = 0; k < labels; ++k) {
        const SLabels& label = LabelTable[k];
        if (label.Module >= 0 && label.Module < kModuleCount) targets[label.Module][label.Name] = &label;
    }

    for (int m = 0; m < kModuleCount; ++m) {
        // Records past the allocated ones are zero (the caller zeroes the
        // areas), so they hold no jump.
        const uint32_t used = std::min<uint32_t>(RecordsPerModule[m], kRecordsPerArea);
        for (uint32_t j = 0; j < used; ++j) {
            ProgramRecord& rec = Records[m][j];
            if (std::find(std::begin(kJumpOpcodes), std::end(kJumpOpcodes), rec[1]) == std::end(kJumpOpcodes)) {
                continue;
            }
            // The name is the bytes up to the first zero, never past byte 10.
            int length = 0;
            while (length < kTargetSize && rec[kTargetByte + length] != 0) ++length;
            const std::string_view name(reinterpret_cast<const char*>(&rec[kTargetByte]), length);
            // A jump without a name (its name was refused) matches no label,
            // not even a refused label that was left without a name.
            const auto found = name.empty() ? targets[m].end() : targets[m].find(name);
            if (found == targets[m].end()) {
                FileError(0, code::UnresolvedLabel);
                continue;
            }
            byte_order::StoreU32Le(static_cast<uint32_t>(found->second->RecordIndex), &rec[kTargetByte]);
        }
    }
}

void CComp::Report(int32_t lineCount, CompileHost& host) {
    const ReportTexts& t = Texts();
    const std::string dashes(kReportDashes, '-');
    host.ClearReport();
    host.AddReportLine(t.Started + host.DateText() + " o " + host.TimeText());
    host.AddReportLine(dashes);
    for (uint32_t e = 0; e < ErrorCount; ++e) {
        const SCompileError& err = CompileErrors[e];
        host.AddReportLine(t.ErrorLine + std::to_string(err.Line) + "][" + std::to_string(err.Code) + "]  " +
                           CompileErrorText(err.Code));
    }
    if (ErrorCount != 0 && host.WritesProgramFiles()) host.AddReportLine(NotWrittenLine());

    CountModuleCommands();
    host.SetModuleCount(ModuleCount);

    host.AddReportLine(dashes);
    host.AddReportLine("Kompilacja:");
    host.AddReportLine(t.Lines + std::to_string(lineCount));
    host.AddReportLine(t.Commands + std::to_string(TotalCommands));
    for (int k = 0; k < kModuleCount; ++k) {
        if (CommandsSeen[k] == 0) continue;
        std::string label = "       " + t.Module + std::to_string(k) + ":";
        label.resize(kReportLabelWidth, ' ');
        host.AddReportLine(label + std::to_string(CommandsSeen[k]));
    }
    host.AddReportLine(t.Modules + std::to_string(ModuleCount));
    host.AddReportLine(t.Errors + std::to_string(ErrorCount));
    host.AddReportLine(dashes);
    host.AddReportLine(ErrorCount != 0 ? t.Failure : t.Success);
}

}  // namespace compiler
