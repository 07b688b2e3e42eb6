/*
 * Turns results of the test functions into what can be displayed: a grid place for a register, hex
 * text and a note number for a Modbus frame, and a coloured verdict for an encoder test. The
 * functions keep no state and can be called in any order. Input that has no meaning here gives an
 * empty optional.
 */
#include "tqv/proto/test_results.h"

#include <cstdlib>

#include "tqv/proto/commands.h"

namespace tqv::proto {

std::optional<GridCell> CellOfRegister(int registerNumber) {
    if (registerNumber < kFirstUserRegister || registerNumber > kLastUserRegister || registerNumber % 2 != 0)
        return std::nullopt;
    // Register 60 gives pair 5, so the cell is {1, 2}; register 98 gives pair 24 and the cell {5,
    // 5}.
    const int pair = (registerNumber - kFirstUserRegister) / 2;  // 0 to 24
    return GridCell{1 + pair % 5, 1 + pair / 5};
}

std::string PairText(GridCell cell) {
    const int first = RegisterOfCell(cell);
    return std::to_string(first) + "-" + std::to_string(first + 1);
}

std::string ModbusFrameHex(std::span<const uint8_t> frame) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    // Two digits and two blanks per byte; the last byte keeps its blanks too.
    text.reserve(frame.size() * 4);
    for (uint8_t byte : frame) {
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0x0F];
        text += "  ";
    }
    return text;
}

std::optional<int> ModbusFrameNote(std::span<const uint8_t> frame, int ownAddress) {
    if (frame.empty()) return std::nullopt;
    // The address is judged before the length, so a single foreign byte already gives 94.
    if (frame[0] != ownAddress) return 94;
    if (frame.size() < 2) return std::nullopt;
    switch (frame[1]) {
    case 1:
        return 95;  // read coils
    case 2:
        return 96;  // read discrete inputs
    case 3:
        return 97;  // read holding registers
    case 5:
        return 98;  // write single coil
    case 6:
        return 99;  // write single register
    case 16:
        return 100;  // write multiple registers
    default:
        return std::nullopt;
    }
}

std::string_view SsiSuffix(int32_t pulses) {
    if (pulses >= 255 && pulses <= 257) return " (8 bit)";
    // Four counts either side of 1024.
    if (pulses >= 1020 && pulses <= 1028) return " (10 bit)";
    if (pulses >= 4080 && pulses <= 4102) return " 12 bit)";
    return {};
}

std::optional<EncoderVerdict> EncoderTestVerdict(int32_t pulses, uint8_t result, EncoderKind kind, int64_t expected) {
    switch (result) {
    case 1:
        return EncoderVerdict{{{90, {}, {}}, {91, {}, {}}}, VerdictColour::PureRed};
    case 2:
        return EncoderVerdict{{{92, {}, {}}, {93, {}, {}}}, VerdictColour::PureRed};
    // Only result 0 goes on to the count; 1 and 2 are final and ignore the pulses.
    case 0:
        break;
    default:
        return std::nullopt;
    }
    const int64_t difference = std::llabs(static_cast<int64_t>(pulses) - expected);
    if (kind == EncoderKind::Absolute) {
        // With 1024 expected, 1026 is still green and 1027 is orange.
        if (difference <= 2)
            return EncoderVerdict{{{85, {}, {}}, {86, pulses, SsiSuffix(pulses)}}, VerdictColour::LightGreen};
        return EncoderVerdict{{{86, pulses, {}}, {87, {}, {}}}, VerdictColour::Orange};
    }
    // The other kind is allowed 5: with 4000 expected, 4005 passes and 4006 does not.
    if (difference <= 5) return EncoderVerdict{{{85, {}, {}}, {86, pulses, {}}}, VerdictColour::LightGreen};
    return EncoderVerdict{{{85, {}, {}}, {86, pulses, {}}, {87, {}, {}}}, VerdictColour::Orange};
}

}  // namespace tqv::proto
