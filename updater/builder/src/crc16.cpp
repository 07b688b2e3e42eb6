#include "builder/crc16.h"

#include <array>

namespace fenwoll {
namespace {

// The two 256-entry tables of the Modbus algorithm: for every index, the
// reflected CRC-16 (0xA001) of that byte split into the byte the running
// first CRC byte is XORed with (kHigh) and the new second byte (kLow).
struct Tables {
    std::array<uint8_t, 256> high{};
    std::array<uint8_t, 256> low{};
};

constexpr Tables MakeTables() {
    Tables t;
    for (unsigned i = 0; i < 256; ++i) {
        unsigned crc = i;
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? (crc >> 1) ^ 0xA001u : crc >> 1;
        t.high[i] = static_cast<uint8_t>(crc & 0xFF);
        t.low[i] = static_cast<uint8_t>(crc >> 8);
    }
    return t;
}

constexpr Tables kTables = MakeTables();

}  // namespace

uint16_t ComputeCrc16(const uint8_t* data, size_t length) {
    uint8_t first = 0xFF;   // CRC low-order byte
    uint8_t second = 0xFF;  // CRC high-order byte
    for (size_t i = 0; i < length; ++i) {
        const uint8_t index = data[i] ^ first;
        first = kTables.high[index] ^ second;
        second = kTables.low[index];
    }
    return static_cast<uint16_t>(first << 8 | second);
}

}  // namespace fenwoll
