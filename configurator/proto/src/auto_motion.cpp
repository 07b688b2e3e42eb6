/*
 * Builds single controller program commands and strings them into an endless back-and-forth motion
 * between two limit inputs. Each maker starts from a zeroed command with the opcode in byte 0 and
 * fills in just the operand, target or source bytes it needs. AutoMotionProgram puts the commands
 * in running order, either with a fixed speed whose sign flips for the way back, or with a speed
 * read from the analog input.
 */
#include "tqv/proto/auto_motion.h"

#include "tqv/proto/bytes.h"

namespace tqv::proto {

namespace {

using compiler::ParamSource;
using compiler::ProgramCommand;

// Offsets within a command (record byte k + 1 is command byte k).
constexpr size_t kValue = 1;   // 32-bit operand, or the input and its state
// A 32-bit target fills bytes 6 to 9 and so shares byte 9 with kSource; no command built here sets
// both.
constexpr size_t kTarget = 6;  // jump target
constexpr size_t kSource = 9;  // where the operand comes from

ProgramCommand Op(compiler::Opcode opcode) {
    ProgramCommand command{};
    command[0] = opcode;
    return command;
}

}  // namespace

ProgramCommand MakeCmdMotorEnable() { return Op(compiler::OpMotorEnable); }

ProgramCommand MakeCmdSetVdest(float speed) {
    ProgramCommand command = Op(compiler::OpSetVdest);
    PutF32(speed, &command[kValue]);
    command[kSource] = static_cast<uint8_t>(ParamSource::Literal);
    return command;
}

// The operand bytes stay zero because the source byte alone says where the speed comes from.
ProgramCommand MakeCmdSetVdestAin(ParamSource leg) {
    ProgramCommand command = Op(compiler::OpSetVdest);
    command[kSource] = static_cast<uint8_t>(leg);
    return command;
}

ProgramCommand MakeCmdStop() { return Op(compiler::OpStop); }

ProgramCommand MakeCmdLabel(uint32_t index) {
    ProgramCommand command = Op(compiler::OpLabel);
    PutU32(index, &command[kValue]);
    return command;
}

ProgramCommand MakeCmdJump(uint32_t target) {
    ProgramCommand command = Op(compiler::OpJump);
    PutU32(target, &command[kTarget]);
    return command;
}

ProgramCommand MakeCmdWaitInput(uint8_t input, uint8_t state) {
    ProgramCommand command = Op(compiler::OpWaitInput);
    command[kValue] = input;
    command[kValue + 1] = state;
    return command;
}

ProgramCommand MakeCmdWaitTime(int32_t milliseconds) {
    ProgramCommand command = Op(compiler::OpWaitTime);
    PutU32(static_cast<uint32_t>(milliseconds), &command[kValue]);
    command[kSource] = static_cast<uint8_t>(ParamSource::Literal);
    return command;
}

ProgramCommand MakeCmdJumpInput(uint32_t target, uint8_t input, uint8_t state) {
    ProgramCommand command = Op(compiler::OpJumpInput);
    command[kValue] = input;
    command[kValue + 1] = state;
    PutU32(target, &command[kTarget]);
    return command;
}

std::vector<ProgramCommand> AutoMotionProgram(const AutoMotion& s) {
    constexpr uint32_t kLoop = 1;  // the first label: after the drive is on
    if (!s.analog) {
        return {
            MakeCmdMotorEnable(),
            MakeCmdLabel(kLoop),
            MakeCmdSetVdest(s.speed),
            MakeCmdWaitInput(kInputHome2, kInputOn),
            MakeCmdStop(),
            MakeCmdWaitTime(s.wait1),
            MakeCmdSetVdest(-s.speed),
            MakeCmdWaitInput(kInputHome1, kInputOn),
            MakeCmdStop(),
            MakeCmdWaitTime(s.wait2),
            MakeCmdJump(kLoop),
        };
    }
    // Each leg takes the speed again every period until its limit input
    // comes on.
    constexpr uint32_t kReturn = 7;
    // kReturn must equal the place of the second label in this list, counted from 0, as kLoop does
    // for the first: adding a command before it means changing the number. The input jumps test
    // for the off state, so while HOME2 is off the program goes back to label 1, and once it is on
    // it falls through to the stop.
    return {
        MakeCmdMotorEnable(),
        MakeCmdLabel(kLoop),
        MakeCmdSetVdestAin(ParamSource::AnalogIn),
        MakeCmdWaitTime(kAnalogSpeedPeriodMs),
        MakeCmdJumpInput(kLoop, kInputHome2, kInputOff),
        MakeCmdStop(),
        MakeCmdWaitTime(s.wait1),
        MakeCmdLabel(kReturn),
        MakeCmdSetVdestAin(ParamSource::AnalogInReturnLeg),
        MakeCmdWaitTime(kAnalogSpeedPeriodMs),
        MakeCmdJumpInput(kReturn, kInputHome1, kInputOff),
        MakeCmdStop(),
        MakeCmdWaitTime(s.wait2),
        MakeCmdJump(kLoop),
    };
}

}  // namespace tqv::proto
