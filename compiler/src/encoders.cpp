// Command encoders: each allocates its record, tests its operands in a fixed
// order and writes the operand bytes 2..10. An operand's bytes are written as
// soon as it passes its test, so a rejected command keeps its record with the
// bytes of the operands tested before the failing one.
#include <optional>
#include <span>
#include <string_view>

#include "common/byte_order.h"
#include "compiler/comp.h"

namespace compiler {
namespace {

constexpr std::size_t kMaxNameLength = 4;  // labels and messages

struct Word {
    std::string_view Text;
    uint8_t Value;
};

constexpr Word kStateWords[] = {{"on", 1}, {"off", 2}};
constexpr Word kEdgeWords[] = {{"falling", 1}, {"rising", 2}, {"falling_rising", 3}};
constexpr Word kCoilWords[] = {{"set", 255}, {"reset", 0}};
constexpr Word kMemoryWords[] = {{"mem_0", 0}, {"mem_1", 1}, {"mem_2", 2}, {"mem_3", 3}, {"mem_4", 4},
                                 {"mem_5", 5}, {"mem_6", 6}, {"mem_7", 7}, {"mem_8", 8}, {"mem_9", 9}};
constexpr Word kJumpOnlyWords[] = {{"modbus_status", 10}, {"ain", 11}};

// Exact, case-sensitive lookup.
std::optional<uint8_t> FindWord(std::span<const Word> words, const std::string& text) {
    for (const Word& w : words) {
        if (w.Text == text) return w.Value;
    }
    return std::nullopt;
}

void PutInt32(ProgramRecord& rec, std::size_t at, int32_t value) {
    byte_order::StoreU32Le(static_cast<uint32_t>(value), &rec[at]);
}

void PutFloat32(ProgramRecord& rec, std::size_t at, float value) { byte_order::StoreF32Le(value, &rec[at]); }

// The 16-bit Modbus fields are stored high byte first.
void PutUint16Be(ProgramRecord& rec, std::size_t at, int32_t value) {
    byte_order::StoreU16Be(static_cast<uint16_t>(value), &rec[at]);
}

// Integer operands are range-tested as floats, like the decimal ones.
bool InRange(int32_t value, float low, float high) { return CheckFloatRange(static_cast<float>(value), low, high); }

bool IsEvenRegister(int32_t n) { return CheckIntRange(n, 50, 100) && n % 2 == 0; }

// Allocates the command's record; null when the module address is not usable.
ProgramRecord* Begin(CComp& comp, const SCommadn& cmd, uint8_t opcode) {
    return comp.AllocRecord(cmd, opcode) ? &comp.CurrentRecord(cmd) : nullptr;
}

// A byte operand with a plain range: input, output, slave numbers.
uint8_t PutByte(ProgramRecord& rec, std::size_t at, int32_t value, float low, float high, uint8_t error) {
    if (!InRange(value, low, high)) return error;
    rec[at] = static_cast<uint8_t>(value);
    return code::Encoded;
}

uint8_t PutWord(ProgramRecord& rec, std::size_t at, std::span<const Word> words, const std::string& text,
                uint8_t error) {
    const auto v = FindWord(words, text);
    if (!v) return error;
    rec[at] = *v;
    return code::Encoded;
}

// A memory variable into byte 2: register $50..$101 or a variable word.
uint8_t PutVariable(ProgramRecord& rec, const SCommadn& cmd, int k, bool jumpWords) {
    if (cmd.ParamSource[k] == ParamSource::Register) {
        if (!CheckIntRange(cmd.IntValue[k], 50, 101)) return code::OutOfRange;
        rec[2] = static_cast<uint8_t>(cmd.IntValue[k]);
        return code::Encoded;
    }
    auto v = FindWord(kMemoryWords, cmd.TextValue[k]);
    if (!v && jumpWords) v = FindWord(kJumpOnlyWords, cmd.TextValue[k]);
    if (!v) return code::BadVariable;
    rec[2] = *v;
    return code::Encoded;
}

// The label name of a jump into bytes 7..10 (the label pass replaces it with
// the target's record index). An empty name, left by a $N reference, would
// match any other empty name, so it is refused like a too long one.
uint8_t PutTarget(ProgramRecord& rec, const std::string& name) {
    if (name.empty() || name.size() > kMaxNameLength) return code::BadLabel;
    for (std::size_t i = 0; i < name.size(); ++i) rec[7 + i] = static_cast<uint8_t>(name[i]);
    return code::Encoded;
}

// A message: its length into byte 2, its characters from byte 3 on.
uint8_t PutMessage(ProgramRecord& rec, const std::string& msg) {
    if (msg.size() > kMaxNameLength) return code::LongMessage;
    rec[2] = static_cast<uint8_t>(msg.size());
    for (std::size_t i = 0; i < msg.size(); ++i) rec[3 + i] = static_cast<uint8_t>(msg[i]);
    return code::Encoded;
}

// Runs the operand steps in order and stops at the first that fails.
template <typename... Steps>
uint8_t Sequence(Steps&&... steps) {
    uint8_t r = code::Encoded;
    ((r == code::Encoded ? (r = steps()) : r), ...);
    return r;
}

// Speeds, accelerations and positions: a literal as float32 within its range,
// an even register $50..$100 as int32, or the analog input.
uint8_t EncodeValue(CComp& comp, SCommadn& cmd, uint8_t opcode, float low, float high) {
    ProgramRecord* rec = Begin(comp, cmd, opcode);
    if (!rec) return code::BadModule;
    const float value = cmd.ParamType[1] == 'f' ? cmd.FloatValue[1] : static_cast<float>(cmd.IntValue[1]);
    cmd.FloatValue[1] = value;
    cmd.ParamType[1] = 'f';
    switch (cmd.ParamSource[1]) {
    case ParamSource::Literal:
        if (!CheckFloatRange(value, low, high)) return code::OutOfRange;
        PutFloat32(*rec, 2, value);
        break;
    case ParamSource::Register:
        if (!IsEvenRegister(cmd.IntValue[1])) return code::OutOfRange;
        (*rec)[10] = static_cast<uint8_t>(ParamSource::Register);
        PutInt32(*rec, 2, cmd.IntValue[1]);
        break;
    default:
        (*rec)[10] = static_cast<uint8_t>(cmd.ParamSource[1]);
        break;
    }
    return code::Encoded;
}

uint8_t EncodeNoOperands(CComp& comp, const SCommadn& cmd, uint8_t opcode) {
    return Begin(comp, cmd, opcode) ? code::Encoded : code::BadModule;
}

// SetVal, IncVal, DecVal: the variable, and for SetVal its new value.
uint8_t EncodeVariable(CComp& comp, const SCommadn& cmd, uint8_t opcode, bool withValue) {
    ProgramRecord* rec = Begin(comp, cmd, opcode);
    if (!rec) return code::BadModule;
    return Sequence([&] { return PutVariable(*rec, cmd, 1, false); },
                    [&] {
                        if (!withValue) return code::Encoded;
                        if (!CheckIntRange(cmd.IntValue[2], 0, 999999)) return code::OutOfRange;
                        PutInt32(*rec, 3, cmd.IntValue[2]);
                        return code::Encoded;
                    });
}

// JumpVal, JumpNotVal: variable, compare value, then the label.
uint8_t EncodeCompareJump(CComp& comp, const SCommadn& cmd, uint8_t opcode) {
    ProgramRecord* rec = Begin(comp, cmd, opcode);
    if (!rec) return code::BadModule;
    return Sequence([&] { return PutVariable(*rec, cmd, 2, true); },
                    [&] {
                        const int32_t v = cmd.IntValue[3];
                        if (cmd.ParamSource[3] == ParamSource::Register) {
                            if (!CheckIntRange(v, 50, 101)) return code::OutOfRange;
                            (*rec)[6] = static_cast<uint8_t>(v);
                        } else {
                            if (!CheckIntRange(v, 0, 999999)) return code::OutOfRange;
                            PutInt32(*rec, 3, v);
                        }
                        return code::Encoded;
                    },
                    [&] { return PutTarget(*rec, cmd.TextValue[1]); });
}

// JumpInput, Interrupt: input, its state or edge word, then the label.
uint8_t EncodeInputJump(CComp& comp, const SCommadn& cmd, uint8_t opcode, std::span<const Word> words,
                        uint8_t wordError) {
    ProgramRecord* rec = Begin(comp, cmd, opcode);
    if (!rec) return code::BadModule;
    return Sequence([&] { return PutByte(*rec, 2, cmd.IntValue[2], 1, 16, code::BadInput); },
                    [&] { return PutWord(*rec, 3, words, cmd.TextValue[3], wordError); },
                    [&] { return PutTarget(*rec, cmd.TextValue[1]); });
}

// SetOut, WaitInput: an output or input number and its state word.
uint8_t EncodePinState(CComp& comp, const SCommadn& cmd, uint8_t opcode, uint8_t numberError) {
    ProgramRecord* rec = Begin(comp, cmd, opcode);
    if (!rec) return code::BadModule;
    return Sequence([&] { return PutByte(*rec, 2, cmd.IntValue[1], 1, 16, numberError); },
                    [&] { return PutWord(*rec, 3, kStateWords, cmd.TextValue[2], code::BadState); });
}

uint8_t EncodeInterruptSwitch(CComp& comp, const SCommadn& cmd, uint8_t opcode) {
    ProgramRecord* rec = Begin(comp, cmd, opcode);
    if (!rec) return code::BadModule;
    return PutByte(*rec, 2, cmd.IntValue[1], 1, 16, code::BadInput);
}

uint8_t EncodeMessage(CComp& comp, const SCommadn& cmd, uint8_t opcode) {
    ProgramRecord* rec = Begin(comp, cmd, opcode);
    if (!rec) return code::BadModule;
    return PutMessage(*rec, cmd.TextValue[1]);
}

// The slave address and the 16-bit coil or register number of a Modbus write.
uint8_t PutModbusAddress(ProgramRecord& rec, const SCommadn& cmd) {
    return Sequence([&] { return PutByte(rec, 2, cmd.IntValue[1], 0, 247, code::OutOfRange); },
                    [&] {
                        if (!InRange(cmd.IntValue[2], 0, 65535)) return code::OutOfRange;
                        PutUint16Be(rec, 3, cmd.IntValue[2]);
                        return code::Encoded;
                    });
}

}  // namespace

uint8_t CComp::EncodeMotorEnable(SCommadn& cmd, uint8_t opcode) { return EncodeNoOperands(*this, cmd, opcode); }
uint8_t CComp::EncodeMotorDisable(SCommadn& cmd, uint8_t opcode) { return EncodeNoOperands(*this, cmd, opcode); }
uint8_t CComp::EncodeBrake(SCommadn& cmd, uint8_t opcode) { return EncodeNoOperands(*this, cmd, opcode); }
uint8_t CComp::EncodeStop(SCommadn& cmd, uint8_t opcode) { return EncodeNoOperands(*this, cmd, opcode); }
uint8_t CComp::EncodeEnd(SCommadn& cmd, uint8_t opcode) { return EncodeNoOperands(*this, cmd, opcode); }
uint8_t CComp::EncodeReturn(SCommadn& cmd, uint8_t opcode) { return EncodeNoOperands(*this, cmd, opcode); }
uint8_t CComp::EncodeResetX(SCommadn& cmd, uint8_t opcode) { return EncodeNoOperands(*this, cmd, opcode); }

uint8_t CComp::EncodeSetVmin(SCommadn& cmd, uint8_t opcode) { return EncodeValue(*this, cmd, opcode, 0.002f, 9999); }
uint8_t CComp::EncodeSetVmax(SCommadn& cmd, uint8_t opcode) { return EncodeValue(*this, cmd, opcode, 0.002f, 9999); }
uint8_t CComp::EncodeSetAmax(SCommadn& cmd, uint8_t opcode) { return EncodeValue(*this, cmd, opcode, 0.002f, 9999); }
uint8_t CComp::EncodeSetVdest(SCommadn& cmd, uint8_t opcode) { return EncodeValue(*this, cmd, opcode, -9999, 9999); }
uint8_t CComp::EncodeSetXdest(SCommadn& cmd, uint8_t opcode) {
    return EncodeValue(*this, cmd, opcode, -999999, 999999);
}
uint8_t CComp::EncodeGoHome(SCommadn& cmd, uint8_t opcode) { return EncodeValue(*this, cmd, opcode, -1000, 1000); }
uint8_t CComp::EncodeSetXmove(SCommadn& cmd, uint8_t opcode) {
    return EncodeValue(*this, cmd, opcode, -999999, 999999);
}

uint8_t CComp::EncodeCfgDriver(SCommadn& cmd, uint8_t opcode) {
    ProgramRecord* rec = Begin(*this, cmd, opcode);
    if (!rec) return code::BadModule;
    for (int32_t division : {2, 8, 10, 16, 20, 32, 40, 64}) {
        if (cmd.IntValue[1] == division) {
            (*rec)[2] = static_cast<uint8_t>(division);
            return code::Encoded;
        }
    }
    return code::BadDivision;
}

uint8_t CComp::EncodeSetOut(SCommadn& cmd, uint8_t opcode) {
    return EncodePinState(*this, cmd, opcode, code::BadOutput);
}
uint8_t CComp::EncodeWaitInput(SCommadn& cmd, uint8_t opcode) {
    return EncodePinState(*this, cmd, opcode, code::BadInput);
}

uint8_t CComp::EncodeSetVal(SCommadn& cmd, uint8_t opcode) { return EncodeVariable(*this, cmd, opcode, true); }
uint8_t CComp::EncodeIncVal(SCommadn& cmd, uint8_t opcode) { return EncodeVariable(*this, cmd, opcode, false); }
uint8_t CComp::EncodeDecVal(SCommadn& cmd, uint8_t opcode) { return EncodeVariable(*this, cmd, opcode, false); }

uint8_t CComp::EncodeLabel(SCommadn& cmd, uint8_t opcode) {
    ProgramRecord* rec = Begin(*this, cmd, opcode);
    if (!rec) return code::BadModule;
    const int32_t module = cmd.IntValue[0];
    const auto index = static_cast<int32_t>(RecordsPerModule[module] - 1);
    PutInt32(*rec, 2, index);
    cmd.LabelIndex = index;

    // The entry is made before the name is tested, so a rejected label stays
    // in the table; the table never grows past its size.
    const std::string& name = cmd.TextValue[1];
    const uint32_t earlier = LabelCount;
    const bool entered = LabelCount < LabelTable.size();
    if (entered) LabelTable[LabelCount++] = SLabels{module, index, name};

    // An empty name (a $N reference) is refused: jumps cannot name it.
    if (name.empty() || name.size() > kMaxNameLength) return code::BadLabel;
    if (LabelNamesLive) {
        // Refused names are left out: they never equal a name that passes.
        std::unordered_set<std::string>& names = LabelNames[module];
        const bool defined = entered ? !names.insert(name).second : names.count(name) != 0;
        return defined ? code::DuplicateLabel : code::Encoded;
    }
    for (uint32_t i = 0; i < earlier; ++i) {
        if (LabelTable[i].Module == module && LabelTable[i].Name == name) return code::DuplicateLabel;
    }
    return code::Encoded;
}

uint8_t CComp::EncodeJump(SCommadn& cmd, uint8_t opcode) {
    ProgramRecord* rec = Begin(*this, cmd, opcode);
    if (!rec) return code::BadModule;
    return PutTarget(*rec, cmd.TextValue[1]);
}

uint8_t CComp::EncodeJumpInput(SCommadn& cmd, uint8_t opcode) {
    return EncodeInputJump(*this, cmd, opcode, kStateWords, code::BadState);
}

uint8_t CComp::EncodeInterrupt(SCommadn& cmd, uint8_t opcode) {
    return EncodeInputJump(*this, cmd, opcode, kEdgeWords, code::BadEdge);
}

uint8_t CComp::EncodeJumpVal(SCommadn& cmd, uint8_t opcode) { return EncodeCompareJump(*this, cmd, opcode); }
uint8_t CComp::EncodeJumpNotVal(SCommadn& cmd, uint8_t opcode) { return EncodeCompareJump(*this, cmd, opcode); }

uint8_t CComp::EncodeJumpMsg(SCommadn& cmd, uint8_t opcode) {
    ProgramRecord* rec = Begin(*this, cmd, opcode);
    if (!rec) return code::BadModule;
    return Sequence([&] { return PutTarget(*rec, cmd.TextValue[1]); },
                    [&] { return PutMessage(*rec, cmd.TextValue[2]); });
}

// WaitTime keeps its operand as int32 in both forms.
uint8_t CComp::EncodeWaitTime(SCommadn& cmd, uint8_t opcode) {
    ProgramRecord* rec = Begin(*this, cmd, opcode);
    if (!rec) return code::BadModule;
    const int32_t v = cmd.IntValue[1];
    if (cmd.ParamSource[1] == ParamSource::Register) {
        if (!IsEvenRegister(v)) return code::OutOfRange;
        (*rec)[10] = static_cast<uint8_t>(ParamSource::Register);
    } else if (!InRange(v, 0, 999999)) {
        return code::OutOfRange;
    }
    PutInt32(*rec, 2, v);
    return code::Encoded;
}

uint8_t CComp::EncodeWaitMsg(SCommadn& cmd, uint8_t opcode) { return EncodeMessage(*this, cmd, opcode); }
uint8_t CComp::EncodeSendMsg(SCommadn& cmd, uint8_t opcode) { return EncodeMessage(*this, cmd, opcode); }

uint8_t CComp::EncodeCfgPower(SCommadn& cmd, uint8_t opcode) {
    ProgramRecord* rec = Begin(*this, cmd, opcode);
    if (!rec) return code::BadModule;
    if (!InRange(cmd.IntValue[1], 10, 100)) return code::OutOfRange;
    PutInt32(*rec, 2, cmd.IntValue[1]);
    return code::Encoded;
}

uint8_t CComp::EncodeIntEnable(SCommadn& cmd, uint8_t opcode) { return EncodeInterruptSwitch(*this, cmd, opcode); }
uint8_t CComp::EncodeIntDisable(SCommadn& cmd, uint8_t opcode) { return EncodeInterruptSwitch(*this, cmd, opcode); }

uint8_t CComp::EncodeWriteMCoil(SCommadn& cmd, uint8_t opcode) {
    ProgramRecord* rec = Begin(*this, cmd, opcode);
    if (!rec) return code::BadModule;
    return Sequence([&] { return PutModbusAddress(*rec, cmd); },
                    [&] { return PutWord(*rec, 5, kCoilWords, cmd.TextValue[3], code::BadCoilState); });
}

uint8_t CComp::EncodeWriteMReg1(SCommadn& cmd, uint8_t opcode) {
    ProgramRecord* rec = Begin(*this, cmd, opcode);
    if (!rec) return code::BadModule;
    return Sequence([&] { return PutModbusAddress(*rec, cmd); },
                    [&] {
                        if (!InRange(cmd.IntValue[3], 0, 65535)) return code::OutOfRange;
                        PutUint16Be(*rec, 5, cmd.IntValue[3]);
                        return code::Encoded;
                    });
}

// The value takes the type it has after constant substitution: an integer
// as int32 (byte 5 = 0), a decimal number as float32 (byte 5 = 255).
uint8_t CComp::EncodeWriteMReg2(SCommadn& cmd, uint8_t opcode) {
    ProgramRecord* rec = Begin(*this, cmd, opcode);
    if (!rec) return code::BadModule;
    const uint8_t r = PutModbusAddress(*rec, cmd);
    if (r != code::Encoded) return r;
    if (cmd.ParamType[3] == 'f') {
        (*rec)[5] = 255;
        PutFloat32(*rec, 6, cmd.FloatValue[3]);
    } else {
        PutInt32(*rec, 6, cmd.IntValue[3]);
    }
    return code::Encoded;
}

}  // namespace compiler
