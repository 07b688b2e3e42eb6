// The configuration block that command 236 carries: every setting the
// controller keeps across power cycles, in the order the controller expects.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace tqv::proto {

inline constexpr size_t kConfigBlockSize = 62;  // bytes behind the command code

// Ranges of the block's typed numbers (the sender clamps, the block does not).
inline constexpr double kConfigMinSpeedMin = 0.001, kConfigMinSpeedMax = 1500;
inline constexpr double kConfigMaxSpeedMin = 0.001, kConfigMaxSpeedMax = 9999;
inline constexpr double kConfigAccelerationMin = 0.001, kConfigAccelerationMax = 9999;
inline constexpr uint32_t kEncoderResolutionMin = 10, kEncoderResolutionMax = 10000;
inline constexpr int32_t kPositionGainMin = 1, kPositionGainMax = 100;

enum class EncoderMode : uint8_t { None = 0, Incremental = 1, Absolute = 2 };
enum class HomingMode : uint8_t { Simple = 0, Precise = 1, Intelligent = 2 };
enum class AnalogInputMode : uint8_t { Off = 0, Speed = 1, Position = 2 };

inline constexpr uint8_t kNoMotorResolution = 255;  // no entry of the list selected

// Field values as they travel; the window layer maps its controls to them.
// The encoder fields are sent as given: what an unselected encoder option
// sends is the sender's choice.
struct ConfigBlock {
    uint8_t motorCurrent = 0;          // percent, 5 to 100
    uint8_t reducedCurrent = 0;        // percent; 0 = no reduction
    uint8_t microstepCode = 0;         // step division 1/code
    uint8_t motorResolutionIndex = 0;  // 0 = 400 ... 5 = 24 steps; kNoMotorResolution
    float minSpeed = 0;
    float maxSpeed = 0;
    float acceleration = 0;
    uint32_t encoderResolution = 0;  // pulses per revolution (256/1024/4096 for SSI)
    uint8_t encoderMode = 0;         // EncoderMode
    uint8_t homingMode = 0;          // HomingMode
    bool switchOffAfterBlocking = false;
    bool positionMemory = false;
    bool homeAsLimitSwitches = false;
    bool startInputStartStop = false;
    uint8_t analogInputMode = 0;  // AnalogInputMode
    float analogAt0V = 0;
    float analogAt10V = 0;
    float scalingCoefficient = 0;  // user units per motor revolution
    uint8_t unitIndex = 0;         // 0 revolutions, 1 mm, 2 cm, 3 m
    int32_t positionGain = 0;      // KP

    friend bool operator==(const ConfigBlock&, const ConfigBlock&) = default;
};

// The 62 bytes behind the command code; reserved bytes are 0.
std::array<uint8_t, kConfigBlockSize> EncodeConfigBlock(const ConfigBlock& block);

// The controller's side: the block read back from the bytes behind the
// command code; nothing when fewer than kConfigBlockSize bytes are given.
std::optional<ConfigBlock> DecodeConfigBlock(std::span<const uint8_t> block);

// Microstep code of the step-division list's position (0 to 8); the same for
// every model, so TQV952's "1/64" and "1/128" (positions 6 and 7) send 40
// and 64. Positions without a code (no selection) give nothing.
std::optional<uint8_t> MicrostepCodeAt(int position);

// List position of a microstep code reported by the controller (codes 2 to
// 128 give 0 to 8); unknown codes give nothing.
std::optional<int> StepDivPositionOf(uint8_t code);

}  // namespace tqv::proto
