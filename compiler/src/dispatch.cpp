// Command table, dispatcher and record allocation.
#include <cmath>
#include <iterator>

#include "common/numtext.h"
#include "compiler/comp.h"

namespace compiler {
namespace {

// The encoder of each command, at its opcode.
struct EncoderEntry {
    Opcode Op;
    Encoder Encode;
};

// Row order matters: FunctionTable pairs row i with kCommandInfo[i] by position, so a new command
// needs its row at the same index in both tables.
constexpr EncoderEntry kEncoders[] = {
    {OpCfgDriver, &CComp::EncodeCfgDriver},
    {OpSetVmin, &CComp::EncodeSetVmin},
    {OpSetVmax, &CComp::EncodeSetVmax},
    {OpSetAmax, &CComp::EncodeSetAmax},
    {OpMotorEnable, &CComp::EncodeMotorEnable},
    {OpMotorDisable, &CComp::EncodeMotorDisable},
    {OpSetVdest, &CComp::EncodeSetVdest},
    {OpSetXdest, &CComp::EncodeSetXdest},
    {OpGoHome, &CComp::EncodeGoHome},
    {OpBrake, &CComp::EncodeBrake},
    {OpStop, &CComp::EncodeStop},
    {OpSetOut, &CComp::EncodeSetOut},
    {OpSetVal, &CComp::EncodeSetVal},
    {OpIncVal, &CComp::EncodeIncVal},
    {OpDecVal, &CComp::EncodeDecVal},
    {OpLabel, &CComp::EncodeLabel},
    {OpJump, &CComp::EncodeJump},
    {OpJumpInput, &CComp::EncodeJumpInput},
    {OpJumpVal, &CComp::EncodeJumpVal},
    {OpWaitTime, &CComp::EncodeWaitTime},
    {OpWaitMsg, &CComp::EncodeWaitMsg},
    {OpWaitInput, &CComp::EncodeWaitInput},
    {OpSendMsg, &CComp::EncodeSendMsg},
    {OpJumpNotVal, &CComp::EncodeJumpNotVal},
    {OpInterrupt, &CComp::EncodeInterrupt},
    {OpCfgPower, &CComp::EncodeCfgPower},
    {OpEnd, &CComp::EncodeEnd},
    {OpJumpMsg, &CComp::EncodeJumpMsg},
    {OpSetXmove, &CComp::EncodeSetXmove},
    {OpReturn, &CComp::EncodeReturn},
    {OpIntEnable, &CComp::EncodeIntEnable},
    {OpIntDisable, &CComp::EncodeIntDisable},
    {OpWriteMCoil, &CComp::EncodeWriteMCoil},
    {OpWriteMReg1, &CComp::EncodeWriteMReg1},
    {OpWriteMReg2, &CComp::EncodeWriteMReg2},
    {OpResetX, &CComp::EncodeResetX},
};
static_assert(std::size(kEncoders) == kCommandInfo.size(), "one encoder for each command");
// Swapping two rows, or leaving a gap in the opcode values, stops the build here instead of
// binding a command to another's encoder.
static_assert(
    [] {
        for (std::size_t i = 0; i < std::size(kEncoders); ++i) {
            if (kEncoders[i].Op != i) return false;
        }
        return true;
    }(),
    "the encoders stand at their opcodes");

}  // namespace

// The shared command table with the encoders beside it.
const std::array<FunctionEntry, kFunctionCount> FunctionTable = [] {
    std::array<FunctionEntry, kFunctionCount> table{};
    for (std::size_t i = 0; i < table.size(); ++i) {
        const CommandInfo& info = kCommandInfo[i];
        table[i] = {info.Id, info.Name, info.ParamCount, info.Signature, kEncoders[i].Encode};
    }
    return table;
}();

// Both ends are inclusive and NaN is out of range. Integers that the encoders pass in as floats
// stay exact around limits such as 999999, since float holds whole numbers exactly up to 16777216.
bool CheckFloatRange(float x, float low, float high) {
    if (std::isnan(x)) return false;
    return low <= x && x <= high;
}

bool CheckIntRange(int32_t x, int32_t low, int32_t high) { return low <= x && x <= high; }

// Tables are sized once. Compile resets only the counts and writes by index, so entries at or past
// a count may be left over from an earlier run.
CComp::CComp() : CommandTable(kMaxCommands), ConstantTable(kMaxConstants), LabelTable(kMaxLabels) {}

// Compile resets the record counts but not these bytes, so its caller must run this first.
// Encoders write only the bytes they use: a jump to "ab" fills bytes 7 and 8, and a leftover
// non-zero byte 9 would become part of the name in ResolveLabels.
void CComp::ZeroRecords() {
    for (auto& area : Records) {
        for (auto& rec : area) rec.fill(0);
    }
}

int32_t CComp::LineCount(const std::vector<std::string>& lines) { return static_cast<int32_t>(lines.size()); }

// Counts only commands accepted into CommandTable, whereas CommandsSeen and RecordsPerModule can
// include rejected ones. Accepted commands for modules 0, 0 and 3 give a ModuleCount of 2.
void CComp::CountModuleCommands() {
    CommandsPerModule.fill(0);
    for (uint32_t i = 0; i < TotalCommands; ++i) {
        const int32_t m = CommandTable[i].IntValue[0];
        if (m >= 0 && m < kModuleCount) ++CommandsPerModule[m];
    }
    uint8_t modules = 0;
    for (uint32_t n : CommandsPerModule) {
        if (n != 0) ++modules;
    }
    ModuleCount = modules;
}

namespace {

// Resolves a "$N" word into a register reference. False when the text after
// "$" is no number of the class library's integer forms.
bool ResolveRegister(SCommadn& cmd, int i) {
    const std::string& text = cmd.TextValue[i];
    if (cmd.ParamType[i] != 's' || text.empty() || text[0] != '$') return false;
    const auto n = numtext::ParseLibraryInt(std::string_view(text).substr(1));
    if (!n) return false;
    // "$50" becomes integer 50, and only ParamSource tells it from a literal 50. The register
    // range is left to the encoders, and the type counters to the caller.
    cmd.ParamType[i] = 'i';
    cmd.IntValue[i] = *n;
    cmd.ParamSource[i] = ParamSource::Register;
    cmd.TextValue[i].clear();
    return true;
}

// Looks at the prefix only, so "$abc" counts as a register word, fails in ResolveRegister and is
// refused rather than taken as plain text.
bool IsRegisterWord(const SCommadn& cmd, int i) {
    return cmd.ParamType[i] == 's' && !cmd.TextValue[i].empty() && cmd.TextValue[i][0] == '$';
}

}  // namespace

uint8_t CComp::DispatchCommand(SCommadn& cmd) {
    // Compile reuses one command for all lines, so a Register or AnalogIn mark from an earlier
    // line would otherwise stick to this one.
    cmd.ParamSource.fill(ParamSource::Literal);

    // Constants declared above the command replace words that name them. A
    // string constant's text is looked up again further down the table.
    auto substitute = [&cmd](int i, const SParam& k) {
        if (k.Type == 'i') {
            cmd.ParamType[i] = 'i';
            cmd.IntValue[i] = k.IntValue;
            --cmd.TextCount;
            ++cmd.IntCount;
        } else if (k.Type == 'f') {
            cmd.ParamType[i] = 'f';
            cmd.FloatValue[i] = k.FloatValue;
            --cmd.TextCount;
            ++cmd.FloatCount;
        } else {
            cmd.TextValue[i] = k.TextValue;
        }
    };
    for (int i = 0; i < cmd.ParamCount && i < kMaxCallParams; ++i) {
        if (cmd.ParamType[i] != 's') continue;
        if (ConstantIndexLive) {
            // The same walk through the index: after a match at entry c the
            // new text can only match an entry further down the table.
            uint32_t from = 0;
            // Ends because `from` rises with each match. With A="B" at entry 0 and B=5 at entry 1,
            // the word A becomes B, then 5. With the entries swapped, A stops at the text "B",
            // because entry 0 is below `from`, now 2.
            while (cmd.ParamType[i] == 's') {
                const auto it = ConstantIndex.find(cmd.TextValue[i]);
                if (it == ConstantIndex.end() || it->second < from || it->second >= ConstantCount) break;
                substitute(i, ConstantTable[it->second]);
                from = it->second + 1;
            }
            continue;
        }
        for (uint32_t c = 0; c < ConstantCount; ++c) {
            // The type is tested again on each pass because a numeric substitution leaves the old
            // text in place; the counters must not be adjusted twice.
            if (cmd.ParamType[i] == 's' && cmd.TextValue[i] == ConstantTable[c].Name) {
                substitute(i, ConstantTable[c]);
            }
        }
    }

    const FunctionEntry* entry = nullptr;
    for (const auto& e : FunctionTable) {
        if (e.Name == cmd.Name) {
            entry = &e;
            break;
        }
    }
    // An unknown name, a wrong parameter count and a wrong type all give BadCall before a record
    // is allocated, so they don't shift later record indexes.
    if (entry == nullptr) return code::BadCall;
    if (cmd.ParamCount != entry->ParamCount) return code::BadCall;

    bool mismatch = false;
    for (int i = 0; i < cmd.ParamCount; ++i) {
        const char t = cmd.ParamType[i];
        switch (entry->Signature[i]) {
        case 'i':
            mismatch |= t != 'i';
            break;
        case 'f':
            // An integer passes with its type still 'i' and its value in IntValue, so an encoder
            // must check ParamType before choosing the slot to read.
            mismatch |= t != 'i' && t != 'f';
            break;
        case 'g':
            if (IsRegisterWord(cmd, i)) {
                if (ResolveRegister(cmd, i)) {
                    --cmd.TextCount;
                    // The counter follows the signature, not the storage: the register number sits
                    // in IntValue with type 'i', yet counts as a float operand.
                    ++cmd.FloatCount;
                } else {
                    mismatch = true;
                }
            } else if (t == 's' && cmd.TextValue[i] == "ain") {
                cmd.ParamType[i] = 'i';
                // No number is set here, so IntValue keeps whatever it held. EncodeValue writes
                // only the source byte for this case.
                cmd.ParamSource[i] = ParamSource::AnalogIn;
                cmd.TextValue[i].clear();
                --cmd.TextCount;
                ++cmd.FloatCount;
            } else {
                mismatch |= t != 'i' && t != 'f';
            }
            break;
        case 'j':
        case 's':
            if (IsRegisterWord(cmd, i)) {
                if (ResolveRegister(cmd, i)) {
                    // A register is accepted even where text is expected. Its text is then empty,
                    // which is why the label encoders refuse empty names.
                    --cmd.TextCount;
                    ++cmd.IntCount;
                } else {
                    mismatch = true;
                }
            } else {
                // Without a "$" the two letters differ: 'j' takes an integer, 's' takes text.
                mismatch |= t != (entry->Signature[i] == 'j' ? 'i' : 's');
            }
            break;
        default:
            mismatch = true;
        }
    }
    if (mismatch) return code::BadCall;

    // A module whose area is full takes no further record: the command is
    // refused as one too many, and nothing is written.
    if (cmd.ParamType[0] == 'i' && cmd.IntValue[0] >= 0 && cmd.IntValue[0] < kModuleCount &&
        RecordsPerModule[cmd.IntValue[0]] >= static_cast<uint32_t>(kRecordsPerArea)) {
        // Tested before the encoder runs because AllocRecord also fails on a full area, and the
        // encoders would report that as BadModule. An out-of-range module skips this test and does
        // end as BadModule.
        return code::TooManyCommands;
    }

    // The encoder allocates before testing its operands, so a command it rejects can still occupy
    // a record and count towards the module's limit.
    return (this->*(entry->Encode))(cmd, static_cast<uint8_t>(entry->Id));
}

// Returns false, changing nothing, when the first parameter is no integer, the module is out of
// range or its area is full.
bool CComp::AllocRecord(const SCommadn& cmd, uint8_t opcode) {
    if (cmd.ParamType[0] != 'i') return false;
    const int32_t m = cmd.IntValue[0];
    if (m < 0 || m >= kModuleCount) return false;
    if (RecordsPerModule[m] >= static_cast<uint32_t>(kRecordsPerArea)) return false;
    // The count goes up first, so the newest record is always at count - 1, where CurrentRecord
    // looks: module 3's first record makes the count 1 and lands in Records[3][0].
    ++RecordsPerModule[m];
    ProgramRecord& rec = Records[m][RecordsPerModule[m] - 1];
    rec[0] = static_cast<uint8_t>(m);
    rec[1] = opcode;
    return true;
}

// Call only after AllocRecord has succeeded for this command. Nothing is checked here, and with a
// count of 0 the unsigned index would wrap around.
ProgramRecord& CComp::CurrentRecord(const SCommadn& cmd) {
    const int32_t m = cmd.IntValue[0];
    return Records[m][RecordsPerModule[m] - 1];
}

}  // namespace compiler
