// Commands from the PC to the controller. Each builder returns exactly the
// bytes handed to the link: the command code, then its payload; every byte
// the command does not name is 0.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "compiler/program_record.h"
#include "tqv/proto/config_block.h"

namespace tqv::proto {

enum class Cmd : uint8_t {
    ProgramStateRequest = 31,
    StatusRequest = 97,
    SettingsRequest = 99,
    IdentityRequest = 100,
    ReadBackStart = 103,
    ReadBackNext = 104,
    UserRegistersRequest = 106,
    GoToPosition = 131,
    RunAtSpeed = 132,
    MoveRelative = 135,
    SetOutputs = 149,
    SimulateInputs = 150,
    DriveOn = 151,
    DriveOff = 152,
    ProgramStart = 156,
    Stop = 157,
    ProgramPause = 158,
    Homing = 162,
    ModbusPreview = 216,
    ResetPosition = 217,
    EncoderTest = 219,
    RestoreFactorySettings = 221,
    SaveRs485Parameters = 222,
    SetMotionParameters = 224,
    UploadStart = 229,
    UploadCommand = 230,
    SetUserRegister = 234,
    SaveUserRegisters = 235,
    SaveAllSettings = 236,
};

// Length of a command, its code included; nothing for a code TQV never sends.
std::optional<size_t> CommandLength(uint8_t code);

// Ranges the senders clamp typed numbers to before they build the command.
inline constexpr double kPositionLimit = 1e8;          // 131: -1e8 to 1e8
inline constexpr double kSpeedLimit = 9999999;         // 132 and 135
inline constexpr double kHomingSpeedLimit = 30000;     // 162
inline constexpr double kMotionParameterMin = 0.0001;  // 224, both values
inline constexpr double kMotionParameterMax = 1e6;
inline constexpr int kMaxProgramCommands = 300;  // the controller's program memory
inline constexpr int kFirstUserRegister = 50;
inline constexpr int kLastUserRegister = 98;  // the last pair, 98-99

// The bytes of one command (at most the 64 of the transmit buffer).
struct Command {
    static constexpr size_t kCapacity = 64;
    std::array<uint8_t, kCapacity> bytes{};
    uint8_t size = 0;

    uint8_t Code() const { return bytes[0]; }
    std::span<const uint8_t> Bytes() const { return {bytes.data(), size}; }
    friend bool operator==(const Command&, const Command&) = default;
};

// Requests and actions without payload (1 byte each).
Command ProgramStateRequest();     // 31, answered by reply 31
Command StatusRequest();           // 97, answered by reply 97
Command SettingsRequest();         // 99, answered by reply 99
Command IdentityRequest();         // 100, answered by reply 100
Command ReadBackStart();           // 103, answered by reply 103
Command ReadBackNext();            // 104, answered by reply 104
Command UserRegistersRequest();    // 106, answered by two replies 106
Command DriveOn();                 // 151
Command DriveOff();                // 152
Command ProgramStart();            // 156
Command Stop();                    // 157: motion and program
Command ProgramPause();            // 158
Command ResetPosition();           // 217
Command EncoderTest();             // 219, answered by replies 90 and 91
Command RestoreFactorySettings();  // 221, answered by reply 221
Command SaveUserRegisters();       // 235, answered by reply 235

// One float behind the code (5 bytes): the commands the control tab sends
// from a typed number.
Command GoToPosition(float position);  // 131
Command RunAtSpeed(float speed);       // 132
Command MoveRelative(float distance);  // 135
Command Homing(float speed);           // 162

// 149: output bits, bit 0 OUT1, bit 1 OUT2.
Command SetOutputs(uint8_t bits);
// 150: simulated input bits, bit 0 RUN, 1 STOP, 2 IN1, 3 IN2, 4 HOME1, 5 HOME2.
Command SimulateInputs(uint8_t bits);

enum class PreviewMode : uint8_t { Off = 0, Frames = 1, FramesWithRegisters = 2 };
Command ModbusPreview(PreviewMode mode);  // 216

// 222: baud-rate index 0 to 4 (-1, nothing selected, goes out as 255) and the
// Modbus address 1 to 32.
Command SaveRs485Parameters(int baudRateIndex, uint8_t modbusAddress);

// 224 (13 bytes): bytes 1 to 4 carry nothing and are 0.
Command SetMotionParameters(float maxSpeed, float acceleration);

// 229: the number of commands that follow, 1 to 300.
Command UploadStart(uint16_t count);
// 230 (13 bytes): the answer to the controller's request for one command.
Command UploadCommand(uint16_t index, const compiler::ProgramCommand& command);

// 234: the float value of the register pair N, N + 1 (N even, 50 to 98).
// Nothing for any other N.
std::optional<Command> SetUserRegister(int registerNumber, float value);

// 236 (63 bytes): every setting at once.
Command SaveAllSettings(const ConfigBlock& block);

}  // namespace tqv::proto
