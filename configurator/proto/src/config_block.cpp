#include "tqv/proto/config_block.h"

#include "tqv/proto/bytes.h"

#include <type_traits>

namespace tqv::proto {

namespace {

// Microstep codes by list position, the same for every model: TQV962's
// ninth entry "1/128" sends 128, the code its settings report gives for it.
constexpr std::array<uint8_t, 9> kMicrostepCodes = {2, 8, 10, 16, 20, 32, 40, 64, 128};

// Both directions walk the same field list, so the layout is written once.
// `io` gets each field's offset (counted from the command code, which is not
// part of the block) and the field.
template <typename Block, typename Io>
void EachField(Block& b, Io&& io) {
    io(1, b.motorCurrent);
    io(2, b.reducedCurrent);
    io(3, b.microstepCode);
    io(4, b.motorResolutionIndex);
    io(5, b.minSpeed);
    io(9, b.maxSpeed);
    io(13, b.acceleration);
    io(17, b.encoderResolution);
    io(21, b.encoderMode);
    io(22, b.homingMode);
    io(23, b.switchOffAfterBlocking);
    io(24, b.positionMemory);
    io(25, b.homeAsLimitSwitches);
    io(26, b.startInputStartStop);
    io(27, b.analogInputMode);
    io(28, b.analogAt0V);
    io(32, b.analogAt10V);
    io(36, b.scalingCoefficient);
    io(40, b.unitIndex);
    io(41, b.positionGain);
}

}  // namespace

std::array<uint8_t, kConfigBlockSize> EncodeConfigBlock(const ConfigBlock& b) {
    std::array<uint8_t, kConfigBlockSize> out{};
    EachField(b, [&out](size_t offset, const auto& field) {
        uint8_t* at = &out[offset - 1];
        using T = std::decay_t<decltype(field)>;
        if constexpr (std::is_same_v<T, float>)
            PutF32(field, at);
        else if constexpr (sizeof(T) == 4)
            PutU32(static_cast<uint32_t>(field), at);
        else
            *at = static_cast<uint8_t>(field);
    });
    return out;
}

std::optional<ConfigBlock> DecodeConfigBlock(std::span<const uint8_t> block) {
    if (block.size() < kConfigBlockSize) return std::nullopt;
    ConfigBlock b;
    EachField(b, [block](size_t offset, auto& field) {
        const uint8_t* at = &block[offset - 1];
        using T = std::decay_t<decltype(field)>;
        if constexpr (std::is_same_v<T, float>)
            field = GetF32(at);
        else if constexpr (std::is_same_v<T, bool>)
            field = *at != 0;
        else if constexpr (sizeof(T) == 4)
            field = static_cast<T>(GetU32(at));
        else
            field = *at;
    });
    return b;
}

std::optional<uint8_t> MicrostepCodeAt(int position) {
    if (position < 0 || position >= static_cast<int>(kMicrostepCodes.size())) return std::nullopt;
    return kMicrostepCodes[static_cast<size_t>(position)];
}

std::optional<int> StepDivPositionOf(uint8_t code) {
    for (size_t i = 0; i < kMicrostepCodes.size(); ++i)
        if (kMicrostepCodes[i] == code) return static_cast<int>(i);
    return std::nullopt;
}

}  // namespace tqv::proto
