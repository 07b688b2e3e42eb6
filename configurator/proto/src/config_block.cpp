#include "tqv/proto/config_block.h"

#include "tqv/proto/bytes.h"

namespace tqv::proto {

namespace {

// Microstep codes by list position; the controller reports 128 too.
constexpr std::array<uint8_t, 9> kMicrostepCodes = {2, 8, 10, 16, 20, 32, 40, 64, 128};
constexpr int kSendablePositions = 8;  // position 8 (1/128) has no code to send

}  // namespace

std::array<uint8_t, kConfigBlockSize> EncodeConfigBlock(const ConfigBlock& b) {
    std::array<uint8_t, kConfigBlockSize> out{};
    // Offsets count from the command code, which is not part of the block.
    auto at = [&out](size_t offset) { return &out[offset - 1]; };
    *at(1) = b.motorCurrent;
    *at(2) = b.reducedCurrent;
    *at(3) = b.microstepCode;
    *at(4) = b.motorResolutionIndex;
    PutF32(b.minSpeed, at(5));
    PutF32(b.maxSpeed, at(9));
    PutF32(b.acceleration, at(13));
    PutU32(b.encoderResolution, at(17));
    *at(21) = b.encoderMode;
    *at(22) = b.homingMode;
    *at(23) = b.switchOffAfterBlocking ? 1 : 0;
    *at(24) = b.positionMemory ? 1 : 0;
    *at(25) = b.homeAsLimitSwitches ? 1 : 0;
    *at(26) = b.startInputStartStop ? 1 : 0;
    *at(27) = b.analogInputMode;
    PutF32(b.analogAt0V, at(28));
    PutF32(b.analogAt10V, at(32));
    PutF32(b.scalingCoefficient, at(36));
    *at(40) = b.unitIndex;
    PutU32(static_cast<uint32_t>(b.positionGain), at(41));
    return out;
}

std::optional<uint8_t> MicrostepCodeAt(int position) {
    if (position < 0 || position >= kSendablePositions) return std::nullopt;
    return kMicrostepCodes[static_cast<size_t>(position)];
}

std::optional<int> StepDivPositionOf(uint8_t code) {
    for (size_t i = 0; i < kMicrostepCodes.size(); ++i)
        if (kMicrostepCodes[i] == code) return static_cast<int>(i);
    return std::nullopt;
}

}  // namespace tqv::proto
