// Replies from the controller. A reply is the bytes of one input report
// behind its report identifier, offset 0 being the reply code (compared as
// an unsigned byte). Each decoder checks that the reply holds its whole
// layout before it reads a field: a shorter reply gives nothing, a longer
// one is read within the layout.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "compiler/program_record.h"

namespace tqv::proto {

enum class ReplyCode : uint8_t {
    ProgramState = 31,
    EncoderMode = 35,
    MotionControlSettings = 86,
    ModbusFrame = 87,
    EncoderCount = 90,
    EncoderTestResult = 91,
    StatusReport = 97,
    SettingsReport = 99,
    IdentityReport = 100,
    ProgramLength = 103,
    ReadBackCommand = 104,
    UserRegisters = 106,
    DriveOn = 151,
    DriveOff = 152,
    DriveStopped = 153,
    Homing = 162,
    MotionControlSettingsSaved = 214,
    EncoderSettingsSaved = 220,
    FactorySettingsRestored = 221,
    Rs485ParametersSaved = 222,
    DefaultMotionParametersSaved = 223,
    MotionParametersSet = 224,
    DriveParametersSaved = 226,
    UploadRequest = 230,
    UserRegisterSet = 234,
    UserRegistersSaved = 235,
    AllSettingsSaved = 236,
};

// The least number of bytes a reply with this code must hold (its layout,
// code included); nothing for a code TQV does not understand.
std::optional<size_t> MinimumReplyLength(uint8_t code);

// 31: 0 off, 1 running, 3 paused.
struct ProgramState {
    uint8_t state;
};

// 35.
struct EncoderModeReply {
    uint8_t mode;  // 0 none, 1 incremental, 2 absolute (SSI)
};

// 86.
struct MotionControlSettings {
    uint8_t homingMode;
    bool switchOffAfterBlocking;
    bool positionMemory;
    bool homeAsLimitSwitches;
};

// 87: a Modbus-RTU frame the controller saw, as received (the slave address
// first, then the function code). Its length byte is cut to the bytes the
// reply holds.
struct ModbusFrame {
    std::vector<uint8_t> frame;
};

// 90: the encoder test's running count.
struct EncoderCount {
    int32_t pulses;
};

// 91.
struct EncoderTestResult {
    int32_t pulsesPerRevolution;
    uint8_t result;  // 0 measured, 1 channels A and B swapped, 2 no signal
};

// 97.
struct StatusReport {
    float position;
    float speed;
    uint8_t ioBits;      // bits 0-5 RUN, STOP, IN1, IN2, HOME1, HOME2; 6-7 OUT1, OUT2
    uint8_t driveState;  // 0 to 9
    int32_t temperaturePlus25;
    uint32_t analogInputMillivolts;
    uint32_t supplyMillivolts;
    int32_t encoderCount;
    float targetPosition;
    float profileTime;       // seconds
    float accelerationTime;  // seconds, also the braking time
    float accelerationDistance;
};

// 99: the settings of the configuration block, plus the firmware version.
struct SettingsReport {
    float minSpeed;
    float maxSpeed;
    float maxAcceleration;
    int32_t encoderResolution;
    uint8_t encoderMode;
    float firmwareVersion;
    uint8_t microstepCode;
    uint8_t motorCurrent;    // percent
    uint8_t reducedCurrent;  // percent; 0 or 100 = no reduction
    uint8_t homingMode;
    uint8_t modbusAddress;
    uint8_t baudRateIndex;
    uint8_t motorResolutionIndex;
    bool switchOffAfterBlocking;
    bool positionMemory;
    bool homeAsLimitSwitches;
    bool startInputStartStop;
    uint8_t analogInputMode;
    float analogAt0V;
    float analogAt10V;
    float scalingCoefficient;
    uint8_t unitIndex;
    int32_t positionGain;
};

// 100: the information text is 8-bit text in the controller's code page,
// up to its zero byte or the end of the reply.
struct IdentityReport {
    float firmwareVersion;
    std::string firmwareInfo;
};

// 103: the length of the controller's program (may exceed 300).
struct ProgramLength {
    uint16_t count;
};

// 104.
struct ReadBackCommand {
    uint16_t index;
    compiler::ProgramCommand command;
};

// 106: block 0 holds the pairs 50 to 78, any other block the pairs 80 to 98.
// A reply cut short gives the values that arrived whole.
struct UserRegisters {
    static constexpr size_t kMaxPairs = 15;
    bool secondBlock;
    uint8_t count;                           // values read: 15 or 10, fewer when cut
    uint8_t firstRegister;                   // 50 or 80
    std::array<uint32_t, kMaxPairs> values;  // 32-bit patterns, unused ones 0

    int RegisterOf(size_t i) const { return firstRegister + 2 * static_cast<int>(i); }
};

// 151, 152, 153, 162 and the confirmations 214 to 236: no payload.
struct Confirmation {
    ReplyCode code;
};

// 230: the controller asks for the command at this index.
struct UploadRequest {
    uint16_t index;
};

std::optional<ProgramState> DecodeProgramState(std::span<const uint8_t> reply);
std::optional<EncoderModeReply> DecodeEncoderMode(std::span<const uint8_t> reply);
std::optional<MotionControlSettings> DecodeMotionControlSettings(std::span<const uint8_t> reply);
std::optional<ModbusFrame> DecodeModbusFrame(std::span<const uint8_t> reply);
std::optional<EncoderCount> DecodeEncoderCount(std::span<const uint8_t> reply);
std::optional<EncoderTestResult> DecodeEncoderTestResult(std::span<const uint8_t> reply);
std::optional<StatusReport> DecodeStatusReport(std::span<const uint8_t> reply);
std::optional<SettingsReport> DecodeSettingsReport(std::span<const uint8_t> reply);
std::optional<IdentityReport> DecodeIdentityReport(std::span<const uint8_t> reply);
std::optional<ProgramLength> DecodeProgramLength(std::span<const uint8_t> reply);
std::optional<ReadBackCommand> DecodeReadBackCommand(std::span<const uint8_t> reply);
std::optional<UserRegisters> DecodeUserRegisters(std::span<const uint8_t> reply);
std::optional<Confirmation> DecodeConfirmation(std::span<const uint8_t> reply);
std::optional<UploadRequest> DecodeUploadRequest(std::span<const uint8_t> reply);

using Reply = std::variant<ProgramState, EncoderModeReply, MotionControlSettings, ModbusFrame, EncoderCount,
                           EncoderTestResult, StatusReport, SettingsReport, IdentityReport, ProgramLength,
                           ReadBackCommand, UserRegisters, Confirmation, UploadRequest>;

// Dispatch on the unsigned first byte. Nothing for an empty reply, an
// unknown code or a reply shorter than its layout.
std::optional<Reply> DecodeReply(std::span<const uint8_t> reply);

// The controller's side: the bytes of a reply, code first, exactly as long
// as its layout (the identity text with its zero byte, a Modbus frame behind
// its length byte, a user-register block with its pairs). Unused bytes are
// 0. For the simulated controller and the tests.
std::vector<uint8_t> EncodeReply(const Reply& reply);

}  // namespace tqv::proto
