// The 11-byte program record and the table of the 36 motion commands.
//
// This header is shared by every producer and reader of compiled programs
// (the compiler, the bus download and the controller configurator) and
// depends on nothing but the standard library.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace compiler {

// One compiled command: byte 0 module address (0..15), byte 1 opcode (0..35),
// bytes 2..10 the operands in the layout of the opcode; unused bytes are 0.
constexpr std::size_t kRecordSize = 11;
using ProgramRecord = std::array<uint8_t, kRecordSize>;

// A record without its module address: bytes 1..10 (opcode and operands), as
// the configurator keeps the commands of its one controller.
constexpr std::size_t kCommandSize = kRecordSize - 1;
using ProgramCommand = std::array<uint8_t, kCommandSize>;

inline ProgramCommand CommandOf(const ProgramRecord& record) {
    ProgramCommand command{};
    std::copy(record.begin() + 1, record.end(), command.begin());
    return command;
}

inline ProgramRecord MakeRecord(uint8_t module, const ProgramCommand& command) {
    ProgramRecord record{};
    record[0] = module;
    std::copy(command.begin(), command.end(), record.begin() + 1);
    return record;
}

constexpr int kModuleCount = 16;           // module addresses 0..15
constexpr uint8_t kBroadcastAddress = 20;  // bus address of all modules at once
constexpr int kRecordsPerArea = 1001;      // records per module area
constexpr int kMaxCommandsPerModule = 1000;
constexpr int kMaxCommands = 16016;  // stored commands in all
constexpr int kMaxConstants = 1000;
constexpr int kMaxLabels = 16016;
constexpr int kMaxCallParams = 9;
constexpr int kMaxErrors = 10;
constexpr int kFunctionCount = 36;

// Where an operand's value comes from (byte 10 of the records of opcodes
// 1, 2, 3, 6, 7, 8, 19 and 28).
enum class ParamSource : uint8_t {
    Literal = 0,
    Register = 255,           // written $N: Modbus register N supplies the value
    AnalogIn = 254,           // written "ain": the module's 0-10 V input
    AnalogInReturnLeg = 253,  // written only by the configurator's automatic motion
};

// Opcodes, equal to the command's index in the function table.
enum Opcode : uint8_t {
    OpCfgDriver = 0,
    OpSetVmin,
    OpSetVmax,
    OpSetAmax,
    OpMotorEnable,
    OpMotorDisable,
    OpSetVdest,
    OpSetXdest,
    OpGoHome,
    OpBrake,
    OpStop,
    OpSetOut,
    OpSetVal,
    OpIncVal,
    OpDecVal,
    OpLabel,
    OpJump,
    OpJumpInput,
    OpJumpVal,
    OpWaitTime,
    OpWaitMsg,
    OpWaitInput,
    OpSendMsg,
    OpJumpNotVal,
    OpInterrupt,
    OpCfgPower,
    OpEnd,
    OpJumpMsg,
    OpSetXmove,
    OpReturn,
    OpIntEnable,
    OpIntDisable,
    OpWriteMCoil,
    OpWriteMReg1,
    OpWriteMReg2,
    OpResetX,
};

// Name, parameter count (module address included) and signature of a command.
// Signature letters: i integer; f integer or decimal number; g integer,
// decimal number, $N or "ain"; j integer or $N; s word or $N.
struct CommandInfo {
    uint32_t Id;
    std::string_view Name;
    uint32_t ParamCount;
    std::string_view Signature;
};

inline constexpr std::array<CommandInfo, kFunctionCount> kCommandInfo = {{
    {0, "CfgDriver", 2, "ii"},     {1, "SetVmin", 2, "ig"},       {2, "SetVmax", 2, "ig"},
    {3, "SetAmax", 2, "ig"},       {4, "MotorEnable", 1, "i"},    {5, "MotorDisable", 1, "i"},
    {6, "SetVdest", 2, "ig"},      {7, "SetXdest", 2, "ig"},      {8, "GoHome", 2, "ig"},
    {9, "Brake", 1, "i"},          {10, "Stop", 1, "i"},          {11, "SetOut", 3, "iis"},
    {12, "SetVal", 3, "isi"},      {13, "IncVal", 2, "is"},       {14, "DecVal", 2, "is"},
    {15, "Label", 2, "is"},        {16, "Jump", 2, "is"},         {17, "JumpInput", 4, "isis"},
    {18, "JumpVal", 4, "issj"},    {19, "WaitTime", 2, "ij"},     {20, "WaitMsg", 2, "is"},
    {21, "WaitInput", 3, "iis"},   {22, "SendMsg", 2, "is"},      {23, "JumpNotVal", 4, "issj"},
    {24, "Interrupt", 4, "isis"},  {25, "CfgPower", 2, "ii"},     {26, "End", 1, "i"},
    {27, "JumpMsg", 3, "iss"},     {28, "SetXmove", 2, "ig"},     {29, "Return", 1, "i"},
    {30, "IntEnable", 2, "ii"},    {31, "IntDisable", 2, "ii"},   {32, "WriteMCoil", 4, "iiis"},
    {33, "WriteMReg1", 4, "iiii"}, {34, "WriteMReg2", 4, "iiif"}, {35, "ResetX", 1, "i"},
}};

// Every entry stands at its opcode and has one signature letter per parameter.
static_assert([] {
    for (std::size_t i = 0; i < kCommandInfo.size(); ++i) {
        if (kCommandInfo[i].Id != i || kCommandInfo[i].Signature.size() != kCommandInfo[i].ParamCount) return false;
    }
    return true;
}());

}  // namespace compiler
