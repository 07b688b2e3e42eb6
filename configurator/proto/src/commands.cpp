/*
 * Builds the byte commands sent to the controller: the code in byte 0, the payload behind it.
 * Every builder ends up in Make, which takes the size from CommandLength, so the table of lengths
 * is the one place where a command's size is set. The builders then write their values at fixed
 * offsets; floats go through PutF32, while counts and indexes are big-endian 16-bit numbers.
 */
#include "tqv/proto/commands.h"

#include <algorithm>

#include "tqv/proto/bytes.h"

namespace tqv::proto {

// The length counts the code byte, so a command with one float has 1 + 4 = 5 bytes. A byte that
// matches no case falls out of the switch and gives nothing.
std::optional<size_t> CommandLength(uint8_t code) {
    switch (static_cast<Cmd>(code)) {
    case Cmd::ProgramStateRequest:
    case Cmd::StatusRequest:
    case Cmd::SettingsRequest:
    case Cmd::IdentityRequest:
    case Cmd::ReadBackStart:
    case Cmd::ReadBackNext:
    case Cmd::UserRegistersRequest:
    case Cmd::DriveOn:
    case Cmd::DriveOff:
    case Cmd::ProgramStart:
    case Cmd::Stop:
    case Cmd::ProgramPause:
    case Cmd::ResetPosition:
    case Cmd::EncoderTest:
    case Cmd::RestoreFactorySettings:
    case Cmd::SaveUserRegisters:
        return 1;
    case Cmd::SetOutputs:
    case Cmd::SimulateInputs:
    case Cmd::ModbusPreview:
        return 2;
    case Cmd::SaveRs485Parameters:
    case Cmd::UploadStart:
        return 3;
    case Cmd::GoToPosition:
    case Cmd::RunAtSpeed:
    case Cmd::MoveRelative:
    case Cmd::Homing:
        return 5;
    case Cmd::SetUserRegister:
        return 6;
    case Cmd::SetMotionParameters:
    case Cmd::UploadCommand:
        return 13;
    case Cmd::SaveAllSettings:
        return 1 + kConfigBlockSize;
    }
    return std::nullopt;
}

namespace {

// A command of its full length, all zero behind the code.
Command Make(Cmd code) {
    Command c;
    c.bytes[0] = static_cast<uint8_t>(code);
    // The optional is read without a check, so a new code needs its length in CommandLength before
    // a builder may use it.
    c.size = static_cast<uint8_t>(*CommandLength(c.bytes[0]));
    return c;
}

Command WithByte(Cmd code, uint8_t value) {
    Command c = Make(code);
    c.bytes[1] = value;
    return c;
}

Command WithFloat(Cmd code, float value) {
    Command c = Make(code);
    PutF32(value, &c.bytes[1]);
    return c;
}

}  // namespace

Command ProgramStateRequest() { return Make(Cmd::ProgramStateRequest); }
Command StatusRequest() { return Make(Cmd::StatusRequest); }
Command SettingsRequest() { return Make(Cmd::SettingsRequest); }
Command IdentityRequest() { return Make(Cmd::IdentityRequest); }
Command ReadBackStart() { return Make(Cmd::ReadBackStart); }
Command ReadBackNext() { return Make(Cmd::ReadBackNext); }
Command UserRegistersRequest() { return Make(Cmd::UserRegistersRequest); }
Command DriveOn() { return Make(Cmd::DriveOn); }
Command DriveOff() { return Make(Cmd::DriveOff); }
Command ProgramStart() { return Make(Cmd::ProgramStart); }
Command Stop() { return Make(Cmd::Stop); }
Command ProgramPause() { return Make(Cmd::ProgramPause); }
Command ResetPosition() { return Make(Cmd::ResetPosition); }
Command EncoderTest() { return Make(Cmd::EncoderTest); }
Command RestoreFactorySettings() { return Make(Cmd::RestoreFactorySettings); }
Command SaveUserRegisters() { return Make(Cmd::SaveUserRegisters); }

Command GoToPosition(float position) { return WithFloat(Cmd::GoToPosition, position); }
Command RunAtSpeed(float speed) { return WithFloat(Cmd::RunAtSpeed, speed); }
Command MoveRelative(float distance) { return WithFloat(Cmd::MoveRelative, distance); }
Command Homing(float speed) { return WithFloat(Cmd::Homing, speed); }

Command SetOutputs(uint8_t bits) { return WithByte(Cmd::SetOutputs, bits); }
Command SimulateInputs(uint8_t bits) { return WithByte(Cmd::SimulateInputs, bits); }

Command ModbusPreview(PreviewMode mode) { return WithByte(Cmd::ModbusPreview, static_cast<uint8_t>(mode)); }

Command SaveRs485Parameters(int baudRateIndex, uint8_t modbusAddress) {
    // The index must fit into a byte, since the cast keeps just the low 8 bits.
    Command c = WithByte(Cmd::SaveRs485Parameters, static_cast<uint8_t>(baudRateIndex));
    c.bytes[2] = modbusAddress;
    return c;
}

Command SetMotionParameters(float maxSpeed, float acceleration) {
    // The two floats sit at offsets 5 and 9, which fills the 13 bytes to the end; bytes 1 to 4
    // keep the zeros from Make.
    Command c = Make(Cmd::SetMotionParameters);
    PutF32(maxSpeed, &c.bytes[5]);
    PutF32(acceleration, &c.bytes[9]);
    return c;
}

Command UploadStart(uint16_t count) {
    Command c = Make(Cmd::UploadStart);
    PutU16BE(count, &c.bytes[1]);
    return c;
}

Command UploadCommand(uint16_t index, const compiler::ProgramCommand& command) {
    Command c = Make(Cmd::UploadCommand);
    PutU16BE(index, &c.bytes[1]);
    std::copy(command.begin(), command.end(), &c.bytes[3]);
    return c;
}

std::optional<Command> SetUserRegister(int registerNumber, float value) {
    // Each value takes a pair of registers, so just the even first register of a pair is accepted.
    if (registerNumber < kFirstUserRegister || registerNumber > kLastUserRegister || registerNumber % 2 != 0)
        return std::nullopt;
    Command c = Make(Cmd::SetUserRegister);
    // The float's bit pattern is sent, not its rounded value: 1.0 goes out as 0x3F800000.
    PutRegister(std::bit_cast<uint32_t>(value), &c.bytes[1]);
    // Registers hold 16 bits, so doubling the distance from the first one gives the byte offset of
    // the value in the register area: the register 22 above the first gives 44.
    c.bytes[5] = static_cast<uint8_t>((registerNumber - kFirstUserRegister) * 2);
    return c;
}

Command SaveAllSettings(const ConfigBlock& block) {
    Command c = Make(Cmd::SaveAllSettings);
    const auto payload = EncodeConfigBlock(block);
    // The field offsets of the block already count the command code, so its first byte, offset 1,
    // lands in byte 1 here.
    std::copy(payload.begin(), payload.end(), &c.bytes[1]);
    return c;
}

}  // namespace tqv::proto
