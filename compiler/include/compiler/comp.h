// The motion-language compiler: its state object, its tables and its steps.
//
// Pure C++: no Qt, no widgets. Where the compiler reports to the main window
// (message pane, progress bar, module count) it talks to a CompileHost that
// the caller supplies.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "compiler/compile_codes.h"
#include "compiler/program_record.h"

namespace compiler {

// One parsed command (or, transiently, one parsed constant declaration).
struct SCommadn {
    std::string Name;
    std::array<char, kMaxCallParams> ParamType{'*', '*', '*', '*', '*', '*', '*', '*', '*'};
    uint8_t ParamCount = 0;
    uint8_t IntCount = 0;
    uint8_t FloatCount = 0;
    uint8_t TextCount = 0;
    std::array<compiler::ParamSource, kMaxCallParams> ParamSource{};
    std::array<int32_t, kMaxCallParams> IntValue{};
    std::array<float, kMaxCallParams> FloatValue{};
    std::array<std::string, kMaxCallParams> TextValue{};
    int32_t LabelIndex = 0;
    int32_t Line = 0;
};

// One declared constant; only the value matching Type ('i', 'f', 's') counts.
struct SParam {
    std::string Name;
    char Type = 0;
    int32_t IntValue = 0;
    float FloatValue = 0.0f;
    std::string TextValue;
};

// One Label command.
struct SLabels {
    int32_t Module = 0;
    int32_t RecordIndex = 0;
    std::string Name;
};

// The parser's scratch for one call parameter.
struct STempCommandParam {
    std::string Text;
    uint8_t IsNumber = 0;
    uint8_t HasPoint = 0;
    uint8_t Position = 0;
};

// One entry of the error list: line 0 stands for an unresolved label.
struct SCompileError {
    int32_t Line = 0;
    uint8_t Code = 0;
};

// What the compile driver needs from the window that runs it: the message
// pane, the progress bar, the module count and the date and time texts.
class CompileHost {
public:
    virtual ~CompileHost() = default;
    virtual void ClearReport() = 0;
    virtual void AddReportLine(const std::string& cp1250Line) = 0;
    virtual void SetProgressMax(int max) = 0;
    virtual void SetProgress(int position) = 0;
    virtual void SetModuleCount(uint8_t count) = 0;
    virtual std::string DateText() = 0;  // code page 1250
    virtual std::string TimeText() = 0;  // code page 1250
    // Whether a compile without errors writes program_data.kqp and
    // program.txt (the debug-file option): only then does a failed compile
    // report that they were not written.
    virtual bool WritesProgramFiles() const { return true; }
};

// A host that shows nothing: for batch compiles, benchmarks and fuzzing.
class SilentCompileHost : public CompileHost {
public:
    void ClearReport() override {}
    void AddReportLine(const std::string&) override {}
    void SetProgressMax(int) override {}
    void SetProgress(int) override {}
    void SetModuleCount(uint8_t) override {}
    std::string DateText() override { return {}; }
    std::string TimeText() override { return {}; }
};

class CComp;
using Encoder = uint8_t (CComp::*)(SCommadn& cmd, uint8_t opcode);

struct FunctionEntry {
    uint32_t Id;
    std::string_view Name;
    uint32_t ParamCount;
    std::string_view Signature;
    Encoder Encode;
};

extern const std::array<FunctionEntry, kFunctionCount> FunctionTable;

bool CheckFloatRange(float x, float low, float high);

// The report text of a compile error code (code page 1250); empty for a code
// that has no text.
std::string CompileErrorText(uint8_t code);
bool CheckIntRange(int32_t x, int32_t low, int32_t high);

class CComp {
public:
    CComp();

    // --- state (names and meanings as the rest of the program expects) ---
    std::array<std::array<ProgramRecord, kRecordsPerArea>, kModuleCount> Records{};
    std::array<uint32_t, kModuleCount> CommandsPerModule{};
    std::array<uint32_t, kModuleCount> RecordsPerModule{};
    uint32_t TotalCommands = 0;
    uint32_t ErrorCount = 0;
    uint32_t ConstantCount = 0;
    std::array<uint8_t, kModuleCount> ModuleFound{};
    std::array<uint32_t, kModuleCount> CommandsSeen{};
    uint32_t LabelCount = 0;

    // --- tables (fixed size, allocated once; used from 0 up to their counter) ---
    std::vector<SCommadn> CommandTable;  // kMaxCommands entries
    std::vector<SParam> ConstantTable;   // kMaxConstants entries
    std::vector<SLabels> LabelTable;     // kMaxLabels entries
    std::array<STempCommandParam, kMaxCallParams> TempParamTable{};
    std::array<SCompileError, kMaxErrors> CompileErrors{};

    // Module count of the last compile (what the main window shows).
    uint8_t ModuleCount = 0;

    // While Compile runs, constant names map to their table index, kept in
    // step with ConstantTable, so that a word parameter is looked up instead
    // of compared with every constant. Names in the table are unique.
    std::unordered_map<std::string, uint32_t> ConstantIndex;
    bool ConstantIndexLive = false;
    // While Compile runs, the names of each module's entries in LabelTable,
    // kept in step with it, so that a Label command finds an earlier
    // definition of its name without a walk through the table.
    std::array<std::unordered_set<std::string>, kModuleCount> LabelNames;
    bool LabelNamesLive = false;

    // --- compile driver ---
    // Compiles the editor's lines (code page 1250 bytes, one entry per line).
    // The caller zeroes Records first (ZeroRecords).
    void Compile(const std::vector<std::string>& lines, CompileHost& host);
    static int32_t LineCount(const std::vector<std::string>& lines);
    void ZeroRecords();
    void CountModuleCommands();
    // Files an error; only the first kMaxErrors are held, later ones are dropped.
    void FileError(int32_t line, uint8_t code);
    // Second pass: puts the record index of the named label (last matching
    // entry of the same module) into bytes 7..10 of every jump record; an
    // unknown label is filed as line 0.
    void ResolveLabels();
    // Writes the compile report of the last compile to the host.
    void Report(int32_t lineCount, CompileHost& host);

    // --- line parser ---
    static std::string StripLine(const std::string& line);
    uint8_t ParseLine(const std::string& stripped, SCommadn& cmd);
    static uint8_t ClassifyParam(const std::string& text);
    uint8_t EvaluateFormula(const std::string& formula, SCommadn& cmd);
    static uint8_t CheckName(const std::string& text);
    static uint8_t CheckParamName(const std::string& text);
    static bool IsDuplicateConstant(const std::vector<SParam>& table, const SCommadn& decl, uint32_t count);

    // --- dispatcher and allocation ---
    uint8_t DispatchCommand(SCommadn& cmd);
    bool AllocRecord(const SCommadn& cmd, uint8_t opcode);
    // The record AllocRecord appended last for the command's module.
    ProgramRecord& CurrentRecord(const SCommadn& cmd);

    // --- encoders, one per command ---
    uint8_t EncodeCfgDriver(SCommadn& cmd, uint8_t opcode);
    uint8_t EncodeSetVmin(SCommadn& cmd, uint8_t opcode);
    uint8_t EncodeSetVmax(SCommadn& cmd, uint8_t opcode);
    uint8_t EncodeSetAmax(SCommadn& cmd, uint8_t opcode);
    uint8_t EncodeMotorEnable(SCommadn& cmd, uint8_t opcode);
    uint8_t EncodeMotorDisable(SCommadn& cmd, uint8_t opcode);
    uint8_t EncodeSetVdest(SCommadn& cmd, uint8_t opcode);
    uint8_t EncodeSetXdest(SCommadn& cmd, uint8_t opcode);
    uint8_t EncodeGoHome(SCommadn& cmd, uint8_t opcode);
    uint8_t EncodeBrake(SCommadn& cmd, uint8_t opcode);
    uint8_t EncodeStop(SCommadn& cmd, uint8_t opcode);
    uint8_t EncodeSetOut(SCommadn& cmd, uint8_t opcode);
    uint8_t EncodeSetVal(SCommadn& cmd, uint8_t opcode);
    uint8_t EncodeIncVal(SCommadn& cmd, uint8_t opcode);
    uint8_t EncodeDecVal(SCommadn& cmd, uint8_t opcode);
    uint8_t EncodeLabel(SCommadn& cmd, uint8_t opcode);
    uint8_t EncodeJump(SCommadn& cmd, uint8_t opcode);
    uint8_t EncodeJumpInput(SCommadn& cmd, uint8_t opcode);
    uint8_t EncodeJumpVal(SCommadn& cmd, uint8_t opcode);
    uint8_t EncodeWaitTime(SCommadn& cmd, uint8_t opcode);
    uint8_t EncodeWaitMsg(SCommadn& cmd, uint8_t opcode);
    uint8_t EncodeWaitInput(SCommadn& cmd, uint8_t opcode);
    uint8_t EncodeSendMsg(SCommadn& cmd, uint8_t opcode);
    uint8_t EncodeJumpNotVal(SCommadn& cmd, uint8_t opcode);
    uint8_t EncodeInterrupt(SCommadn& cmd, uint8_t opcode);
    uint8_t EncodeCfgPower(SCommadn& cmd, uint8_t opcode);
    uint8_t EncodeEnd(SCommadn& cmd, uint8_t opcode);
    uint8_t EncodeJumpMsg(SCommadn& cmd, uint8_t opcode);
    uint8_t EncodeSetXmove(SCommadn& cmd, uint8_t opcode);
    uint8_t EncodeReturn(SCommadn& cmd, uint8_t opcode);
    uint8_t EncodeIntEnable(SCommadn& cmd, uint8_t opcode);
    uint8_t EncodeIntDisable(SCommadn& cmd, uint8_t opcode);
    uint8_t EncodeWriteMCoil(SCommadn& cmd, uint8_t opcode);
    uint8_t EncodeWriteMReg1(SCommadn& cmd, uint8_t opcode);
    uint8_t EncodeWriteMReg2(SCommadn& cmd, uint8_t opcode);
    uint8_t EncodeResetX(SCommadn& cmd, uint8_t opcode);
};

}  // namespace compiler
